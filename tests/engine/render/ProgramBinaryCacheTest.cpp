// The program cache on the real GL ES device (headless): a second start makes its programs from
// the stored binaries, and a cache file in any bad state only means compiling again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>

#include "engine/render/GlRenderDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/Window.h"
#include "tests/support/FramePixels.h"
#include "tests/support/ScratchDataDirectory.h"

using namespace tessera::engine;
namespace fs = std::filesystem;

namespace {

WindowOptions Tiny() {
    WindowOptions options;
    options.Width = 16;
    options.Height = 16;
    options.Headless = true;
    options.VSync = false;
    return options;
}

// One start of the game's rendering: a device with the cache on, a full-screen quad in a colour.
struct Start {
    Window Screen{Tiny()};
    GlRenderDevice Device{Screen};
    std::unique_ptr<Shader> Unlit = Shader::Load("Shaders/Unlit");

    Start() { Device.EnableProgramCache(); }

    // Draws with the shader and gives the middle pixel; compiles or loads the program first.
    tessera::tests::FramePixels::Rgba DrawRed() {
        const Shader::Binding& binding = Unlit->Bind(Device);
        std::unique_ptr<Mesh> quad = Mesh::Quad({2.0f, 2.0f});
        Device.SetViewport({0, 0, 16, 16});
        Device.Clear(true, Color(0, 0, 0, 1), true);
        Device.UseProgram(binding.Program);
        Device.SetUniform(binding.ModelViewProjection, Matrix4x4(1.0f));
        const int color = Device.UniformLocation(binding.Program, "_Color");
        Device.SetUniform(color, Vector4(1, 0, 0, 1));
        Device.DrawMesh(quad->TryUpload(Device), quad->IndexCount());
        return tessera::tests::FramePixels::Read(Device).At(Vector2(8, 8));
    }
    const ProgramBinaryCache::Counts& Counts() { return Device.ProgramCache()->Statistics(); }
    fs::path File() {
        ProgramSource source;
        source.VertexSource = Unlit->Source().VertexSource;
        source.FragmentSource = Unlit->Source().FragmentSource;
        return Device.ProgramCache()->FileFor(source);
    }
};

const tessera::tests::FramePixels::Rgba Red{255, 0, 0, 255};

// Changes a byte of the driver's binary and seals the file again (its checksum is FNV-1a over all
// but its last eight bytes), so that only the driver can tell.
void ForgeBinary(const fs::path& file) {
    std::string bytes = ReadFile(file).value_or("");
    ASSERT_GT(bytes.size(), 64u);
    bytes[bytes.size() - 24] = static_cast<char>(bytes[bytes.size() - 24] ^ 0x5a);
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    }
    std::memcpy(bytes.data() + bytes.size() - 8, &hash, 8);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

bool DriverGivesBinaries() {
    Start probe;
    return probe.Device.ProgramCache() != nullptr;
}

}  // namespace

TEST(ProgramBinaryCacheTest, TheSecondStartLoadsTheProgramTheFirstCompiled) {
    tessera::tests::ScratchDataDirectory data;
    if (!DriverGivesBinaries()) {
        GTEST_SKIP() << "this GL gives out no program binaries";
    }
    {
        Start first;
        EXPECT_EQ(first.DrawRed(), Red);
        EXPECT_EQ(first.Counts().Loaded, 0);
        EXPECT_EQ(first.Counts().Stored, 1);
        EXPECT_TRUE(fs::is_regular_file(first.File()));
        EXPECT_EQ(first.File().parent_path(), data.Path() / "cache" / "programs");
    }
    Start second;
    EXPECT_EQ(second.DrawRed(), Red);
    EXPECT_EQ(second.Counts().Loaded, 1);
    EXPECT_EQ(second.Counts().Stored, 0);
}

// Whatever became of the file, the program is compiled again, draws, and a good file replaces it.
TEST(ProgramBinaryCacheTest, ABadFileIsRemovedAndTheProgramCompiledAgain) {
    struct Damage {
        const char* Name;
        std::function<void(const fs::path&)> Apply;
    };
    const Damage damages[] = {
        {"empty", [](const fs::path& file) { std::ofstream(file, std::ios::trunc); }},
        {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"one byte changed",
         [](const fs::path& file) {
             std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
             stream.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
             stream.put('\x5a');
         }},
        {"bytes appended", [](const fs::path& file) { std::ofstream(file, std::ios::app) << "more"; }},
        {"text in its place", [](const fs::path& file) { std::ofstream(file, std::ios::trunc) << "not a program"; }},
        {"a forged binary", ForgeBinary},
        {"a directory in its place",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.Name);
        tessera::tests::ScratchDataDirectory data;
        if (!DriverGivesBinaries()) {
            GTEST_SKIP() << "this GL gives out no program binaries";
        }
        fs::path file;
        {
            Start first;
            first.DrawRed();
            file = first.File();
        }
        damage.Apply(file);
        LogCapture log;
        {
            Start second;
            EXPECT_EQ(second.DrawRed(), Red);
            EXPECT_EQ(second.Counts().Loaded, 0);
            EXPECT_EQ(log.ErrorCount(), 0);
        }
        Start third;
        EXPECT_EQ(third.DrawRed(), Red);
        if (fs::is_directory(file)) {
            EXPECT_EQ(third.Counts().Loaded, 0) << "nothing can be kept where a directory stands";
        } else {
            EXPECT_EQ(third.Counts().Loaded, 1) << "the second start stored a good file again";
        }
    }
}

// A binary of another driver (an updated system, a copied data directory) is not handed to this one.
TEST(ProgramBinaryCacheTest, AnotherDriversFileIsNotUsed) {
    tessera::tests::ScratchDataDirectory data;
    if (!DriverGivesBinaries()) {
        GTEST_SKIP() << "this GL gives out no program binaries";
    }
    Start start;
    start.Unlit->Bind(start.Device);
    ProgramSource source;
    source.VertexSource = start.Unlit->Source().VertexSource;
    source.FragmentSource = start.Unlit->Source().FragmentSource;
    const fs::path directory = data.Path() / "cache" / "programs";
    ProgramBinaryCache ours(directory, ProgramBinaryCache::CurrentDriver());
    ProgramBinaryCache updated(directory, ProgramBinaryCache::CurrentDriver() + " (updated)");
    // The updated driver's file, under our name: told apart by what it holds, not by its name.
    const std::uint32_t program = ours.TryLoad(source);
    ASSERT_NE(program, 0u);
    updated.Store(source, program);
    fs::rename(updated.FileFor(source), ours.FileFor(source));
    EXPECT_EQ(ours.TryLoad(source), 0u);
    EXPECT_EQ(ours.Statistics().Rejected, 1);
    EXPECT_FALSE(fs::exists(ours.FileFor(source)));
}
