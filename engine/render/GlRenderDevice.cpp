/*
 * Turns the renderer's calls into OpenGL ES calls on the context it owns. Programs, meshes and
 * textures are made first and named by handles. A draw then sets state, picks a program, writes
 * its uniforms, binds textures and calls DrawMesh. Setters compare against members that mirror
 * what GL currently holds, skip calls that would change nothing and count the rest in _stats. Code
 * here that binds or deletes GL objects directly must therefore update those members too. Program
 * binaries and background uploads are optional helpers, opened on first need and tried once.
 */
#include "engine/render/GlRenderDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/detail/FlipRows.h"
#include "engine/render/detail/GlTextureParameters.h"
#include "engine/render/detail/TextureUploadThread.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/Window.h"

namespace tessera::engine {

namespace {

// GL's reported length counts the terminating zero and is 0 when there is no log. At least one
// byte is allocated so the buffer always holds a terminator, and the result is cut at the first
// zero: a length of 0 gives an empty string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// Returns a shader the caller must delete. On failure the log is read before the shader is
// deleted, since the log goes with it; file serves only to name the culprit in the error.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& file) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw Error("Shader " + file + " does not compile: " + log);
    }
    return shader;
}

}  // namespace

// _context is built first and leaves its context current, which the GL calls below depend on. The
// state is forced because a new context has depth testing off while _state starts with it on; a
// plain comparison would see no difference and never enable it.
GlRenderDevice::GlRenderDevice(Window& window) : _context(window) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ApplyState(_state, true);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
}

GlRenderDevice::~GlRenderDevice() {
    // Its context shares this one's objects: it goes first.
    _uploadThread.reset();
    // Members are destroyed after this body, so the context still exists while these objects are
    // deleted.
    for (auto& [handle, objects] : _meshes) {
        glDeleteVertexArrays(1, &objects.VertexArray);
        glDeleteBuffers(1, &objects.VertexBuffer);
        glDeleteBuffers(1, &objects.IndexBuffer);
    }
    // The keys of _locations double as the list of live programs.
    for (auto& [program, cache] : _locations) {
        glDeleteProgram(program);
    }
}

// _state is kept, as it is what the renderer last asked for, and is applied again in full. The
// other members get values that no real request matches: a rectangle of -1s differs from a real
// viewport, and unit -1 makes the next texture bind select its unit again.
void GlRenderDevice::InvalidateState() {
    _program = 0;
    _boundMesh = 0;
    std::fill(std::begin(_boundTextures), std::end(_boundTextures), 0u);
    _activeUnit = -1;
    _viewport = {-1, -1, -1, -1};
    _scissor = {-1, -1, -1, -1};
    _scissorOn = false;
    glUseProgram(0);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    ApplyState(_state, true);
}

// The tried flag is set before the attempt, so a driver without a cache is asked once and later
// calls return null. While the cache is not enabled nothing is marked as tried, so enabling it
// later still works.
ProgramBinaryCache* GlRenderDevice::OpenProgramCache() {
    if (_programCacheWanted && !_programCacheTried) {
        _programCacheTried = true;
        _programCache = ProgramBinaryCache::ForCurrentContext();
    }
    return _programCache.get();
}

const ProgramBinaryCache* GlRenderDevice::ProgramCache() {
    return OpenProgramCache();
}

DeviceHandle GlRenderDevice::CreateProgram(const ProgramSource& source) {
    ProgramBinaryCache* cache = OpenProgramCache();
    // 0 means a miss or no cache, and both lead to compiling from source.
    GLuint program = cache != nullptr ? cache->TryLoad(source) : 0;
    if (program == 0) {
        program = CompileProgram(source, cache != nullptr);
        // A failed compile or link has thrown by now, so only linked programs are stored.
        if (cache != nullptr) {
            cache->Store(source, program);
        }
    }
    // Adds an empty location cache. UniformLocation, DestroyProgram and the destructor know a
    // program only by this entry.
    _locations[program];
    return program;
}

