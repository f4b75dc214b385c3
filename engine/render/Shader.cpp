/*
 * Builds shaders from GLSL text and keeps their device programs. The constructor scans the source
 * line by line for uniforms, per-instance inputs and variant switches, and the resulting property
 * list drives both material upload and instance records. VariantFor picks or makes a copy with
 * keywords defined to suit a material, and each copy is a full Shader with its own id and program.
 * Programs are compiled on the first Bind or TryBind for a device and kept until the shader meets
 * another device or is destroyed.
 */
#include "engine/render/Shader.h"

#include <sstream>
#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"

namespace tessera::engine {

namespace {

// Both directions of one table: a name's id is its index in Names, so the two have to grow
// together and entries can't be removed.
struct PropertyNames {
    std::unordered_map<std::string, int> Ids;
    std::vector<std::string> Names;
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

// Variants draw from this counter too, as they run the same constructor.
std::uint32_t g_nextShaderId = 1;
constexpr std::string_view ScaleOffsetSuffix = "_ScaleOffset";

// Leaves type untouched when it returns false, as for bool or samplerCube; callers then skip the
// line or throw.
bool TypeFromGlsl(const std::string& word, ShaderPropertyType& type) {
    static const std::pair<const char*, ShaderPropertyType> types[] = {
        {"int", ShaderPropertyType::Int},          {"float", ShaderPropertyType::Float},
        {"vec2", ShaderPropertyType::Float2},      {"vec3", ShaderPropertyType::Float3},
        {"vec4", ShaderPropertyType::Float4},      {"mat4", ShaderPropertyType::Matrix4},
        {"sampler2D", ShaderPropertyType::Texture}};
    for (const auto& [name, value] : types) {
        if (word == name) {
            type = value;
            return true;
        }
    }
    return false;
}

// The two failures differ on purpose: LoadResource turns a missing file into null, while a file
// that is there but can't be read is still reported. file is set before reading so that the
// message can name it.
std::string ReadStage(std::string_view path, const char* extension, std::string& file) {
    const auto found = Resources::Find(path, {extension});
    if (!found) {
        throw AssetNotFoundError("Shader not found: " + std::string(path) + extension);
    }
    file = found->string();
    auto text = ReadFile(*found);
    if (!text) {
        throw Error("Can't read shader " + file);
    }
    return *text;
}

}  // namespace

// Ids are shared by all shaders, so a material can look up a value by id whichever shader declares
// it. The first name asked for gets 0, the next new one 1.
int Shader::PropertyToId(std::string_view name) {
    PropertyNames& names = Names();
    const std::string key(name);
    if (auto found = names.Ids.find(key); found != names.Ids.end()) {
        return found->second;
    }
    const int id = static_cast<int>(names.Names.size());
    names.Names.push_back(key);
    names.Ids.emplace(key, id);
    return id;
}

// An unknown id gives an empty string. The reference holds only until a new name is added, since
// that may move the stored strings.
const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    const PropertyNames& names = Names();
    return id >= 0 && static_cast<std::size_t>(id) < names.Names.size()
               ? names.Names[static_cast<std::size_t>(id)]
               : none;
}

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, std::string vertexFile,
               std::string fragmentFile)
    : _id(g_nextShaderId++) {
    _source.Name = std::move(name);
    // The name has to be in place by now, because the fallback file names are built from it.
    // Likewise both sources have to be set before ParseProperties reads them.
    _source.VertexFile = vertexFile.empty() ? _source.Name + ".vert" : std::move(vertexFile);
    _source.FragmentFile = fragmentFile.empty() ? _source.Name + ".frag" : std::move(fragmentFile);
    _source.VertexSource = std::move(vertexSource);
    _source.FragmentSource = std::move(fragmentSource);
    ParseProperties();
}

Shader::~Shader() {
    ReleaseDevice();
}

std::unique_ptr<Shader> Shader::Load(std::string_view path) {
    std::string vertexFile;
    std::string fragmentFile;
    std::string vertex = ReadStage(path, ".vert", vertexFile);
    std::string fragment = ReadStage(path, ".frag", fragmentFile);
    return std::make_unique<Shader>(std::string(path), std::move(vertex), std::move(fragment), vertexFile,
                                    fragmentFile);
}

