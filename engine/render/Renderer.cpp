/*
 * Turns cameras and draw items into device calls. For each camera, Collect culls the items and
 * files small sort records in an opaque and a blended list; once sorted, runs of like opaque items
 * go to DrawBatch and the rest to Draw. Both go through Prepare, which compares shader, material,
 * render state and clip with what was last set. Render state and clip are remembered from pass to
 * pass, so this holds only while nothing else sets them on the device.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <bit>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace tessera::engine {

namespace {

// A render queue as the top bits of a sort key: -32768..32767 shifted to 0..65535.
std::uint64_t QueueBits(int queue) {
    // Clamping keeps a queue from spilling into other key bits, and the shift keeps negative
    // queues first: -1 gives 32767, 0 gives 32768, and 40000 gives 65535 just as 32767 does.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::clamp(queue, -32768, 32767) + 32768));
}

// Index is unique within a list, so items that tie on all else keep their given order even though
// std::sort is not stable.
bool OpaqueBefore(const auto& a, const auto& b) {
    if (a.Key != b.Key) {
        return a.Key < b.Key;
    }
    if (a.Group != b.Group) {
        return a.Group < b.Group;
    }
    if (a.Depth != b.Depth) {
        return a.Depth < b.Depth;  // front to back: fewer covered pixels get shaded twice
    }
    return a.Index < b.Index;
}

// Group is not compared: blending comes out right only in depth order, whatever that costs in
// material changes.
bool BlendedBefore(const auto& a, const auto& b) {
    if (a.Key != b.Key) {
        return a.Key < b.Key;
    }
    if (a.Depth != b.Depth) {
        return a.Depth > b.Depth;  // back to front, so what is nearer blends over what is behind
    }
    return a.Index < b.Index;
}

}  // namespace

Renderer::Renderer(IRenderDevice& device) : _device(device) {}

Renderer::~Renderer() {
    if (_white != 0) {
        _device.DestroyTexture(_white);
    }
}

// Made on first use. ApplyMaterial binds it where a slot has no texture or its upload gives 0, so
// the sampler reads plain white.
DeviceHandle Renderer::WhiteTexture() {
    if (_white == 0) {
        const std::uint8_t white[4] = {255, 255, 255, 255};
        _white = _device.CreateTexture({1, 1, TextureFilter::Point, TextureWrap::Repeat}, white);
    }
    return _white;
}

void Renderer::Render(std::span<Camera* const> cameras, std::span<const DrawItem> items, int targetWidth,
                      int targetHeight) {
    _stats = {};
    _target = {0, 0, targetWidth, targetHeight};
    _cameras.assign(cameras.begin(), cameras.end());
    // Insertion sort: stable, allocation-free, and there are only a few cameras.
    for (std::size_t i = 1; i < _cameras.size(); ++i) {
        Camera* camera = _cameras[i];
        std::size_t j = i;
        // Null entries sink to the end, and a camera moves only past a strictly greater depth.
        // Depths 1, null, 0, 1 become 0, 1, 1, null, with the two 1s in their given order.
        while (j > 0 && (_cameras[j - 1] == nullptr ||
                         (camera != nullptr && camera->Depth < _cameras[j - 1]->Depth))) {
            _cameras[j] = _cameras[j - 1];
            --j;
        }
        _cameras[j] = camera;
    }
    for (Camera* camera : _cameras) {
        if (camera != nullptr && camera->Enabled) {
            camera->SetTargetSize(targetWidth, targetHeight);
            RenderCamera(*camera, items);
        }
    }
}

void Renderer::RenderCamera(Camera& camera, std::span<const DrawItem> items) {
    const RectInt rect = camera.PixelRect();
    if (rect.Empty()) {
        return;
    }
    ++_stats.Cameras;
    // Forgotten for each camera, because Prepare sends the view-projection only on a shader
    // change: a second camera starting with the same shader would otherwise draw with the first
    // one's matrix. Material values are sent anew for the same reason.
    _shader = nullptr;
    _material = nullptr;
    // In OpenGL the scissor limits a clear and the viewport does not, so the clip has to be set
    // before Clear, replacing whatever the last item drawn left there.
    _device.SetViewport(rect);
    // A camera covering part of the target clears only its part.
    SetClip(rect == _target ? nullptr : &rect);
    if (camera.ClearFlags != CameraClearFlags::Nothing) {
        _device.Clear(camera.ClearFlags == CameraClearFlags::SolidColor, camera.BackgroundColor, true);
    }
    Collect(camera, items);
    const Matrix4x4 viewProjection = camera.ViewProjectionMatrix();
    std::sort(_opaque.begin(), _opaque.end(),
              [](const Visible& a, const Visible& b) { return OpaqueBefore(a, b); });
    std::sort(_blended.begin(), _blended.end(),
              [](const Visible& a, const Visible& b) { return BlendedBefore(a, b); });
    // Sorting has put like items side by side, so a batch is a run found by looking ahead from its
    // first item. Batchable items of one material with meshes A, A, B give the runs [0, 2) and [2,
    // 3): two draws for three items.
    for (std::size_t begin = 0; begin < _opaque.size();) {
        const DrawItem& first = items[_opaque[begin].Index];
        std::size_t end = begin + 1;
        if (Batchable(first)) {
            while (end < _opaque.size() && SameDraw(first, items[_opaque[end].Index])) {
                ++end;
            }
            DrawBatch(begin, end, items, viewProjection, rect);
        } else {
            Draw(first, viewProjection, rect);
        }
        begin = end;
    }
    for (const Visible& visible : _blended) {
        Draw(items[visible.Index], viewProjection, rect);
    }
}

// Items without mesh, material or shader, or on a layer the camera doesn't draw, count neither as
// visible nor as culled. The records point back into items by index, so the same span has to be
// used for drawing.
void Renderer::Collect(const Camera& camera, std::span<const DrawItem> items) {
    _opaque.clear();
    _blended.clear();
    const Matrix4x4 view = camera.WorldToCameraMatrix();
    const float halfHeight = camera.OrthographicSize;
    const float halfWidth = camera.OrthographicSize * camera.Aspect();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.Mesh == nullptr || item.Material == nullptr || item.Material->GetShader() == nullptr ||
            !camera.DrawsLayer(item.Layer)) {
            continue;
        }
        // In camera space the view volume is a plain box: x within halfWidth of 0, y within
        // halfHeight, z between the clip planes. A box that just touches an edge is kept.
        // OutsideClip runs last, only for boxes that pass the cheaper tests.
        const Bounds box = item.Mesh->GetBounds().Transformed(view * item.World);
        const Vector3 min = box.Min();
        const Vector3 max = box.Max();
        if (max.x < -halfWidth || min.x > halfWidth || max.y < -halfHeight || min.y > halfHeight ||
            max.z < camera.NearClipPlane || min.z > camera.FarClipPlane || OutsideClip(item, box, camera)) {
            ++_stats.Culled;
            continue;
        }
        ++_stats.Visible;
        const Material& material = *item.Material;
        const auto index = static_cast<std::uint32_t>(i);
        if (material.Blended) {
            // Flipping the sign bit lets signed orders compare as unsigned: -1 becomes 0x7FFFFFFF,
            // 0 becomes 0x80000000, 1 becomes 0x80000001. The queue sits above these 32 bits and
            // so outweighs the sorting order.
            const std::uint64_t order = static_cast<std::uint32_t>(item.SortingOrder) ^ 0x80000000u;
            _blended.push_back({QueueBits(material.RenderQueue) << 32 | order, 0, box.Center.z, index});
        } else {
            const Texture* texture = material.FirstTexture();
            // From the top: 16 bits of queue, 16 of shader id, then the texture id. Shaders whose
            // ids agree in the low 16 bits may interleave, which costs extra state changes but no
            // wrong draw, as Prepare compares the shaders themselves.
            const std::uint64_t key = QueueBits(material.RenderQueue) << 48 |
                                      static_cast<std::uint64_t>(material.GetShader()->Id() & 0xffffu) << 32 |
                                      (texture != nullptr ? texture->Id() : 0u);
            // Items that may batch are grouped by mesh, so each mesh's run is one draw.
            const std::uint64_t group = Batchable(item) ? (1ull << 63 | item.Mesh->Id()) : material.Id();
            _opaque.push_back({key, group, box.Center.z, index});
        }
    }
}

// A clipped item (a piece in a scrolled-away panel slot) whose box lies wholly outside its clip
// rectangle would be drawn only to be scissored away: it costs nothing instead.
bool Renderer::OutsideClip(const DrawItem& item, const Bounds& cameraBox, const Camera& camera) {
    if (!item.Clipped) {
        return false;
    }
    const RectInt rect = camera.PixelRect();
    const float halfHeight = camera.OrthographicSize;
    const float halfWidth = camera.OrthographicSize * camera.Aspect();
    // A view of no size would make the mapping below divide by zero; the item is kept instead.
    if (halfHeight <= 0.0f || halfWidth <= 0.0f) {
        return false;
    }
    const Vector3 min = cameraBox.Min();
    const Vector3 max = cameraBox.Max();
    // Maps camera space to target pixels, -halfWidth landing on rect.X. With halfWidth 8 and a
    // rectangle at X 100, 800 wide, x = 4 gives 100 + 12 / 16 * 800 = 700.
    const auto toX = [&](float x) { return static_cast<float>(rect.X) + (x + halfWidth) / (2.0f * halfWidth) * static_cast<float>(rect.Width); };
    const auto toY = [&](float y) { return static_cast<float>(rect.Y) + (y + halfHeight) / (2.0f * halfHeight) * static_cast<float>(rect.Height); };
    return toX(max.x) < static_cast<float>(item.Clip.X) || toX(min.x) > static_cast<float>(item.Clip.XMax()) ||
           toY(max.y) < static_cast<float>(item.Clip.Y) || toY(min.y) > static_cast<float>(item.Clip.YMax());
}

// Null turns the scissor off. The device is called only when the clip differs from the last one
// set here, so every scissor change has to go through this method.
void Renderer::SetClip(const RectInt* clip) {
    if (clip == nullptr) {
        if (_clipOn) {
            _device.SetScissor(nullptr);
            _clipOn = false;
        }
        return;
    }
    if (!_clipOn || *clip != _clip) {
        _device.SetScissor(clip);
        _clipOn = true;
        _clip = *clip;
    }
}

// A clipped item can't share a draw, since the scissor holds for the whole call. Material and
// shader have to be non-null, which Collect has already checked.
bool Renderer::Batchable(const DrawItem& item) const {
    return Batching && !item.Clipped && item.Material->GetShader()->Instanced();
}

bool Renderer::SameDraw(const DrawItem& first, const DrawItem& next) {
    return next.Mesh == first.Mesh && !next.Clipped &&
           (next.Material == first.Material || next.Material->SameBatch(*first.Material));
}

// Prepare comes first because it sets _shader, possibly to a variant, and the uniform locations
// used here. An instanced shader reads its world matrix from vertex attributes, so a single item
// supplies it that way instead of by uniform.
void Renderer::Draw(const DrawItem& item, const Matrix4x4& viewProjection, const RectInt& cameraRect) {
    const DeviceHandle mesh = Prepare(item, viewProjection, cameraRect);
    if (mesh == 0) {
        return;
    }
    if (_shader->Instanced()) {
        SetInstanceInputs(item, *_shader);
    } else {
        _device.SetUniform(_modelViewProjection, viewProjection * item.World);
        _device.SetUniform(_objectToWorld, item.World);
    }
    _device.DrawMesh(mesh, item.Mesh->IndexCount());
    ++_stats.DrawCalls;
}

// Prepare runs for the first item alone, and its shader, material and state serve the whole run;
// what differs goes into one record per item. With a stride of 20 floats, three items fill 60, the
// second record starting at 20.
void Renderer::DrawBatch(std::size_t begin, std::size_t end, std::span<const DrawItem> items,
                         const Matrix4x4& viewProjection, const RectInt& cameraRect) {
    const DrawItem& first = items[_opaque[begin].Index];
    const DeviceHandle mesh = Prepare(first, viewProjection, cameraRect);
    if (mesh == 0) {
        return;
    }
    const Shader& shader = *_shader;
    const auto stride = static_cast<std::size_t>(shader.InstanceStride());
    _instanceData.resize((end - begin) * stride);
    float* record = _instanceData.data();
    for (std::size_t i = begin; i < end; ++i, record += stride) {
        WriteInstance(items[_opaque[i].Index], shader, record);
    }
    _device.DrawMeshInstanced(mesh, first.Mesh->IndexCount(), shader.InstanceLayout(),
                              static_cast<int>(stride), _instanceData);
    ++_stats.DrawCalls;
    ++_stats.InstancedDraws;
    _stats.Instances += static_cast<int>(end - begin);
}

// Offsets count floats, as ParseInstanceInput laid them out, and record needs room for
// InstanceStride() of them. A matrix input takes the item's world matrix whatever its name; the
// others take the material's value or else the shader's default.
void Renderer::WriteInstance(const DrawItem& item, const Shader& shader, float* record) {
    for (const ShaderProperty& property : shader.Properties()) {
        if (property.Role != ShaderPropertyRole::Instance) {
            continue;
        }
        float* out = record + property.InstanceOffset;
        if (property.Type == ShaderPropertyType::Matrix4) {
            const float* world = &item.World[0][0];
            std::copy(world, world + 16, out);
            continue;
        }
        const MaterialValue* set = item.Material->FindValue(property.Id);
        const Vector4 value = set != nullptr ? set->Value : property.Default;
        const int components = property.Type == ShaderPropertyType::Float4   ? 4
                               : property.Type == ShaderPropertyType::Float3 ? 3
                               : property.Type == ShaderPropertyType::Float2 ? 2
                                                                             : 1;
        for (int c = 0; c < components; ++c) {
            out[c] = value[c];
        }
    }
}

// Feeds one item to an instanced program using the same record a batch would hold. A matrix is
// four attributes in the layout, so it goes out in four calls. Components an attribute lacks stay
// at 0, 0, 0, 1, as OpenGL itself fills them.
void Renderer::SetInstanceInputs(const DrawItem& item, const Shader& shader) {
    _record.resize(static_cast<std::size_t>(shader.InstanceStride()));
    WriteInstance(item, shader, _record.data());
    for (const InstanceAttribute& attribute : shader.InstanceLayout()) {
        Vector4 value(0.0f, 0.0f, 0.0f, 1.0f);
        for (int c = 0; c < attribute.Components; ++c) {
            value[c] = _record[static_cast<std::size_t>(attribute.Offset + c)];
        }
        _device.SetVertexAttribute(attribute.Location, value);
    }
}

// The mesh is checked before any program is touched, so an item with nothing to draw costs no
// state change. The shader comes before the material because uniforms are set on the program in
// use, and a new program needs its material sent again.
DeviceHandle Renderer::Prepare(const DrawItem& item, const Matrix4x4& viewProjection, const RectInt& cameraRect) {
    const Material& material = *item.Material;
    // Binding and variants cache device state only.
    Shader& mutableShader = material.GetShader()->VariantFor(material);
    const Shader& shader = mutableShader;
    const DeviceHandle mesh = item.Mesh->TryUpload(_device);
    if (mesh == 0 || item.Mesh->IndexCount() == 0) {
        return 0;
    }
    if (&shader != _shader) {
        const Shader::Binding* binding = mutableShader.TryBind(_device);
        if (binding == nullptr) {
            return 0;
        }
        _device.UseProgram(binding->Program);
        _shader = &shader;
        _material = nullptr;
        _modelViewProjection = binding->ModelViewProjection;
        _objectToWorld = binding->ObjectToWorld;
        _device.SetUniform(binding->ViewProjection, viewProjection);
        ++_stats.ShaderChanges;
    }
    if (&material != _material) {
        ApplyMaterial(material, shader, mutableShader.TryBind(_device)->Locations);
        _material = &material;
        ++_stats.MaterialChanges;
    }
    const RenderState state = material.State();
    if (!_stateKnown || state != _state) {
        _device.SetRenderState(state);
        _state = state;
        _stateKnown = true;
    }
    if (item.Clipped) {
        // Cut down to the camera's rectangle so a clipped item can't draw outside its camera's
        // part of the target.
        const RectInt clip = RectInt::Intersect(item.Clip, cameraRect);
        if (clip.Empty()) {
            return 0;
        }
        SetClip(&clip);
    } else {
        SetClip(cameraRect == _target ? nullptr : &cameraRect);
    }
    return mesh;
}

// locations runs in step with the shader's properties, one entry each, as Bind fills it. A
// negative entry is a uniform the program doesn't use. The built-in matrices and per-instance
// inputs are passed over, as Prepare, Draw and DrawBatch supply them.
void Renderer::ApplyMaterial(const Material& material, const Shader& shader,
                             const std::vector<int>& locations) {
    const std::vector<ShaderProperty>& properties = shader.Properties();
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const ShaderProperty& property = properties[i];
        const int location = locations[i];
        if (location < 0) {
            continue;
        }
        switch (property.Role) {
            case ShaderPropertyRole::Value: {
                const MaterialValue* set = material.FindValue(property.Id);
                const Vector4 value = set != nullptr ? set->Value : property.Default;
                switch (property.Type) {
                    case ShaderPropertyType::Int:
                        _device.SetUniform(location, static_cast<int>(value.x));
                        break;
                    case ShaderPropertyType::Float:
                        _device.SetUniform(location, value.x);
                        break;
                    case ShaderPropertyType::Float2:
                        _device.SetUniform(location, Vector2(value));
                        break;
                    case ShaderPropertyType::Float3:
                        _device.SetUniform(location, Vector3(value));
                        break;
                    case ShaderPropertyType::Float4:
                        _device.SetUniform(location, value);
                        break;
                    case ShaderPropertyType::Matrix4:
                    case ShaderPropertyType::Texture:
                        break;
                }
                break;
            }
            case ShaderPropertyRole::Texture: {
                const MaterialTextureSlot* slot = material.FindTextureSlot(property.Id);
                DeviceHandle texture =
                    slot != nullptr && slot->Value != nullptr ? slot->Value->Upload(_device) : 0;
                _device.BindTexture(property.TextureUnit, texture != 0 ? texture : WhiteTexture());
                break;
            }
            case ShaderPropertyRole::ScaleOffset: {
                const MaterialTextureSlot* slot = material.FindTextureSlot(property.SlotId);
                _device.SetUniform(location, slot != nullptr ? Vector4(slot->Scale, slot->Offset)
                                                             : Vector4(1.0f, 1.0f, 0.0f, 0.0f));
                break;
            }
            case ShaderPropertyRole::ModelViewProjection:
            case ShaderPropertyRole::ObjectToWorld:
            case ShaderPropertyRole::ViewProjection:
            case ShaderPropertyRole::Instance:
                break;
        }
    }
}

}  // namespace tessera::engine
