/*
 * Checks how Shader reads its GLSL source: uniforms, per-instance inputs, and the comments that
 * carry defaults and variant switches all become data that materials and the renderer look up by
 * property id. Most tests build a Shader from short strings and inspect the parsed result; a few
 * load project shaders, which needs the resource files within reach. Programs are made on Bind, so
 * the tests of binding and variant names add a NullRenderDevice. Bad sources must throw from the
 * constructor with the shader's name in the message.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Errors.h"

using namespace tessera::engine;

// Properties are listed in order of declaration, vertex source first. Precision words such as
// highp are skipped, and the role does not follow from the type: _MainTex_ScaleOffset and _Tiling
// are both vec4, yet one is a ScaleOffset and the other a plain Value.
TEST(ShaderTest, UniformsBecomePropertiesWithRolesDefaultsAndTextureUnits) {
    Shader shader("Test/Props",
                  "uniform mat4 _MVP;\n"
                  "uniform highp mat4 _ObjectToWorld;\n"
                  "uniform vec4 _MainTex_ScaleOffset;\n",
                  "uniform sampler2D _MainTex;\n"
                  "uniform sampler2D _Mask;\n"
                  "uniform mediump vec4 _Color;  // default 1 0.5 0.25 1\n"
                  "uniform float _Angle; // default 2\n"
                  "uniform vec4 _Tiling;\n"
                  "uniform mat4 _MVP;\n");
    struct Expected {
        const char* Name;
        ShaderPropertyType Type;
        ShaderPropertyRole Role;
        Vector4 Default;
    };
    const Expected expected[] = {
        {"_MVP", ShaderPropertyType::Matrix4, ShaderPropertyRole::ModelViewProjection, {}},
        {"_ObjectToWorld", ShaderPropertyType::Matrix4, ShaderPropertyRole::ObjectToWorld, {}},
        {"_MainTex_ScaleOffset", ShaderPropertyType::Float4, ShaderPropertyRole::ScaleOffset, {}},
        {"_MainTex", ShaderPropertyType::Texture, ShaderPropertyRole::Texture, {}},
        {"_Mask", ShaderPropertyType::Texture, ShaderPropertyRole::Texture, {}},
        {"_Color", ShaderPropertyType::Float4, ShaderPropertyRole::Value, {1, 0.5f, 0.25f, 1}},
        {"_Angle", ShaderPropertyType::Float, ShaderPropertyRole::Value, {2, 0, 0, 0}},
        {"_Tiling", ShaderPropertyType::Float4, ShaderPropertyRole::Value, {}},
    };
    // Nine declarations give eight properties.
    ASSERT_EQ(std::size(expected), shader.Properties().size());  // _MVP once though declared twice
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ShaderProperty& property = shader.Properties()[i];
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(expected[i].Name, property.Name);
        EXPECT_EQ(Shader::PropertyToId(expected[i].Name), property.Id);
        EXPECT_EQ(expected[i].Type, property.Type);
        EXPECT_EQ(expected[i].Role, property.Role);
        EXPECT_EQ(expected[i].Default, property.Default);
    }
    // The scale and offset entry points at the texture it belongs to, even though _MainTex is
    // declared later, in the fragment source.
    EXPECT_EQ(Shader::PropertyToId("_MainTex"), shader.Properties()[2].SlotId);
    // Units count samplers alone, so the properties at index 3 and 4 get units 0 and 1.
    EXPECT_EQ(0, shader.Properties()[3].TextureUnit);
    EXPECT_EQ(1, shader.Properties()[4].TextureUnit);
}

TEST(ShaderTest, PropertyIdsAreStableAndNamedBack) {
    // Materials store values and shaders list properties under these ids, so a name that got a
    // second id would no longer find its value.
    const int id = Shader::PropertyToId("_BaseMap");
    EXPECT_EQ(id, Shader::PropertyToId("_BaseMap"));
    EXPECT_EQ("_BaseMap", Shader::PropertyName(id));
    EXPECT_EQ("", Shader::PropertyName(-1));
}

TEST(ShaderTest, ProjectShadersLoadFromResources) {
    for (const char* path : {"Shaders/Unlit", "Shaders/Textured", "Shaders/VertexColor"}) {
        SCOPED_TRACE(path);
        auto shader = Shader::Load(path);
        // The path without an extension also serves as the shader's name.
        EXPECT_EQ(path, shader->Name());
        ASSERT_NE(nullptr, shader->FindProperty(Shader::PropertyToId("_Color")));
        // A material that sets no colour must leave these shaders' output untinted, hence white.
        EXPECT_EQ(Color(1.0f), shader->FindProperty(Shader::PropertyToId("_Color"))->Default);
    }
}

TEST(ShaderTest, MissingShaderNamesTheFile) {
    try {
        Shader::Load("Shaders/NoSuchShader");
        ADD_FAILURE() << "no error";
    } catch (const AssetNotFoundError& error) {
        // The message has to hold the full file name, extension included, so that it tells which
        // of the shader's files was looked for.
        EXPECT_NE(std::string(error.what()).find("Shaders/NoSuchShader.vert"), std::string::npos)
            << error.what();
    }
}

TEST(ShaderTest, BindingAssignsSamplerUnitsOnceAndIsFreedWithTheShader) {
    NullRenderDevice device;
    device.Recording = true;
    {
        auto shader = Shader::Load("Shaders/Textured");
        const Shader::Binding& binding = shader->Bind(device);
        EXPECT_NE(0u, binding.Program);
        // A location of -1 would mean that the program has no such uniform.
        EXPECT_GE(binding.ModelViewProjection, 0);
        // The second Bind returns the program made by the first. The single uniform recorded below
        // shows that it did not send the sampler unit again either; a program keeps that value
        // once it is set.
        EXPECT_EQ(binding.Program, shader->Bind(device).Program);
        const auto uniforms = device.CallsOf(DeviceCallKind::Uniform);
        ASSERT_EQ(1u, uniforms.size());
        EXPECT_EQ("_MainTex", *uniforms[0].UniformName);
        EXPECT_EQ(0.0f, uniforms[0].Value.x);
        EXPECT_EQ(1, device.LivePrograms());
    }
    EXPECT_EQ(0, device.LivePrograms());
}

namespace {
// Returned as a temporary, so it is built directly in the caller's variable without a copy or
// move, and its address stays valid for the materials that point to it.
Shader BlurShader() {
    return Shader("Test/Blur", "#version 300 es\nuniform mat4 _MVP;\n",
                  "#version 300 es\n"
                  "// variant BLUR when _blurSizeXY > 0\n"
                  "uniform float _blurSizeXY;  // default 0\n"
                  "uniform vec4 _Color;\n");
}
}  // namespace

TEST(ShaderTest, AVariantIsDrawnOnlyWhereItsPropertyIsAboveZero) {
    Shader shader = BlurShader();
    ASSERT_EQ(1u, shader.VariantSwitches().size());
    EXPECT_EQ("BLUR", shader.VariantSwitches()[0].Keyword);
    const int blur = Shader::PropertyToId("_blurSizeXY");

    Material sharp(&shader);
    Material unset(&shader);
    Material blurred(&shader);
    Material alsoBlurred(&shader);
    // Exactly zero is not above zero, so this material stays with the base shader, as does unset,
    // which falls back to the default of 0 in the source.
    sharp.SetFloat(blur, 0.0f);
    blurred.SetFloat(blur, 0.1f);
    alsoBlurred.SetFloat(blur, 0.3f);

    EXPECT_EQ(&shader, &shader.VariantFor(sharp));
    EXPECT_EQ(&shader, &shader.VariantFor(unset));
    Shader& variant = shader.VariantFor(blurred);
    EXPECT_NE(&shader, &variant);
    // The variant is a shader of its own with its own id, but it keeps the same list of
    // properties, so values set on a material fit both.
    EXPECT_NE(shader.Id(), variant.Id());
    EXPECT_EQ(&variant, &shader.VariantFor(alsoBlurred));  // made once, shared
    EXPECT_EQ(shader.Properties().size(), variant.Properties().size());

    NullRenderDevice device;
    EXPECT_EQ("Test/Blur", device.ProgramName(shader.Bind(device).Program));
    // The keyword is added to the program name, which tells the two programs apart on the device.
    EXPECT_EQ("Test/Blur+BLUR", device.ProgramName(variant.Bind(device).Program));
}

TEST(ShaderTest, AMalformedVariantLineIsAnErrorNamingTheShader) {
    // The three lines lack the condition, use the wrong comparison, and say "if" in place of
    // "when". The property itself is declared, so the variant line is the only thing at fault.
    for (const char* line : {"// variant BLUR", "// variant BLUR when _blurSizeXY < 0",
                             "// variant BLUR if _blurSizeXY > 0"}) {
        SCOPED_TRACE(line);
        try {
            Shader shader("Test/BadVariant", "", std::string(line) + "\nuniform float _blurSizeXY;\n");
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("Test/BadVariant"), std::string::npos) << error.what();
        }
    }
}

TEST(ShaderTest, TheInterfaceShaderBlursOnlyInItsVariant) {
    auto shader = Shader::Load("Shaders/UI");
    ASSERT_EQ(1u, shader->VariantSwitches().size());
    // A material made with this shader turns the blur on through _blurSizeXY alone; there is no
    // second switch.
    EXPECT_EQ(Shader::PropertyToId("_blurSizeXY"), shader->VariantSwitches()[0].PropertyId);
}

TEST(ShaderTest, PerInstanceInputsAreLaidOutInOneRecordAndBadOnesNamed) {
    Shader shader("Test/Instanced",
                  "layout(location = 4) in mat4 _ObjectToWorld;  // per instance\n"
                  "layout(location = 8) in float _Angle;  // per instance, default 0.5\n"
                  "layout(location=9) in vec4 _Offset; // per instance\n"
                  "uniform mat4 _ViewProjection;\n"
                  "uniform vec4 _Tiling;\n",
                  "uniform sampler2D _MainTex;\n");
    EXPECT_TRUE(shader.Instanced());
    EXPECT_EQ(shader.InstanceStride(), 16 + 1 + 4);
    // Each entry is location, component count and offset in floats. A mat4 takes four locations of
    // four floats, 4 to 7, at offsets 0 to 12. The angle follows at 16 and the vec4 at 17, which
    // makes 21 floats a record.
    const std::vector<InstanceAttribute> layout{{4, 4, 0}, {5, 4, 4}, {6, 4, 8}, {7, 4, 12}, {8, 1, 16}, {9, 4, 17}};
    ASSERT_EQ(shader.InstanceLayout().size(), layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(shader.InstanceLayout()[i].Location, layout[i].Location);
        EXPECT_EQ(shader.InstanceLayout()[i].Components, layout[i].Components);
        EXPECT_EQ(shader.InstanceLayout()[i].Offset, layout[i].Offset);
    }
    EXPECT_TRUE(shader.IsPerInstance(Shader::PropertyToId("_Angle")));
    EXPECT_FALSE(shader.IsPerInstance(Shader::PropertyToId("_Tiling")));
    // A per-instance input is still a property with a default, so a material can set it like a
    // uniform.
    EXPECT_EQ(shader.FindProperty(Shader::PropertyToId("_Angle"))->Default.x, 0.5f);
    EXPECT_EQ(shader.FindProperty(Shader::PropertyToId("_ViewProjection"))->Role, ShaderPropertyRole::ViewProjection);

    // Per-instance materials batch; a shared value that differs does not.
    Material a(&shader);
    Material b(&shader);
    a.SetFloat("_Angle", 1.0f);
    b.SetFloat("_Angle", 2.0f);
    b.SetVector("_Offset", {3, 1, 0, 0});
    // The angles differ and only b has an _Offset, but both travel in the instance record, so one
    // draw can serve both materials.
    EXPECT_TRUE(a.SameBatch(b));
    // _Tiling is a uniform with one value for a whole draw, so the batch breaks until a gets the
    // same value.
    b.SetVector("_Tiling", {0.5f, 0.5f, 0, 0});
    EXPECT_FALSE(a.SameBatch(b));
    a.SetVector("_Tiling", {0.5f, 0.5f, 0, 0});
    EXPECT_TRUE(a.SameBatch(b));

    Shader plain("Test/Plain", "uniform mat4 _MVP;\n", "uniform vec4 _Color;\n");
    EXPECT_FALSE(plain.Instanced());
    try {
        // Location 2 is taken by the mesh's own vertex data, so the constructor has to refuse it.
        Shader bad("Test/Bad", "layout(location = 2) in float _Angle;  // per instance\n", "");
        FAIL() << "a per-instance input on a vertex attribute's location was taken";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("Test/Bad"), std::string::npos) << error.what();
    }
}