// A line that doesn't begin with the words "//" and "variant" is ignored, but once it does, a
// mistake in the rest throws, so a misspelt switch can't pass as a plain comment.
void Shader::ParseVariantSwitch(const std::string& line) {
    // "// variant KEYWORD when _property > 0"
    std::istringstream words(line);
    std::string slashes, variant, keyword, when, property, above, zero;
    if (!(words >> slashes >> variant) || slashes != "//" || variant != "variant") {
        return;
    }
    if (!(words >> keyword >> when >> property >> above >> zero) || when != "when" || above != ">" ||
        zero != "0") {
        throw Error(_source.Name + ": a variant line reads \"// variant KEYWORD when _property > 0\", not \"" +
                    line + "\"");
    }
    // Eight switches already allow 255 variants besides the plain shader.
    constexpr std::size_t MaxSwitches = 8;
    if (_switches.size() == MaxSwitches) {
        throw Error(_source.Name + ": more than " + std::to_string(MaxSwitches) + " variant switches");
    }
    _switches.push_back({keyword, PropertyToId(property)});
}

namespace {

int Components(ShaderPropertyType type) {
    switch (type) {
        case ShaderPropertyType::Int:
        case ShaderPropertyType::Float:
            return 1;
        case ShaderPropertyType::Float2:
            return 2;
        case ShaderPropertyType::Float3:
            return 3;
        case ShaderPropertyType::Float4:
            return 4;
        case ShaderPropertyType::Matrix4:
            return 16;
        case ShaderPropertyType::Texture:
            break;
    }
    return 0;
}

}  // namespace

// Punctuation is blanked out so the declaration reads as plain words: "layout(location = 9) in
// vec4 _Tint;" yields layout, location, 9, in, vec4, _Tint. Any line carrying the marker has to
// fit this form or it throws.
void Shader::ParseInstanceInput(const std::string& line) {
    // "layout(location = N) in TYPE NAME;  // per instance[, default x y z w]"
    const std::size_t marker = line.find("// per instance");
    if (marker == std::string::npos) {
        return;
    }
    std::string code = line.substr(0, marker);
    for (char& c : code) {
        if (c == '(' || c == ')' || c == '=' || c == ';') {
            c = ' ';
        }
    }
    std::istringstream words(code);
    std::string layout, locationWord, in, type, name;
    int location = -1;
    ShaderProperty property;
    if (!(words >> layout >> locationWord >> location >> in >> type >> name) || layout != "layout" ||
        locationWord != "location" || in != "in" || !TypeFromGlsl(type, property.Type) ||
        property.Type == ShaderPropertyType::Texture || location < FirstInstanceLocation) {
        throw Error(_source.Name + ": a per-instance input reads \"layout(location = N) in TYPE _Name;  // per "
                    "instance\" with N from " + std::to_string(FirstInstanceLocation) + ", not \"" + line + "\"");
    }
    property.Name = name;
    property.Id = PropertyToId(name);
    property.Role = ShaderPropertyRole::Instance;
    property.Location = location;
    property.InstanceOffset = _instanceStride;
    if (const auto comment = line.find("default", marker); comment != std::string::npos) {
        std::istringstream values(line.substr(comment + 7));
        for (int i = 0; i < 4 && (values >> property.Default[i]); ++i) {
        }
    }
    const int components = Components(property.Type);
    // A mat4 takes four locations in a row, one per column, four floats apart. If a mat4 comes
    // first and a vec4 second, the columns sit at offsets 0, 4, 8 and 12, the vec4 at 16, and the
    // stride ends at 20 floats.
    if (property.Type == ShaderPropertyType::Matrix4) {
        for (int column = 0; column < 4; ++column) {
            _instanceLayout.push_back({location + column, 4, _instanceStride + 4 * column});
        }
    } else {
        _instanceLayout.push_back({location, components, _instanceStride});
    }
    _instanceStride += components;
    // Only a mat4 input of this name makes the shader instanced, which is what lets the Renderer
    // batch it and drop the world matrix uniforms.
    if (name == "_ObjectToWorld" && property.Type == ShaderPropertyType::Matrix4) {
        _instanced = true;
    }
    _properties.push_back(std::move(property));
}

bool Shader::IsPerInstance(int id) const {
    const ShaderProperty* property = FindProperty(id);
    return property != nullptr && property->Role == ShaderPropertyRole::Instance;
}

