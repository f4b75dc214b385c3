// The level picture pipeline: a cached picture to texture-ready pixels against TurboJPEG's own
// decode of the same bytes, the cost of one texture upload on headless GL, and the main thread's
// busiest frame while 20 pictures load (through the upload thread, and without it for comparison).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "content/LevelImageService.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/Window.h"

using namespace tessera;
using namespace tessera::content;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

std::vector<std::uint8_t> MakeJpeg(int width, int height, int seed) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Gradients with some texture so the entropy coder has real work.
            p[0] = static_cast<std::uint8_t>(x * 255 / width + ((x * y + seed) % 17));
            p[1] = static_cast<std::uint8_t>(y * 255 / height + ((x ^ y) % 23));
            p[2] = static_cast<std::uint8_t>((x + y + seed) % 251);
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0);
    std::vector<std::uint8_t> jpeg(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return jpeg;
}

struct Scratch {
    Scratch() {
        path =
            std::filesystem::temp_directory_path() / ("tessera-content-bench-" + std::to_string(::getpid()));
        engine::DataDirectory::Override(path);
    }
    ~Scratch() {
        engine::DataDirectory::Reset();
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

// CPU time of the calling thread: a frame's own work, without the time the system gave to others.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Both ways, alternately in the same loop, so that both see the same machine state.
void BM_CachedPictureToPixelsVsRawDecode(benchmark::State& state) {
    Scratch scratch;
    const auto jpeg = MakeJpeg(kWidth, kHeight, 1);
    const auto path = LevelImageService::CachePath("Bench/p01.jpg");
    LevelImageService::SaveCache(jpeg, path);
    tjhandle raw = tjInitDecompress();
    std::vector<std::uint8_t> rawPixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    Clock::duration rawTime{};
    Clock::duration pipelineTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        tjDecompress2(raw, jpeg.data(), jpeg.size(), rawPixels.data(), kWidth, kWidth * 4, kHeight, TJPF_RGBX,
                      TJFLAG_BOTTOMUP);
        benchmark::DoNotOptimize(rawPixels.data());
        const auto t1 = Clock::now();
        DecodeImage decoded = LevelImageService::DecodeImage(LevelImageService::GetFromCache(path));
        benchmark::DoNotOptimize(decoded.Data.data());
        const auto t2 = Clock::now();
        rawTime += t1 - t0;
        pipelineTime += t2 - t1;
    }
    tjDestroy(raw);
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = Milliseconds(rawTime) / n;
    state.counters["pipeline_ms"] = Milliseconds(pipelineTime) / n;
    state.counters["ratio"] = Milliseconds(pipelineTime) / Milliseconds(rawTime);
}
BENCHMARK(BM_CachedPictureToPixelsVsRawDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

std::unique_ptr<engine::Window> HeadlessWindow() {
    engine::WindowOptions options;
    options.Width = 640;
    options.Height = 360;
    options.Headless = true;
    options.VSync = false;
    return std::make_unique<engine::Window>(options);
}

// One picture's upload as the pipeline makes it: texels freshly written by another thread (the
// decoder runs on a worker), a texture that stays alive (so the driver needs new storage for it),
// waited for with glFinish. Averaged over 20.
double LiveUploadMilliseconds(engine::IRenderDevice& device) {
    std::vector<std::unique_ptr<engine::Texture>> live;
    double total = 0.0;
    for (int i = 0; i < 20; ++i) {
        std::vector<std::uint8_t> texels;
        std::thread worker([&] {
            texels.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, static_cast<std::uint8_t>(i));
        });
        worker.join();
        live.push_back(std::make_unique<engine::Texture>(kWidth, kHeight, std::move(texels)));
        const auto t0 = Clock::now();
        live.back()->Upload(device);
        glFinish();
        total += Milliseconds(Clock::now() - t0);
    }
    return total / 20.0;
}

void BM_TextureUploadHeadlessGl(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    auto window = HeadlessWindow();
    engine::GlRenderDevice device(*window);
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4, 90);
    for (auto _ : state) {
        state.PauseTiming();
        engine::Texture texture(kWidth, kHeight, pixels);
        state.ResumeTiming();
        texture.Upload(device);
        glFinish();
    }
}
BENCHMARK(BM_TextureUploadHeadlessGl)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same, for textures that all stay alive, as the loaded pictures do.
void BM_TextureUploadOfLiveTexturesHeadlessGl(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    auto window = HeadlessWindow();
    engine::GlRenderDevice device(*window);
    for (auto _ : state) {
        state.SetIterationTime(LiveUploadMilliseconds(device) / 1000.0);
    }
}
BENCHMARK(BM_TextureUploadOfLiveTexturesHeadlessGl)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// How the pipeline's textures reach the device.
enum class UploadWay : std::int64_t {
    UploadThread = 0,       // the device's upload thread (the game's way)
    BandsOnMainThread = 1,  // no upload thread: rows in bands within the budget a frame
    WholeOnMainThread = 2,  // no upload thread, a budget of a whole picture a frame
};

