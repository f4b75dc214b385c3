// The game's entry point: reads the command line, then the game host boots and runs the game.
#include <cstdio>
#include <exception>
#include <optional>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/InputScript.h"
#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Settings.h"

using namespace tessera;

namespace {

// Parses the arguments, answers help and version requests without starting the game, and loads any
// input script before handing both to the startup code. That code prepares the log, settings and
// random generator, then keeps the host alive until its run ends. The exit code is 2 for rejected
// arguments or script, 1 for a standard exception during startup or play, and otherwise the host's
// own.
int Run(const app::CommandLine& options, std::optional<app::InputScript> script) {
    if (options.DataDir) {
        // Has to precede opening the log, whose path comes from the data directory.
        engine::DataDirectory::Override(*options.DataDir);
    }
    engine::Log::OpenFile(engine::DataDirectory::File("tessera.log"));
    engine::Settings::Load(options.Settings);
    // Tests for presence, not value, so a seed of 0 still counts as given.
    if (options.Seed) {
        engine::Random::Seed(*options.Seed);
    } else {
        engine::Random::SeedUnpredictably();
    }
    app::GameHost host(options);
    if (script) {
        host.SetInputScript(std::move(*script));
    }
    const int exitCode = host.Run();
    // An exception from the host skips this call; unwinding destroys the host before main logs the
    // error.
    host.PrepareForProcessExit();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine options;
    try {
        options = app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "tessera: %s\n\n%s", error.what(), app::CommandLine::Usage().c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(app::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("Tessera %s\n", TESSERA_VERSION);
        return 0;
    }
    // The whole script is checked before anything of the game starts.
    std::optional<app::InputScript> script;
    if (options.InputScript) {
        try {
            script = app::InputScript::Load(*options.InputScript);
        } catch (const app::InputScriptError& error) {
            std::fprintf(stderr, "tessera: %s: %s\n", options.InputScript->string().c_str(), error.what());
            return 2;
        }
    }
    try {
        return Run(options, std::move(script));
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("tessera: ") + error.what());
        return 1;
    }
}