// Declarations are matched word by word, one per line: "uniform mediump vec4 _Color; // default 1
// 1 1 1" gives a Float4 named _Color with that default. Lines that don't start with uniform, types
// TypeFromGlsl doesn't know, and arrays are left out of the list.
void Shader::ParseProperties() {
    int nextUnit = 0;
    for (const std::string* source : {&_source.VertexSource, &_source.FragmentSource}) {
        std::istringstream lines(*source);
        std::string line;
        while (std::getline(lines, line)) {
            ParseVariantSwitch(line);
            if (source == &_source.VertexSource) {
                ParseInstanceInput(line);
            }
            std::istringstream words(line);
            std::string word;
            if (!(words >> word) || word != "uniform" || !(words >> word)) {
                continue;
            }
            if (word == "lowp" || word == "mediump" || word == "highp") {
                words >> word;
            }
            ShaderProperty property;
            std::string name;
            if (!TypeFromGlsl(word, property.Type) || !(words >> name)) {
                continue;
            }
            while (!name.empty() && (name.back() == ';' || name.back() == ' ')) {
                name.pop_back();
            }
            if (name.empty() || name.find('[') != std::string::npos) {
                continue;
            }
            property.Name = name;
            property.Id = PropertyToId(name);
            // The first declaration wins, so a default given only in the fragment stage is ignored
            // if the vertex stage has the name. Skipping here also keeps a shared sampler from
            // taking two texture units.
            if (FindProperty(property.Id) != nullptr) {
                continue;  // declared in both stages
            }
            if (const auto comment = line.find("// default"); comment != std::string::npos) {
                std::istringstream values(line.substr(comment + 10));
                for (int i = 0; i < 4 && (values >> property.Default[i]); ++i) {
                }
            }
            if (property.Type == ShaderPropertyType::Texture) {
                property.Role = ShaderPropertyRole::Texture;
                property.TextureUnit = nextUnit++;
            } else if (name == "_MVP") {
                property.Role = ShaderPropertyRole::ModelViewProjection;
            } else if (name == "_ObjectToWorld") {
                property.Role = ShaderPropertyRole::ObjectToWorld;
            } else if (name == "_ViewProjection") {
                property.Role = ShaderPropertyRole::ViewProjection;
            } else if (name.size() > ScaleOffsetSuffix.size() && name.ends_with(ScaleOffsetSuffix)) {
                property.Role = ShaderPropertyRole::ScaleOffset;
                // "_MainTex_ScaleOffset" gets the id of "_MainTex", by which ApplyMaterial finds
                // the texture slot holding the scale and offset.
                property.SlotId = PropertyToId(name.substr(0, name.size() - ScaleOffsetSuffix.size()));
            }
            _properties.push_back(std::move(property));
        }
    }
}

const ShaderProperty* Shader::FindProperty(int id) const {
    for (const ShaderProperty& property : _properties) {
        if (property.Id == id) {
            return &property;
        }
    }
    return nullptr;
}

// The material's value comes first, then the shader's default, then 0, so a switch on a property
// that neither knows stays off.
float Shader::PropertyValue(const Material& material, int id) const {
    if (const MaterialValue* value = material.FindValue(id)) {
        return value->Value.x;
    }
    const ShaderProperty* property = FindProperty(id);
    return property != nullptr ? property->Default.x : 0.0f;
}

// Bit i of the mask is set when switch i is on: with two switches and only the second property
// above 0, the mask is 2. Mask 0 is this shader itself. Variants are held by pointer, so a
// returned reference stays good when more are added.
Shader& Shader::VariantFor(const Material& material) {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < _switches.size(); ++i) {
        if (PropertyValue(material, _switches[i].PropertyId) > 0.0f) {
            mask |= 1u << i;
        }
    }
    if (mask == 0) {
        return *this;
    }
    for (auto& [variantMask, variant] : _variants) {
        if (variantMask == mask) {
            return *variant;
        }
    }
    return *_variants.emplace_back(mask, MakeVariant(mask)).second;
}

