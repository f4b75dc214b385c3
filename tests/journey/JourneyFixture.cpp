/*
 * Runs the game inside the test process and reads back what a run leaves behind. SetUp fills the
 * shared bucket and remembers the resource roots, which TearDown puts back. A test calls Launch,
 * drives frames through RunUntil or RunScript, and ends with Quit, after which the saved records
 * and the analytics file can be read or a second Launch made. SpareStorageServer drives the
 * storage script through the shell, with a port and a state folder of its own.
 */
#include "tests/journey/JourneyFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/PuzzleApp.h"
#include "core/save/SaveGameUtils.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/Settings.h"
#include "platform/analytics/Analytics.h"
#include "platform/s3/ObjectStorageClient.h"
#include "tests/platform/s3/LocalStorage.h"
#include "tests/support/TestOutput.h"
#include "tools/picturetool/JpegCodec.h"

namespace tessera::journey {

namespace {

// A picture a player can tell apart from any other level's and whose pieces differ from each
// other: a hue of its own, a diagonal gradient and a grid of dark lines.
tools::Picture LevelPicture(int number) {
    tools::Picture picture;
    picture.Width = 480;
    picture.Height = 360;
    picture.Rgba.resize(static_cast<std::size_t>(picture.Width * picture.Height * 4));
    // Twelve starting angles round the circle: number 3 gives 3 / 12 * 6.2832 = 1.5708, and number
    // 15 gives the same.
    const float hue = static_cast<float>(number % 12) / 12.0f * 6.2832f;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const float t = static_cast<float>(x + y) / static_cast<float>(picture.Width + picture.Height);
            // Each channel stays between 0.05 and 0.95, so times 255 it fits a byte (12 to 242).
            // The offsets 2.1 and 4.2 set the three channels about a third of a turn apart.
            float r = 0.5f + 0.45f * std::cos(hue + t * 3.0f);
            float g = 0.5f + 0.45f * std::cos(hue + 2.1f + t * 3.0f);
            float b = 0.5f + 0.45f * std::cos(hue + 4.2f + t * 3.0f);
            // Lines three pixels wide every 60 pixels: 8 upright and 6 level ones on a 480 by 360
            // picture.
            if (x % 60 < 3 || y % 60 < 3) {
                r *= 0.3f;
                g *= 0.3f;
                b *= 0.3f;
            }
            std::uint8_t* pixel = &picture.Rgba[static_cast<std::size_t>((y * picture.Width + x) * 4)];
            pixel[0] = static_cast<std::uint8_t>(r * 255.0f);
            pixel[1] = static_cast<std::uint8_t>(g * 255.0f);
            pixel[2] = static_cast<std::uint8_t>(b * 255.0f);
            pixel[3] = 255;
        }
    }
    return picture;
}

int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to pick a free port; getsockname then tells which one it was. If
    // either call fails, the result stays 0.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(s);
    return port;
}

// Between single quotes the shell takes everything literally except the quote itself, so that one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

void EnsureLevelPictures(const std::string& endpoint, const std::string& bucket) {
    std::ifstream file(std::string(TESSERA_SOURCE_DIR) + "/resources/Balance/Levels.json");
    const nlohmann::json levels = nlohmann::json::parse(file);
    platform::ObjectStorageClient client(tests::StorageCredentials(), tests::FastConfig(endpoint));
    int number = 0;
    for (const auto& level : levels) {
        const std::string key = level.at("Category").get<std::string>() + "/" + level.at("Image").get<std::string>() + ".jpg";
        // Counted before the bucket is asked, so a level's hue follows from its place in
        // Levels.json and not from which pictures are missing.
        ++number;
        try {
            // The body is dropped; the call only tells whether the object is there. Success skips
            // the upload, so a stored picture is never overwritten.
            client.Get(platform::ObjectGetRequest(key, bucket));
            continue;
        } catch (const std::exception&) {
            // Missing: made here.
        }
        std::vector<std::uint8_t> jpeg = tools::JpegCodec::Encode(LevelPicture(number), 85);
        client.Upload(platform::ObjectUploadRequest(key, bucket, platform::MemoryStream(std::move(jpeg))));
    }
}

// The port is chosen once, so the endpoint stays the same through every Stop and Start, and a
// running game finds the server again at the address it already has.
SpareStorageServer::SpareStorageServer() : _endpoint("http://127.0.0.1:" + std::to_string(FreePort())) {}

// The body runs before the members are destroyed, so the server is told to stop while its state
// folder still exists.
SpareStorageServer::~SpareStorageServer() {
    Stop();
}

// The two assignments before the command hold for that command alone and leave the test's own
// environment as it is. Only standard output is dropped, so error messages still show. A result of
// 0 means success.
int SpareStorageServer::Run(const char* command) const {
    const std::string line = "TESSERA_STORAGEENDPOINT=" + ShellQuoted(_endpoint) +
                             " TESSERA_STORAGE_STATE=" + ShellQuoted(_state.Path().string()) + " " +
                             ShellQuoted(std::string(TESSERA_SOURCE_DIR) + "/scripts/storage/storage") + " " +
                             command + " >/dev/null";
    return std::system(line.c_str());
}