DeviceHandle GlRenderDevice::CompileProgram(const ProgramSource& source, bool retrievable) {
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, source.VertexSource, source.VertexFile);
    GLuint fragment = 0;
    try {
        // If the fragment stage throws, the vertex shader already exists and has to be released
        // before the error goes on.
        fragment = CompileStage(GL_FRAGMENT_SHADER, source.FragmentSource, source.FragmentFile);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    // The hint takes effect at link time, so it must come before glLinkProgram.
    if (retrievable) {
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = ProgramLog(program);
        glDeleteProgram(program);
        throw Error("Shader " + source.Name + " (" + source.VertexFile + ", " + source.FragmentFile +
                    ") does not link: " + log);
    }
    return program;
}

// Handles not in _locations, including 0 and ones already destroyed, are ignored. A program in use
// is released first, because GL puts off deleting a current program, and a stale _program would
// make UseProgram skip a new program that got the same name.
void GlRenderDevice::DestroyProgram(DeviceHandle program) {
    if (_locations.erase(program) == 0) {
        return;
    }
    if (_program == program) {
        glUseProgram(0);
        _program = 0;
    }
    glDeleteProgram(program);
}

// Lookup works on the string_view itself, so a hit allocates nothing; a string is built only on a
// miss. A result of -1 is cached as well, so an absent uniform asks the driver once.
int GlRenderDevice::UniformLocation(DeviceHandle program, std::string_view name) {
    auto found = _locations.find(program);
    if (found == _locations.end()) {
        return -1;
    }
    LocationCache& cache = found->second;
    if (auto cached = cache.find(name); cached != cache.end()) {
        return cached->second;
    }
    const std::string key(name);
    const int location = glGetUniformLocation(program, key.c_str());
    cache.emplace(key, location);
    return location;
}

// The vertex array records the attribute layout and the index buffer, so it must be bound before
// both are set up. Drawing then needs just that one bind.
DeviceHandle GlRenderDevice::CreateMesh(std::span<const float> vertices,
                                        std::span<const std::uint32_t> indices) {
    MeshObjects objects;
    glGenVertexArrays(1, &objects.VertexArray);
    glGenBuffers(1, &objects.VertexBuffer);
    glGenBuffers(1, &objects.IndexBuffer);
    glBindVertexArray(objects.VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, objects.VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, objects.IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STATIC_DRAW);
    // Twelve floats make a stride of 48 bytes; the colour, at float 8, starts at byte 32. The
    // table must agree with VertexFloats and the shaders' attribute locations.
    constexpr GLsizei stride = VertexFloats * sizeof(float);
    struct Attribute {
        VertexAttribute Location;
        GLint Size;
        std::size_t Offset;
    };
    constexpr Attribute attributes[] = {{VertexAttribute::Position, 3, 0},
                                        {VertexAttribute::Normal, 3, 3},
                                        {VertexAttribute::TexCoord, 2, 6},
                                        {VertexAttribute::VertexColor, 4, 8}};
    for (const Attribute& attribute : attributes) {
        const auto location = static_cast<GLuint>(attribute.Location);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, attribute.Size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(attribute.Offset * sizeof(float)));
    }
    // Setup replaced whatever mesh was bound, so the shadow is cleared too and the next DrawMesh
    // binds its own.
    glBindVertexArray(0);
    _boundMesh = 0;
    // Mesh handles come from a counter, as each stands for three GL objects. Program and texture
    // handles are the GL names themselves.
    const DeviceHandle handle = _nextMesh++;
    _meshes.emplace(handle, objects);
    return handle;
}

void GlRenderDevice::DestroyMesh(DeviceHandle mesh) {
    auto found = _meshes.find(mesh);
    if (found == _meshes.end()) {
        return;
    }
    // GL falls back to vertex array 0 when the bound one is deleted; the shadow has to follow.
    if (_boundMesh == mesh) {
        glBindVertexArray(0);
        _boundMesh = 0;
    }
    glDeleteVertexArrays(1, &found->second.VertexArray);
    glDeleteBuffers(1, &found->second.VertexBuffer);
    glDeleteBuffers(1, &found->second.IndexBuffer);
    _meshes.erase(found);
}

