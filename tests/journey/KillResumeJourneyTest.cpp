// The game killed with SIGKILL at a random moment of scripted play, then started again: every
// saved record still reads, and every piece dropped into its cell more than a second before the
// kill is in its cell on the resumed board (the board saves at most a second after a drop). The
// killed game is the real binary, paced in real time, so its game seconds are wall seconds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "app/PuzzleGestures.h"
#include "app/PuzzleApp.h"
#include "puzzle/board/PuzzleScene.h"
#include "tests/journey/JourneyFixture.h"

extern char** environ;

namespace tessera::journey {
namespace {

using Clock = std::chrono::steady_clock;

// The cells of the drops the game has logged so far, with when this test first saw each.
void ReadDrops(const std::filesystem::path& log, std::map<std::string, Clock::time_point>& drops) {
    std::ifstream file(log);
    std::string line;
    const std::string marker = "input script: dropped piece ";
    while (std::getline(file, line)) {
        const auto at = line.find(marker);
        if (at == std::string::npos) {
            continue;
        }
        const std::string rest = line.substr(at + marker.size());
        drops.try_emplace(rest.substr(0, rest.find(' ')), Clock::now());
    }
}

}  // namespace

TEST_F(JourneyTest, AGameKilledInTheMiddleOfPlayResumesEveryPieceDroppedMoreThanASecondBefore) {
    const std::filesystem::path script = _data.Path() / "kill.txt";
    {
        std::ofstream out(script);
        out << "wait-until PuzzleScreen/Panel\n";
        for (int i = 0; i < 12; ++i) {
            out << "place-next\nwait 0.5s\n";
        }
        out << "wait 600s\n";
    }
    std::random_device entropy;
    const unsigned seed = entropy();
    std::mt19937 random(seed);
    const int dropsBeforeKill = std::uniform_int_distribution<int>(3, 9)(random);
    const double delay = std::uniform_real_distribution<double>(0.0, 2.0)(random);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": killed " + std::to_string(delay) + " s after drop " +
                 std::to_string(dropsBeforeKill));

    const std::string dataDir = _data.Path().string();
    const std::string scriptPath = script.string();
    std::vector<std::string> arguments{TESSERA_GAME_BINARY, "--headless", "--data-dir", dataDir, "--play",
                                       "Nature/nature_01", "--input-script", scriptPath};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t game = 0;
    ASSERT_EQ(posix_spawn(&game, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    std::map<std::string, Clock::time_point> drops;
    const auto limit = Clock::now() + std::chrono::seconds(600);
    std::optional<Clock::time_point> killAt;
    while (Clock::now() < limit) {
        ReadDrops(_data.Path() / "tessera.log", drops);
        if (!killAt && static_cast<int>(drops.size()) >= dropsBeforeKill) {
            killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
        }
        if (killAt && Clock::now() >= *killAt) {
            break;
        }
        int status = 0;
        if (waitpid(game, &status, WNOHANG) == game) {
            FAIL() << "the game ended by itself (status " << status << ") after " << drops.size() << " drops";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(killAt.has_value()) << "only " << drops.size() << " drops were logged";
    ::kill(game, SIGKILL);
    const Clock::time_point killed = Clock::now();
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    // Every record reads (the level states and the saved puzzles parse).
    EXPECT_NO_THROW(LevelStates());
    EXPECT_NO_THROW(PuzzleStates());
    _data.Restart();

    app::CommandLine options;
    options.Headless = true;
    options.FixedStep = 1.0f / 60.0f;
    options.Play = "Nature/nature_01";
    app::GameHost host(options);
    host.Boot();
    ASSERT_TRUE(host.Application()->StartUpCompleted());
    app::PuzzleGestures pieces(*host.Application()->SceneManager(), host.Application()->GetUiService());
    ASSERT_TRUE(RunUntil(host, [&] { return pieces.Playable(); }, 60.0)) << "the saved puzzle did not come back";
    std::map<std::string, bool> placed;
    for (puzzle::PuzzleItemViewModel* piece : pieces.Board()->PuzzleItems()) {
        const auto& item = piece->Model()->PuzzleStructItem();
        placed[std::to_string(item.Position.x) + "," + std::to_string(item.Position.y)] = piece->OnPlace;
    }
    int checked = 0;
    for (const auto& [cell, seen] : drops) {
        if (killed - seen > std::chrono::milliseconds(1100)) {
            EXPECT_TRUE(placed[cell]) << "piece " << cell << " was dropped "
                                      << std::chrono::duration<double>(killed - seen).count()
                                      << " s before the kill";
            ++checked;
        }
    }
    EXPECT_GE(checked, 1) << "at least the first drops lie more than a second before the kill";
    host.Loop().Run(0);
}

}  // namespace tessera::journey