// 20 cached pictures requested at once; every frame's main-thread time is measured, as thread CPU
// time (the pipeline's own work) and as wall time (which also counts the main thread being
// descheduled). Nothing but the pipeline runs on the main loop, so a frame's time is the
// pipeline's share of it.
void BM_BusiestFrameWhile20PicturesLoad(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    const auto way = static_cast<UploadWay>(state.range(0));
    Scratch scratch;
    engine::Settings::Set("BackgroundTextureUploads", way == UploadWay::UploadThread ? "true" : "false");
    auto window = HeadlessWindow();
    engine::GlRenderDevice device(*window);
    if (way == UploadWay::UploadThread && !device.StartBackgroundUploads()) {
        state.SkipWithError("no upload thread on this system");
        return;
    }
    for (int i = 0; i < 20; ++i) {
        LevelImageService::SaveCache(MakeJpeg(kWidth, kHeight, i),
                                     LevelImageService::CachePath("Bench/p" + std::to_string(i) + ".jpg"));
    }
    const double upload = LiveUploadMilliseconds(device);
    std::vector<core::LevelDef> defs(20);
    std::vector<core::LevelState> states(20);
    std::vector<std::unique_ptr<levels::LevelModel>> levels;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        defs[i].Category = "Bench";
        defs[i].Image = "p" + std::to_string(i);
        levels.push_back(std::make_unique<levels::LevelModel>(defs[i], &states[i]));
    }
    LevelImageServiceOptions options;
    if (way == UploadWay::WholeOnMainThread) {
        options.UploadBytesPerFrame = std::size_t{kWidth} * kHeight * 4;
    }
    double busiest = 0.0;
    double busiestCpu = 0.0;
    double total = 0.0;
    int frames = 0;
    for (auto _ : state) {
        engine::MainLoop loop;
        LevelImageService service(options);
        service.SetRenderDevice(&device);
        std::vector<engine::Task<LevelSprite>> tasks;
        for (int i = 0; i < 20; ++i) {
            tasks.push_back(service.Get(*levels[static_cast<std::size_t>(i)]));
        }
        const auto start = Clock::now();
        while (!std::all_of(tasks.begin(), tasks.end(), [](const auto& t) { return t.IsCompleted(); })) {
            const auto t0 = Clock::now();
            const double cpu0 = ThreadCpuMilliseconds();
            loop.RunFrame();
            glFinish();
            busiestCpu = std::max(busiestCpu, ThreadCpuMilliseconds() - cpu0);
            busiest = std::max(busiest, Milliseconds(Clock::now() - t0));
            ++frames;
        }
        total += Milliseconds(Clock::now() - start);
        for (const auto& task : tasks) {
            if (!task.IsCompletedSuccessfully()) {
                state.SkipWithError("a picture failed to load");
            }
        }
    }
    engine::Settings::Set("BackgroundTextureUploads", "");
    state.counters["upload_ms"] = upload;
    state.counters["busiest_frame_ms"] = busiest;
    state.counters["busiest_frame_cpu_ms"] = busiestCpu;
    state.counters["budget_ms"] = upload + 2.0;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["all_loaded_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BusiestFrameWhile20PicturesLoad)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->ArgName("way")
    ->Arg(static_cast<std::int64_t>(UploadWay::UploadThread))
    ->Arg(static_cast<std::int64_t>(UploadWay::BandsOnMainThread))
    ->Arg(static_cast<std::int64_t>(UploadWay::WholeOnMainThread));

}  // namespace

BENCHMARK_MAIN();
