#include "engine/render/Material.h"

#include <atomic>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace tessera::engine {

std::uint32_t Material::NextId() {
    static std::uint32_t next = 1;
    return next++;
}

namespace {
std::atomic<int> g_liveMaterials{0};
}  // namespace

int Material::LiveCount() {
    return g_liveMaterials.load();
}

Material::~Material() {
    --g_liveMaterials;
}

Material::Material(Shader* shader) : _shader(shader), _id(NextId()) {
    ++g_liveMaterials;
}

Material::Material(const Material& other)
    : Name(other.Name),
      Blended(other.Blended),
      DepthTest(other.DepthTest),
      DepthWrite(other.DepthWrite),
      RenderQueue(other.RenderQueue),
      _shader(other._shader),
      _values(other._values),
      _textures(other._textures),
      _id(NextId()) {
    ++g_liveMaterials;
}

Material& Material::operator=(const Material& other) {
    if (this != &other) {
        Name = other.Name;
        Blended = other.Blended;
        DepthTest = other.DepthTest;
        DepthWrite = other.DepthWrite;
        RenderQueue = other.RenderQueue;
        _shader = other._shader;
        _values = other._values;
        _textures = other._textures;
    }
    return *this;
}

void Material::SetShader(Shader* shader) {
    _shader = shader;
}

MaterialValue& Material::ValueFor(int id) {
    for (MaterialValue& value : _values) {
        if (value.Id == id) {
            return value;
        }
    }
    return _values.emplace_back(MaterialValue{id, Vector4(0.0f)});
}

MaterialTextureSlot& Material::SlotFor(int id) {
    for (MaterialTextureSlot& slot : _textures) {
        if (slot.Id == id) {
            return slot;
        }
    }
    return _textures.emplace_back(MaterialTextureSlot{id});
}

const MaterialValue* Material::FindValue(int id) const {
    for (const MaterialValue& value : _values) {
        if (value.Id == id) {
            return &value;
        }
    }
    return nullptr;
}

const MaterialTextureSlot* Material::FindTextureSlot(int id) const {
    for (const MaterialTextureSlot& slot : _textures) {
        if (slot.Id == id) {
            return &slot;
        }
    }
    return nullptr;
}

const Texture* Material::FirstTexture() const {
    for (const MaterialTextureSlot& slot : _textures) {
        if (slot.Value != nullptr) {
            return slot.Value;
        }
    }
    return nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToId(name), value);
}
void Material::SetFloat(int id, float value) {
    ValueFor(id).Value = Vector4(value, 0.0f, 0.0f, 0.0f);
}
void Material::SetVector(std::string_view name, const Vector4& value) {
    SetVector(Shader::PropertyToId(name), value);
}
void Material::SetVector(int id, const Vector4& value) {
    ValueFor(id).Value = value;
}
void Material::SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToId(name), value);
}
void Material::SetColor(int id, const Color& value) {
    ValueFor(id).Value = value;
}
void Material::SetTexture(std::string_view name, Texture* texture) {
    SetTexture(Shader::PropertyToId(name), texture);
}
void Material::SetTexture(int id, Texture* texture) {
    SlotFor(id).Value = texture;
}
void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    SetTextureScale(Shader::PropertyToId(name), scale);
}
void Material::SetTextureScale(int id, Vector2 scale) {
    SlotFor(id).Scale = scale;
}
void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    SetTextureOffset(Shader::PropertyToId(name), offset);
}
void Material::SetTextureOffset(int id, Vector2 offset) {
    SlotFor(id).Offset = offset;
}

Vector4 Material::GetVector(int id) const {
    if (const MaterialValue* value = FindValue(id)) {
        return value->Value;
    }
    if (_shader != nullptr) {
        if (const ShaderProperty* property = _shader->FindProperty(id)) {
            return property->Default;
        }
    }
    return Vector4(0.0f);
}

float Material::GetFloat(std::string_view name) const {
    return GetVector(Shader::PropertyToId(name)).x;
}
Vector4 Material::GetVector(std::string_view name) const {
    return GetVector(Shader::PropertyToId(name));
}
Color Material::GetColor(std::string_view name) const {
    return GetVector(Shader::PropertyToId(name));
}

Texture* Material::GetTexture(std::string_view name) const {
    const MaterialTextureSlot* slot = FindTextureSlot(Shader::PropertyToId(name));
    return slot == nullptr ? nullptr : slot->Value;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const MaterialTextureSlot* slot = FindTextureSlot(Shader::PropertyToId(name));
    return slot == nullptr ? Vector2(1.0f) : slot->Scale;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const MaterialTextureSlot* slot = FindTextureSlot(Shader::PropertyToId(name));
    return slot == nullptr ? Vector2(0.0f) : slot->Offset;
}

bool Material::HasProperty(std::string_view name) const {
    return _shader != nullptr && _shader->FindProperty(Shader::PropertyToId(name)) != nullptr;
}

}  // namespace tessera::engine