void SpareStorageServer::Start() {
    // On failure this returns from Start with _running still false, so Stop won't run the script
    // for a server that never came up. The calling test itself goes on.
    ASSERT_EQ(Run("start"), 0) << "the spare storage server on " << _endpoint << " did not start";
    _running = true;
}

void SpareStorageServer::Stop() {
    // Makes a second Stop harmless, as when a test has stopped the server and the destructor
    // follows.
    if (_running) {
        Run("stop");
        _running = false;
    }
}

void JourneyTest::SetUp() {
    TESSERA_REQUIRE_LOCAL_STORAGE();
    EnsureLevelPictures(tests::StorageEndpoint(), tests::StorageBucket());
    platform::Analytics::SetService(nullptr);
    _roots = engine::Resources::Roots();
}

void JourneyTest::TearDown() {
    engine::Resources::SetRoots(_roots);
    platform::Analytics::SetService(nullptr);
}

std::unique_ptr<app::GameHost> JourneyTest::Launch(const std::string& script) {
    app::CommandLine options;
    options.Headless = true;
    // Every frame moves game time on by 1/60 s however long it really took, so the limits in
    // RunUntil are counted on a separate, real clock.
    options.FixedStep = 1.0f / 60.0f;
    auto host = std::make_unique<app::GameHost>(options);
    host->SetInputScript(app::InputScript::Parse(script));
    host->Boot();
    // ASSERT needs a void function, so a failed start is only recorded here and the host is
    // returned all the same.
    EXPECT_TRUE(host->Application()->StartUpCompleted());
    return host;
}

bool JourneyTest::RunUntil(app::GameHost& host, const std::function<bool()>& done, double realSeconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // Asked before the first frame and before the limit: a condition that already holds runs no
    // frame, and a last frame that both fulfils it and requests the quit counts as success.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit || host.Loop().QuitRequested()) {
            return done();
        }
        host.Loop().RunFrame();
    }
    return true;
}

bool JourneyTest::RunScript(app::GameHost& host, double realSeconds) {
    const bool ended = RunUntil(
        host,
        [&host] {
            // A failure ends the wait at once instead of using up the time limit; it is then
            // reported below and turned into false.
            return host.ScriptPlayer() == nullptr || host.ScriptPlayer()->Finished() ||
                   host.ScriptPlayer()->Failure().has_value();
        },
        realSeconds);
    if (host.ScriptPlayer() != nullptr && host.ScriptPlayer()->Failure()) {
        ADD_FAILURE() << *host.ScriptPlayer()->Failure();
        return false;
    }
    return ended;
}

void JourneyTest::Quit(std::unique_ptr<app::GameHost>& host) {
    // No frame, then the quit notice: the board saves as a player's quit would make it.
    host->Loop().Run(0);
    // The game is gone before the store restarts, and the caller's pointer is null from here on.
    // Whatever a test wants from the board must be read before Quit.
    host.reset();
    _data.Restart();
}

std::vector<AnalyticsEvent> JourneyTest::Events() const {
    std::vector<AnalyticsEvent> events;
    std::ifstream file(_data.Path() / "analytics.jsonl");
    std::string line;
    // One JSON object per line, kept in file order, which tests rely on when they ask for the nth
    // event. A missing file gives an empty list; a malformed line throws.
    while (std::getline(file, line)) {
        const nlohmann::json json = nlohmann::json::parse(line);
        AnalyticsEvent event{json.at("event").get<std::string>(), {}};
        if (json.contains("parameters")) {
            for (const auto& [name, value] : json.at("parameters").items()) {
                event.Parameters[name] = value.get<std::string>();
            }
        }
        events.push_back(std::move(event));
    }
    return events;
}

std::vector<std::string> JourneyTest::EventNames() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : Events()) {
        names.push_back(event.Name);
    }
    return names;
}

std::vector<core::LevelState> JourneyTest::LevelStates() const {
    std::vector<core::LevelState> states;
    // With no stored list the result is empty, so a fresh player and a player without records look
    // the same to a test.
    if (auto list = core::SaveGameUtils::GetFromPrefs<std::vector<core::LevelState>>("LevelStates")) {
        states = *list;
    }
    return states;
}

std::vector<core::PuzzleState> JourneyTest::PuzzleStates() const {
    std::vector<core::PuzzleState> states;
    if (auto list = core::SaveGameUtils::GetFromPrefs<std::vector<core::PuzzleState>>("PuzzleStates")) {
        states = *list;
    }
    return states;
}

std::string JourneyTest::Output(const std::string& name) {
    return tests::TestOutputFile(name).string();
}

}  // namespace tessera::journey
