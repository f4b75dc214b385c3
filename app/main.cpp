// The game's entry point: reads the command line, opens the window and runs the frame loop.
#include <GLES3/gl3.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/CommandLine.h"
#include "engine/render/Screenshot.h"
#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Window.h"

using namespace tessera;

namespace {

int Run(const app::CommandLine& options) {
    if (options.DataDir) {
        engine::DataDirectory::Override(*options.DataDir);
    }
    engine::Log::OpenFile(engine::DataDirectory::File("tessera.log"));
    engine::Settings::Load(options.Settings);
    if (options.Seed) {
        engine::Random::Seed(*options.Seed);
    } else {
        engine::Random::SeedUnpredictably();
    }

    engine::MainLoopOptions loopOptions;
    loopOptions.FixedFrameStep = options.FixedStep;
    engine::MainLoop loop(loopOptions);
    engine::WindowOptions windowOptions;
    windowOptions.Width = options.Width;
    windowOptions.Height = options.Height;
    windowOptions.Headless = options.Headless;
    engine::Window window(windowOptions);

    loop.On(engine::FramePhase::Input, [&] { window.PollEvents(loop.Notices()); });
    loop.Notices().EventQuit.Add([&] { loop.RequestQuit(); });
    loop.On(engine::FramePhase::Render, [&] {
        glViewport(0, 0, window.Width(), window.Height());
        glClearColor(0.13f, 0.16f, 0.22f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    });
    loop.On(engine::FramePhase::Present, [&] {
        // The screenshot is the last frame's back buffer, read before it is swapped away.
        if (options.Screenshot && options.Frames && engine::Time::FrameCount() == *options.Frames) {
            engine::Screenshot::Capture(window, *options.Screenshot);
        }
        window.Present();
    });

    loop.Run(options.Frames);
    return 0;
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
    try {
        return Run(options);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("tessera: ") + error.what());
        return 1;
    }
}
