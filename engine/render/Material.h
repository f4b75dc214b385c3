#pragma once
// A shader with values for its properties, set and read by name (or by the id of the name):
// floats, vectors, colours and texture slots. Each texture slot has its own scale and offset
// (the shader reads them as <slot>_ScaleOffset), so "_MainTex" can be cropped apart from other
// slots; plain vector properties such as "_Tiling" and "_Offset" are separate values. Copying a
// material makes an independent instance with its own id: a renderer's own material that can
// change without touching the objects that share the original.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/IRenderDevice.h"
#include "engine/runtime/Vector.h"

namespace tessera::engine {

class Shader;
class Texture;

struct MaterialValue {
    int Id;
    Vector4 Value;  // a float is x; a colour is r, g, b, a
};

struct MaterialTextureSlot {
    int Id;
    Texture* Value = nullptr;
    Vector2 Scale{1.0f};
    Vector2 Offset{0.0f};
};

class Material {
public:
    explicit Material(Shader* shader = nullptr);
    Material(const Material& other);
    Material& operator=(const Material& other);
    ~Material();

    // Materials alive now, for leak checks of long runs (the soak).
    static int LiveCount();

    std::string Name;
    // Drawn after the opaque items, back to front, with alpha blending and no depth writes.
    bool Blended = false;
    bool DepthTest = true;
    bool DepthWrite = true;
    // Items of a lower queue draw first within their pass (opaque or blended).
    int RenderQueue = 0;

    Shader* GetShader() const { return _shader; }
    void SetShader(Shader* shader);
    std::uint32_t Id() const { return _id; }
    RenderState State() const { return {Blended, DepthTest, Blended ? false : DepthWrite}; }

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetVector(int id, const Vector4& value);
    void SetColor(std::string_view name, const Color& value);
    void SetColor(int id, const Color& value);
    void SetTexture(std::string_view name, Texture* texture);
    void SetTexture(int id, Texture* texture);
    void SetTextureScale(std::string_view name, Vector2 scale);
    void SetTextureScale(int id, Vector2 scale);
    void SetTextureOffset(std::string_view name, Vector2 offset);
    void SetTextureOffset(int id, Vector2 offset);

    // Unset values read as the shader's default (zero if the shader has no such property).
    float GetFloat(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    Vector4 GetVector(int id) const;
    Color GetColor(std::string_view name) const;
    Texture* GetTexture(std::string_view name) const;
    Vector2 GetTextureScale(std::string_view name) const;
    Vector2 GetTextureOffset(std::string_view name) const;
    // Whether the material's shader declares the property.
    bool HasProperty(std::string_view name) const;

    // "_Color" and "_MainTex", the names most shaders use.
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    // The values as set, for the renderer.
    const MaterialValue* FindValue(int id) const;
    const MaterialTextureSlot* FindTextureSlot(int id) const;
    const std::vector<MaterialTextureSlot>& TextureSlots() const { return _textures; }
    // The first texture set (the one draws are grouped by), or null.
    const Texture* FirstTexture() const;
    // Whether objects drawn with this material and with other can share one instanced draw: the
    // same shader, state and textures, and the same values but for the shader's per-instance
    // properties (each object's own cell or turn, say).
    bool SameBatch(const Material& other) const;
    // Equal for materials whose values but for per-instance ones are the same (textures, their
    // scales and offsets, values as drawn): worked out once after each change.
    std::uint32_t BatchId() const;

private:
    MaterialValue& ValueFor(int id);
    MaterialTextureSlot& SlotFor(int id);
    static std::uint32_t NextId();

    Shader* _shader = nullptr;
    // Counts changes, so that the batch id is worked out again only after one.
    std::uint32_t _version = 1;
    mutable std::uint32_t _batchVersion = 0;
    mutable std::uint32_t _batchId = 0;
    std::vector<MaterialValue> _values;
    std::vector<MaterialTextureSlot> _textures;
    std::uint32_t _id;
};

}  // namespace tessera::engine
