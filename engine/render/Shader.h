#pragma once
// A GLSL ES 3.00 program from a .vert/.frag pair under resources ("Shaders/Unlit"). The uniforms
// the sources declare are the shader's properties, read from the sources themselves:
//   uniform vec4 _Color;             // default 1 1 1 1
//   uniform sampler2D _MainTex;      // a texture slot; unset slots get a white texel
//   uniform vec4 _MainTex_ScaleOffset;  // that slot's scale (xy) and offset (zw)
//   uniform mat4 _MVP;               // set per draw: projection * view * object-to-world
//   uniform mat4 _ObjectToWorld;     // set per draw
// A "// default ..." comment gives the value a material that does not set the property draws
// with; without one it is zero. Property names are interned once as ids (PropertyToId) so that
// hot code never hashes strings.
// A costly path that only some materials need is a variant, switched on by a property:
//   // variant BLUR when _blurSizeXY > 0
// compiles a second program with "#define BLUR" for the materials whose _blurSizeXY is above
// zero, so the others never pay for it (a uniform branch does not spare a software renderer).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/IRenderDevice.h"

namespace tessera::engine {

enum class ShaderPropertyType { Int, Float, Float2, Float3, Float4, Matrix4, Texture };

enum class ShaderPropertyRole {
    Value,        // a material's float, vector or colour
    Texture,      // a material's texture slot
    ScaleOffset,  // the scale and offset of the slot named by SlotId
    ModelViewProjection,
    ObjectToWorld,
};

struct ShaderProperty {
    int Id = -1;
    std::string Name;
    ShaderPropertyType Type = ShaderPropertyType::Float;
    ShaderPropertyRole Role = ShaderPropertyRole::Value;
    Vector4 Default{0.0f};
    int SlotId = -1;       // ScaleOffset: the texture slot it belongs to
    int TextureUnit = -1;  // Texture: the unit it samples
};

class Material;

// A keyword defined in a shader's variant for the materials whose property is above zero.
struct ShaderVariantSwitch {
    std::string Keyword;
    int PropertyId = -1;
};

class Shader {
public:
    // Sources with the files they came from (named in compile errors).
    Shader(std::string name, std::string vertexSource, std::string fragmentSource,
           std::string vertexFile = {}, std::string fragmentFile = {});
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // "Shaders/Unlit" -> resources Shaders/Unlit.vert and .frag; AssetNotFoundError naming the
    // missing file.
    // The resource cache's way of loading it: nothing when the file does not exist.
    static std::unique_ptr<Shader> LoadResource(std::string_view path);
    static std::unique_ptr<Shader> Load(std::string_view path);

    // The id of a property name, the same for the whole run; and back.
    static int PropertyToId(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& Name() const { return _source.Name; }
    const ProgramSource& Source() const { return _source; }
    std::uint32_t Id() const { return _id; }
    const std::vector<ShaderProperty>& Properties() const { return _properties; }
    const ShaderProperty* FindProperty(int id) const;
    const std::vector<ShaderVariantSwitch>& VariantSwitches() const { return _switches; }
    // The program to draw this material with: this shader, or the variant its properties switch
    // on (made on first use).
    Shader& VariantFor(const Material& material);

    // The program on a device with the location of each property (parallel to Properties(), -1
    // where the compiler dropped it). Compiles on first use; a compile or link error is an Error
    // naming the file, and is remembered so that a broken shader is reported once.
    struct Binding {
        DeviceHandle Program = 0;
        std::vector<int> Locations;
        int ModelViewProjection = -1;
        int ObjectToWorld = -1;
    };
    const Binding& Bind(IRenderDevice& device);
    // The same, but a failure is logged (once) and gives null; the renderer draws nothing with it.
    const Binding* TryBind(IRenderDevice& device);
    // The compile error of the last attempt, if any.
    const std::string& Failure() const { return _failure; }

private:
    void ParseProperties();
    void ParseVariantSwitch(const std::string& line);
    void ReleaseDevice();
    float PropertyValue(const Material& material, int id) const;
    std::unique_ptr<Shader> MakeVariant(std::uint32_t mask) const;

    ProgramSource _source;
    std::vector<ShaderProperty> _properties;
    Binding _binding;
    std::uint64_t _deviceSerial = 0;
    std::string _failure;
    std::uint32_t _id;
    std::vector<ShaderVariantSwitch> _switches;
    // By the mask of switches on (bit i: _switches[i]).
    std::vector<std::pair<std::uint32_t, std::unique_ptr<Shader>>> _variants;
};

}  // namespace tessera::engine
