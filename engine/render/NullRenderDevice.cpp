/*
 * Keeps the bookkeeping a GPU device would need, without drawing. Programs, meshes and textures
 * take their handles from one growing counter, and only what can be asked back later is stored:
 * names, index counts, texture descriptions. State changes, clears, uniforms and draws add to
 * _stats whether or not Recording is on; the call itself is appended to _calls only when it is.
 * UseProgram and BindTexture remember what is current, so repeats are dropped before they are
 * counted, and uniforms and draws are stamped with the program current at that moment. Background
 * textures wait in _pending, without a handle, until FinishBackgroundTextures settles them.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/render/PendingTexture.h"

namespace tessera::engine {

// Returns copies, so they outlive ClearCalls(); their UniformName pointers still point into this
// device and are valid only while it exists.
std::vector<DeviceCall> NullRenderDevice::CallsOf(DeviceCallKind kind) const {
    std::vector<DeviceCall> calls;
    for (const DeviceCall& call : _calls) {
        if (call.Kind == kind) {
            calls.push_back(call);
        }
    }
    return calls;
}

TextureDesc NullRenderDevice::TextureOf(DeviceHandle texture) const {
    auto found = _textures.find(texture);
    return found == _textures.end() ? TextureDesc{} : found->second;
}

const std::string& NullRenderDevice::ProgramName(DeviceHandle program) const {
    // A static empty string gives unknown handles something to refer to, since the method returns
    // a reference.
    static const std::string none;
    auto found = _programs.find(program);
    return found == _programs.end() ? none : found->second.Name;
}

DeviceHandle NullRenderDevice::CreateProgram(const ProgramSource& source) {
    // The counter starts at 1, which leaves 0 free to mean "no program" or "no texture". Handles
    // are never reused, so a stale one can't match a newer object.
    const DeviceHandle handle = _nextHandle++;
    _programs[handle].Name = source.Name;
    return handle;
}

void NullRenderDevice::DestroyProgram(DeviceHandle program) {
    // The program's entries in _uniformNames stay, so uniform calls recorded earlier can still be
    // read by name.
    _programs.erase(program);
    if (_program == program) {
        _program = 0;
    }
}

int NullRenderDevice::UniformLocation(DeviceHandle program, std::string_view name) {
    auto found = _programs.find(program);
    if (found == _programs.end()) {
        return -1;
    }
    auto& locations = found->second.Locations;
    if (auto known = locations.find(name); known != locations.end()) {
        return known->second;
    }
    // A location is an index into the list of names shared by all programs. If program A asks for
    // "x" first it gets 0; program B asking for "x" then gets 1, and A asking again still gets 0.
    // The size must be read before the name is added.
    const int location = static_cast<int>(_uniformNames.size());
    // Adding at the end of a deque leaves references to its elements valid; recorded calls rely on
    // that, as they keep pointers to these names.
    _uniformNames.emplace_back(name);
    locations.emplace(std::string(name), location);
    return location;
}

DeviceHandle NullRenderDevice::CreateMesh(std::span<const float>, std::span<const std::uint32_t> indices) {
    const DeviceHandle handle = _nextHandle++;
    _meshes[handle] = static_cast<std::uint32_t>(indices.size());
    return handle;
}

void NullRenderDevice::DestroyMesh(DeviceHandle mesh) {
    _meshes.erase(mesh);
}

DeviceHandle NullRenderDevice::CreateTexture(const TextureDesc& desc, const std::uint8_t*) {
    const DeviceHandle handle = _nextHandle++;
    _textures[handle] = desc;
    return handle;
}

void NullRenderDevice::UpdateTexture(DeviceHandle texture, const TextureDesc& desc, const std::uint8_t*) {
    // An unknown handle is ignored; inserting it would raise LiveTextures() for a texture that was
    // never created.
    if (auto found = _textures.find(texture); found != _textures.end()) {
        found->second = desc;
    }
}

void NullRenderDevice::UpdateTextureRows(DeviceHandle texture, const TextureDesc&, int firstRow, int rowCount,
                                         const std::uint8_t*) {
    // Only recorded: neither the stored description nor the statistics change.
    if (Recording) {
        _calls.push_back({.Kind = DeviceCallKind::TextureRows,
                          .Handle = texture,
                          .Location = firstRow,
                          .Count = static_cast<std::uint32_t>(rowCount)});
    }
}

std::shared_ptr<PendingTexture> NullRenderDevice::CreateTextureInBackground(const TextureDesc& desc,
                                                                            std::vector<std::uint8_t> rgba) {
    if (!BackgroundTextures) {
        return IRenderDevice::CreateTextureInBackground(desc, std::move(rgba));
    }
    // The callback holds this device's address, so the device must outlive any pending texture
    // that may still call it.
    auto pending =
        std::make_shared<PendingTexture>([this](DeviceHandle texture) { DestroyTexture(texture); });
    _pending.emplace_back(desc, pending);
    return pending;
}

int NullRenderDevice::FinishBackgroundTextures(bool fail) {
    // The list is moved out first, so _pending is already empty while the textures are being
    // settled.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& [desc, texture] : pending) {
        if (fail) {
            texture->Fail("The test device failed this texture");
            continue;
        }
        const DeviceHandle handle = _nextHandle++;
        // The entry must exist before Complete(): for an abandoned texture, Complete() calls
        // DestroyTexture at once, and adding the entry afterwards would leave it counted as live.
        _textures[handle] = desc;
        texture->Complete(handle);
    }
    // Counts each texture that was waiting, including failed and abandoned ones.
    return static_cast<int>(pending.size());
}

void NullRenderDevice::DestroyTexture(DeviceHandle texture) {
    _textures.erase(texture);
    // Empties each unit that held the texture, so no unit goes on reporting a deleted handle as
    // bound.
    for (DeviceHandle& bound : _boundTextures) {
        if (bound == texture) {
            bound = 0;
        }
    }
}

void NullRenderDevice::SetViewport(const RectInt& rect) {
    ++_stats.StateChanges;
    if (Recording) {
        _calls.push_back({.Kind = DeviceCallKind::Viewport, .Rect = rect});
    }
}

void NullRenderDevice::SetScissor(const RectInt* rect) {
    ++_stats.StateChanges;
    if (Recording) {
        // A null rectangle means clipping is off, which gets its own kind; otherwise the rectangle
        // is copied, so the caller's need not live on.
        if (rect == nullptr) {
            _calls.push_back({.Kind = DeviceCallKind::ScissorOff});
        } else {
            _calls.push_back({.Kind = DeviceCallKind::Scissor, .Rect = *rect});
        }
    }
}

void NullRenderDevice::Clear(bool color, const Color& value, bool depth) {
    ++_stats.Clears;
    if (Recording) {
        _calls.push_back(
            {.Kind = DeviceCallKind::Clear, .Value = value, .ClearColor = color, .ClearDepth = depth});
    }
}

void NullRenderDevice::SetRenderState(const RenderState& state) {
    ++_stats.StateChanges;
    if (Recording) {
        _calls.push_back({.Kind = DeviceCallKind::State, .State = state});
    }
}

void NullRenderDevice::UseProgram(DeviceHandle program) {
    if (program == _program) {
        return;
    }
    _program = program;
    ++_stats.ProgramChanges;
    if (Recording) {
        _calls.push_back({.Kind = DeviceCallKind::UseProgram, .Handle = program});
    }
}

// All SetUniform overloads end here. A negative location, as UniformLocation gives for an unknown
// program, is dropped before it is counted.
void NullRenderDevice::RecordUniform(int location, const Vector4& value, const Matrix4x4* matrix) {
    if (location < 0) {
        return;
    }
    ++_stats.UniformSets;
    if (!Recording) {
        return;
    }
    DeviceCall call{
        .Kind = DeviceCallKind::Uniform, .Program = _program, .Location = location, .Value = value};
    // A location that was never handed out is still recorded, but its UniformName stays null.
    if (static_cast<std::size_t>(location) < _uniformNames.size()) {
        call.UniformName = &_uniformNames[static_cast<std::size_t>(location)];
    }
    if (matrix != nullptr) {
        call.Matrix = *matrix;
    }
    _calls.push_back(call);
}

void NullRenderDevice::SetUniform(int location, int value) {
    RecordUniform(location, Vector4(static_cast<float>(value), 0, 0, 0), nullptr);
}
void NullRenderDevice::SetUniform(int location, float value) {
    RecordUniform(location, Vector4(value, 0, 0, 0), nullptr);
}
void NullRenderDevice::SetUniform(int location, const Vector2& value) {
    RecordUniform(location, Vector4(value, 0, 0), nullptr);
}
void NullRenderDevice::SetUniform(int location, const Vector3& value) {
    RecordUniform(location, Vector4(value, 0), nullptr);
}
void NullRenderDevice::SetUniform(int location, const Vector4& value) {
    RecordUniform(location, value, nullptr);
}
void NullRenderDevice::SetUniform(int location, const Matrix4x4& value) {
    // The matrix travels by pointer so that null can mean "not a matrix"; Value is zero for these
    // calls.
    RecordUniform(location, Vector4(0.0f), &value);
}

void NullRenderDevice::BindTexture(int unit, DeviceHandle texture) {
    // Like the GL device: binding what is already bound costs nothing.
    if (unit < 0 || unit >= 16 || _boundTextures[unit] == texture) {
        // Also keeps the unit within the 16 entries of _boundTextures.
        return;
    }
    _boundTextures[unit] = texture;
    ++_stats.TextureBinds;
    if (Recording) {
        _calls.push_back({.Kind = DeviceCallKind::BindTexture, .Handle = texture, .Location = unit});
    }
}

void NullRenderDevice::DrawMesh(DeviceHandle mesh, std::uint32_t indexCount) {
    ++_stats.DrawCalls;
    // Three indices make a triangle: 36 indices add 12.
    _stats.Triangles += indexCount / 3;
    if (Recording) {
        _calls.push_back(
            {.Kind = DeviceCallKind::Draw, .Handle = mesh, .Program = _program, .Count = indexCount});
    }
}

void NullRenderDevice::SetVertexAttribute(int location, const Vector4& value) {
    if (Recording) {
        _calls.push_back({.Kind = DeviceCallKind::VertexAttribute, .Program = _program, .Location = location,
                          .Value = value});
    }
}

void NullRenderDevice::DrawMeshInstanced(DeviceHandle mesh, std::uint32_t indexCount,
                                         std::span<const InstanceAttribute>, int strideFloats,
                                         std::span<const float> instances) {
    // Whole records only: 40 floats at a stride of 20 are 2 instances, and 50 floats are still 2.
    // A stride of zero or less gives 0 instances instead of a division by zero.
    const int count = strideFloats > 0 ? static_cast<int>(instances.size()) / strideFloats : 0;
    ++_stats.DrawCalls;
    _stats.Instances += count;
    // Widened before multiplying, so that many instances of a large mesh don't overflow 32 bits.
    _stats.Triangles += static_cast<long long>(indexCount / 3) * count;
    if (Recording) {
        _calls.push_back({.Kind = DeviceCallKind::DrawInstanced,
                          .Handle = mesh,
                          .Program = _program,
                          .Count = indexCount,
                          .Instances = count,
                          .InstanceData = std::vector<float>(instances.begin(), instances.end()),
                          .Stride = strideFloats});
    }
}

}  // namespace tessera::engine
