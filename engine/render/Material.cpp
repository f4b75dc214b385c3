/*
 * Keeps a shader pointer with lists of values and texture slots keyed by property id, and gives
 * materials that draw alike a common batch id. The setters turn a name into an id, then reach the
 * entry through ValueFor or SlotFor, which add it when missing and count a change in _version. The
 * getters look entries up without adding them and fall back to defaults. BatchId builds its
 * signature again only when _version has moved on. The id counter and the batch table are statics
 * without a lock, so materials must be made and batched on one thread.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <unordered_map>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace tessera::engine {

// Ids count up from 1 and are not handed out again when a material dies.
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

// Written out by hand because the copy needs its own id and must raise the live count that its
// destructor will lower. The shader and texture pointers are shared with the original, not cloned.
// The version fields keep their defaults of 1 and 0, which differ, so the first BatchId call works
// the id out.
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

// The target keeps its own _id: it is still the same material, now with other contents. The live
// count stays as it is, since no material is made.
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
        // Without this a batch id worked out before the assignment would still count as current.
        ++_version;
    }
    return *this;
}

void Material::SetShader(Shader* shader) {
    _shader = shader;
    ++_version;
}

// The reference points into _values, so it holds only until the next entry is added, which may
// move the vector's storage. The setters write through it at once and let it go.
MaterialValue& Material::ValueFor(int id) {
    ++_version;  // the caller is about to change it
    for (MaterialValue& value : _values) {
        if (value.Id == id) {
            return value;
        }
    }
    // A new entry starts at zero, not at the shader's default, so a caller has to write the value
    // it wants.
    return _values.emplace_back(MaterialValue{id, Vector4(0.0f)});
}

// Setting only a scale or offset also makes a slot, with a null texture. Readers of _textures must
// therefore expect slots without one.
MaterialTextureSlot& Material::SlotFor(int id) {
    ++_version;
    for (MaterialTextureSlot& slot : _textures) {
        if (slot.Id == id) {
            return slot;
        }
    }
    return _textures.emplace_back(MaterialTextureSlot{id});
}

// A linear search over the entries. The pointer has the same short life as the reference from
// ValueFor.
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

namespace {

void Append(std::string& key, const void* data, std::size_t size) {
    key.append(static_cast<const char*>(data), size);
}

// What a material draws with, but for its shader's per-instance values, as bytes: the textures
// set (a slot left as it starts out is no slot) and the values that differ from the shader's
// defaults, each in id order.
std::string BatchSignature(const Shader* shader, std::vector<MaterialValue> values,
                           std::vector<MaterialTextureSlot> slots) {
    std::string key;
    // The pointer itself goes in, so two shader objects with the same source still give different
    // keys.
    Append(key, &shader, sizeof shader);
    // Entries sit in the order they were first set. Sorting these by-value copies makes the key
    // independent of that order and leaves the material's own lists, which FirstTexture reads in
    // order, untouched.
    std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    for (const MaterialTextureSlot& slot : slots) {
        if (slot.Value == nullptr && slot.Scale == Vector2(1.0f) && slot.Offset == Vector2(0.0f)) {
            continue;
        }
        // The tags 't' and 'v' keep a texture entry from being read as a value entry. Every entry
        // after a tag has a fixed size, so no separators are needed.
        key.push_back('t');
        Append(key, &slot.Id, sizeof slot.Id);
        Append(key, &slot.Value, sizeof slot.Value);
        Append(key, &slot.Scale, sizeof slot.Scale);
        Append(key, &slot.Offset, sizeof slot.Offset);
    }
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    for (const MaterialValue& value : values) {
        const ShaderProperty* property = shader != nullptr ? shader->FindProperty(value.Id) : nullptr;
        // A value set to exactly the shader's default draws like one never set, so both give the
        // same key. Instance values may differ within a batch and are left out. A value the shader
        // doesn't declare, or any value when there is no shader, stays in the key.
        if (property != nullptr && (property->Role == ShaderPropertyRole::Instance || property->Default == value.Value)) {
            continue;
        }
        key.push_back('v');
        Append(key, &value.Id, sizeof value.Id);
        Append(key, &value.Value, sizeof value.Value);
    }
    return key;
}

}  // namespace

// Equal signatures share one entry in the table, so comparing two ids stands in for comparing all
// values and textures. The first signature gets 1, the next new one 2. Entries stay for the life
// of the program, which keeps a cached id valid.
std::uint32_t Material::BatchId() const {
    if (_batchVersion != _version) {
        static std::unordered_map<std::string, std::uint32_t> ids;
        const auto [at, added] =
            ids.try_emplace(BatchSignature(_shader, _values, _textures), static_cast<std::uint32_t>(ids.size() + 1));
        _batchId = at->second;
        _batchVersion = _version;
    }
    return _batchId;
}

// State and RenderQueue are compared here because they are public fields whose changes don't touch
// _version, so the batch id can't reflect them. BatchId comes last, as it may have to build a
// signature. A material without a shader batches with nothing, not even itself.
bool Material::SameBatch(const Material& other) const {
    return _shader == other._shader && _shader != nullptr && State() == other.State() &&
           RenderQueue == other.RenderQueue && BatchId() == other.BatchId();
}

// First means the earliest slot made that holds a texture, not the lowest id.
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
// Clears y, z and w too, so setting a float on an id that held a vector leaves only x.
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

// The material's own value wins, then the shader's default, then zero. The float and colour
// getters come through here as well, so they follow the same order.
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

// A missing slot reads as scale 1 here and offset 0 below, the values a fresh slot starts with.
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