namespace {
// The keywords' defines go right after the "#version" line, which GLSL wants first.
std::string WithDefines(const std::string& source, const std::string& defines) {
    // Without a finished "#version" line the defines go at the very front. Either way, later
    // source lines move down by one per define, which shows in the line numbers of compile errors.
    const std::size_t version = source.find("#version");
    const std::size_t lineEnd = version == std::string::npos ? std::string::npos : source.find('\n', version);
    if (lineEnd == std::string::npos) {
        return defines + source;
    }
    return source.substr(0, lineEnd + 1) + defines + source.substr(lineEnd + 1);
}
}  // namespace

std::unique_ptr<Shader> Shader::MakeVariant(std::uint32_t mask) const {
    std::string defines;
    std::string name = _source.Name;
    for (std::size_t i = 0; i < _switches.size(); ++i) {
        if ((mask & (1u << i)) != 0) {
            defines += "#define " + _switches[i].Keyword + " 1\n";
            name += "+" + _switches[i].Keyword;
        }
    }
    // The constructor parses the text again, so the variant gets its own property list, and it
    // finds the switch lines again too, hence the clearing below. The base shader's file names are
    // passed on, while the name gains the keywords, as in "Sprite+GLOW".
    auto variant = std::make_unique<Shader>(name, WithDefines(_source.VertexSource, defines),
                                            WithDefines(_source.FragmentSource, defines), _source.VertexFile,
                                            _source.FragmentFile);
    // A variant has no variants of its own: its keywords are already defined.
    variant->_switches.clear();
    return variant;
}

// The device is looked up by serial rather than kept as a pointer, so a shader may outlive it; the
// program is then simply forgotten.
void Shader::ReleaseDevice() {
    if (_binding.Program != 0) {
        if (IRenderDevice* device = IRenderDevice::FromSerial(_deviceSerial)) {
            device->DestroyProgram(_binding.Program);
        }
    }
    _binding = {};
    _deviceSerial = 0;
}

const Shader::Binding& Shader::Bind(IRenderDevice& device) {
    if (_deviceSerial == device.Serial()) {
        if (_binding.Program == 0) {
            throw Error(_failure);
        }
        return _binding;
    }
    ReleaseDevice();
    // Recorded before compiling so that a failure is remembered: asked again for the same device,
    // Bind throws the stored message instead of compiling again. ReleaseDevice has to run first,
    // as it needs the old serial.
    _deviceSerial = device.Serial();
    try {
        _binding.Program = device.CreateProgram(_source);
    } catch (const Error& error) {
        _failure = error.what();
        throw;
    }
    _failure.clear();
    // The sampler units set below go to the program in use. They stay with the program, so once is
    // enough.
    device.UseProgram(_binding.Program);
    for (const ShaderProperty& property : _properties) {
        if (property.Role == ShaderPropertyRole::Instance) {
            // Pushed even though it is no uniform location, because ApplyMaterial indexes
            // Locations by property; leaving it out would shift every later entry.
            _binding.Locations.push_back(property.Location);
            continue;
        }
        const int location = device.UniformLocation(_binding.Program, property.Name);
        _binding.Locations.push_back(location);
        if (property.Role == ShaderPropertyRole::Texture) {
            device.SetUniform(location, property.TextureUnit);
        } else if (property.Role == ShaderPropertyRole::ModelViewProjection) {
            _binding.ModelViewProjection = location;
        } else if (property.Role == ShaderPropertyRole::ObjectToWorld) {
            _binding.ObjectToWorld = location;
        } else if (property.Role == ShaderPropertyRole::ViewProjection) {
            _binding.ViewProjection = location;
        }
    }
    return _binding;
}

}  // namespace tessera::engine

namespace tessera::engine {

// For drawing, where one broken shader shouldn't stop the frame. A failure is logged on the first
// try for a device; after that the remembered serial with no program gives null without another
// message.
const Shader::Binding* Shader::TryBind(IRenderDevice& device) {
    if (_deviceSerial == device.Serial()) {
        return _binding.Program == 0 ? nullptr : &_binding;
    }
    try {
        return &Bind(device);
    } catch (const Error& error) {
        Log::Error(error.what());
        return nullptr;
    }
}

// Only a missing file gives null; a file that can't be read or a malformed declaration still
// throws.
std::unique_ptr<Shader> Shader::LoadResource(std::string_view path) {
    try {
        return Load(path);
    } catch (const AssetNotFoundError&) {
        return nullptr;
    }
}

}  // namespace tessera::engine