// Binds on unit 0 directly, recording both the unit and the texture, so whatever unit 0 held must
// be bound again before a draw uses it. Null texels are passed on to GL, which then only allocates
// storage.
DeviceHandle GlRenderDevice::CreateTexture(const TextureDesc& desc, const std::uint8_t* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (_activeUnit != 0) {
        glActiveTexture(GL_TEXTURE0);
        _activeUnit = 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    _boundTextures[0] = texture;
    detail::SetBoundTextureParameters(desc);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.Width, desc.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

void GlRenderDevice::UpdateTexture(DeviceHandle texture, const TextureDesc& desc, const std::uint8_t* rgba) {
    BindTexture(0, texture);
    detail::SetBoundTextureParameters(desc);
    if (rgba != nullptr) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.Width, desc.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
}

void GlRenderDevice::UpdateTextureRows(DeviceHandle texture, const TextureDesc& desc, int firstRow,
                                       int rowCount, const std::uint8_t* rows) {
    BindTexture(0, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, desc.Width, rowCount, GL_RGBA, GL_UNSIGNED_BYTE, rows);
}

void GlRenderDevice::DestroyTexture(DeviceHandle texture) {
    // GL unbinds a deleted texture from the units of the current context, and one texture may sit
    // on several. Clearing each match also keeps BindTexture from skipping a later texture that is
    // given the same name.
    for (DeviceHandle& bound : _boundTextures) {
        if (bound == texture) {
            bound = 0;
        }
    }
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}

// One attempt per device: a disabled setting or a failed start is remembered, and later calls just
// report whether the thread exists.
bool GlRenderDevice::StartBackgroundUploads() {
    if (!_uploadThreadTried) {
        _uploadThreadTried = true;
        if (Settings::GetOr("BackgroundTextureUploads", "true") != "false") {
            try {
                _uploadThread = std::make_unique<TextureUploadThread>(_context);
            } catch (const std::exception& e) {
                Log::Warning(std::string(e.what()) + "; textures are uploaded on the main thread");
            }
        }
    }
    return _uploadThread != nullptr;
}

std::size_t GlRenderDevice::BackgroundTexturesInFlight() const {
    return _uploadThread != nullptr ? _uploadThread->InFlight() : 0;
}

std::shared_ptr<PendingTexture> GlRenderDevice::CreateTextureInBackground(const TextureDesc& desc,
                                                                          std::vector<std::uint8_t> rgba) {
    // This check may itself start the thread. Without one, the base class version throws Error.
    if (!CanCreateTexturesInBackground()) {
        return IRenderDevice::CreateTextureInBackground(desc, std::move(rgba));
    }
    return _uploadThread->Submit(desc, std::move(rgba));
}

void GlRenderDevice::SetViewport(const RectInt& rect) {
    if (rect == _viewport) {
        return;
    }
    _viewport = rect;
    glViewport(rect.X, rect.Y, rect.Width, rect.Height);
    ++_stats.StateChanges;
}

// The rectangle is kept while clipping is off. Turning it on again with the same rectangle costs
// one state change, with a different one two.
void GlRenderDevice::SetScissor(const RectInt* rect) {
    if (rect == nullptr) {
        if (_scissorOn) {
            glDisable(GL_SCISSOR_TEST);
            _scissorOn = false;
            ++_stats.StateChanges;
        }
        return;
    }
    if (!_scissorOn) {
        glEnable(GL_SCISSOR_TEST);
        _scissorOn = true;
        ++_stats.StateChanges;
    }
    if (*rect != _scissor) {
        _scissor = *rect;
        glScissor(rect->X, rect->Y, rect->Width, rect->Height);
        ++_stats.StateChanges;
    }
}

// With neither flag set nothing is cleared or counted. GL applies the scissor to clears, so switch
// it off first to clear the whole target.
void GlRenderDevice::Clear(bool color, const Color& value, bool depth) {
    GLbitfield mask = 0;
    if (color) {
        glClearColor(value.r, value.g, value.b, value.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // A depth clear obeys the depth write mask.
        if (!_state.DepthWrite) {
            glDepthMask(GL_TRUE);
        }
        glClearDepthf(1.0f);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask != 0) {
        glClear(mask);
        ++_stats.Clears;
    }
    // Puts back the mask that _state still describes; otherwise later draws would write depth
    // against the requested state.
    if (depth && !_state.DepthWrite) {
        glDepthMask(GL_FALSE);
    }
}

void GlRenderDevice::SetRenderState(const RenderState& state) {
    ApplyState(state, false);
}

// Sends only the fields that differ from _state, or all three when force is set, which also counts
// three state changes. _state is replaced last, as the comparisons need the old values.
void GlRenderDevice::ApplyState(const RenderState& state, bool force) {
    if (force || state.Blend != _state.Blend) {
        if (state.Blend) {
            glEnable(GL_BLEND);
            // Straight alpha for colour; alpha accumulates so the back buffer stays opaque.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        ++_stats.StateChanges;
    }
    if (force || state.DepthTest != _state.DepthTest) {
        if (state.DepthTest) {
            glEnable(GL_DEPTH_TEST);
            // Equal depth passes, so a surface drawn again at the same depth is not rejected.
            // While the test is off GL writes no depth either, whatever DepthWrite says.
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        ++_stats.StateChanges;
    }
    if (force || state.DepthWrite != _state.DepthWrite) {
        glDepthMask(state.DepthWrite ? GL_TRUE : GL_FALSE);
        ++_stats.StateChanges;
    }
    _state = state;
}

void GlRenderDevice::UseProgram(DeviceHandle program) {
    if (program == _program) {
        return;
    }
    glUseProgram(program);
    _program = program;
    ++_stats.ProgramChanges;
}

// This and the overloads below write to the program in use, so UseProgram comes first. A location
// of -1 is skipped and not counted.
void GlRenderDevice::SetUniform(int location, int value) {
    if (location >= 0) {
        glUniform1i(location, value);
        ++_stats.UniformSets;
    }
}

void GlRenderDevice::SetUniform(int location, float value) {
    if (location >= 0) {
        glUniform1f(location, value);
        ++_stats.UniformSets;
    }
}

void GlRenderDevice::SetUniform(int location, const Vector2& value) {
    if (location >= 0) {
        glUniform2fv(location, 1, glm::value_ptr(value));
        ++_stats.UniformSets;
    }
}

void GlRenderDevice::SetUniform(int location, const Vector3& value) {
    if (location >= 0) {
        glUniform3fv(location, 1, glm::value_ptr(value));
        ++_stats.UniformSets;
    }
}

void GlRenderDevice::SetUniform(int location, const Vector4& value) {
    if (location >= 0) {
        glUniform4fv(location, 1, glm::value_ptr(value));
        ++_stats.UniformSets;
    }
}

void GlRenderDevice::SetUniform(int location, const Matrix4x4& value) {
    if (location >= 0) {
        // glm stores matrices by column, as GL expects, so no transpose is asked for.
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
        ++_stats.UniformSets;
    }
}

// Units run from 0 to 15; others are ignored, as is a texture the unit already holds.
void GlRenderDevice::BindTexture(int unit, DeviceHandle texture) {
    if (unit < 0 || unit >= MaxTextureUnits || _boundTextures[unit] == texture) {
        return;
    }
    if (_activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        _activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    _boundTextures[unit] = texture;
    ++_stats.TextureBinds;
}

void GlRenderDevice::DrawMesh(DeviceHandle mesh, std::uint32_t indexCount) {
    if (mesh != _boundMesh) {
        auto found = _meshes.find(mesh);
        if (found == _meshes.end()) {
            return;
        }
        glBindVertexArray(found->second.VertexArray);
        _boundMesh = mesh;
    }
    // The null pointer is byte offset 0 in the index buffer recorded by the vertex array. Indices
    // are 32-bit, and 36 of them count as 12 triangles.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    ++_stats.DrawCalls;
    _stats.Triangles += indexCount / 3;
}

// Sized by the window at 4 bytes a pixel: 1280 by 720 gives 3,686,400 bytes. GL returns the bottom
// row first, so the rows are flipped.
std::vector<std::uint8_t> GlRenderDevice::ReadPixels() {
    const int width = _context.TargetWindow().Width();
    const int height = _context.TargetWindow().Height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    detail::FlipRows(pixels, width, height);
    return pixels;
}

}  // namespace tessera::engine
