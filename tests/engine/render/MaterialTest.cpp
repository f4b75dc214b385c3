/*
 * Checks the value store behind a material: properties set by name or id, texture slots, copying,
 * and the render state derived from its flags. No graphics device is involved, since shaders here
 * serve only as declarations that a material consults for its properties and their defaults.
 * Values set on a material take precedence over those defaults and belong to that one instance.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

using namespace tessera::engine;

namespace {

// Holds only uniform declarations, which is enough because nothing here compiles it. The default
// written in the comment after _Color is part of the fixture: it is what an unset colour reads as,
// so editing that text changes test results.
std::unique_ptr<Shader> PieceLikeShader() {
    return std::make_unique<Shader>("Test/Piece", "uniform mat4 _MVP;\n",
                                    "uniform sampler2D _MainTex;\n"
                                    "uniform vec4 _MainTex_ScaleOffset;\n"
                                    "uniform vec4 _Color; // default 1 0.5 1 1\n"
                                    "uniform vec4 _Tiling;\n"
                                    "uniform float _Angle;\n");
}

}  // namespace

TEST(MaterialTest, ValuesAreSetAndReadByNameOrId) {
    auto shader = PieceLikeShader();
    Material material(shader.get());
    material.SetFloat("_Angle", 1.5f);
    // Set by id here and read by name below, so both must reach the same stored value.
    material.SetVector(Shader::PropertyToId("_Tiling"), {0.25f, 0.5f, 0, 0});
    material.SetColor("_Color", {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(1.5f, material.GetFloat("_Angle"));
    EXPECT_EQ(Vector4(0.25f, 0.5f, 0, 0), material.GetVector("_Tiling"));
    EXPECT_EQ(Color(1, 0, 0, 1), material.GetColor());
    // "_Tilling" is another property, not a spelling of "_Tiling".
    material.SetVector("_Tilling", {9, 9, 0, 0});
    EXPECT_EQ(Vector4(0.25f, 0.5f, 0, 0), material.GetVector("_Tiling"));
    EXPECT_NE(Shader::PropertyToId("_Tiling"), Shader::PropertyToId("_Tilling"));
}

TEST(MaterialTest, UnsetValuesReadAsTheShaderDefault) {
    auto shader = PieceLikeShader();
    Material material(shader.get());
    EXPECT_EQ(Color(1, 0.5f, 1, 1), material.GetColor());
    EXPECT_EQ(0.0f, material.GetFloat("_Angle"));
    // Reading a property the shader lacks gives zero instead of failing; HasProperty is how a
    // caller tells that from a real zero.
    EXPECT_EQ(Vector4(0.0f), material.GetVector("_NotDeclared"));
    // Nothing was set on this material, so the answer comes from the shader's declarations.
    EXPECT_TRUE(material.HasProperty("_Tiling"));
    EXPECT_FALSE(material.HasProperty("_NotDeclared"));
}

TEST(MaterialTest, EachTextureSlotHasItsOwnScaleAndOffset) {
    Texture picture(2, 2, std::vector<std::uint8_t>(16, 255));
    Texture mask(1, 1, std::vector<std::uint8_t>(4, 255));
    // No shader is given: slots can be filled and read without one.
    Material material;
    material.SetTexture("_MainTex", &picture);
    material.SetTexture("_Mask", &mask);
    material.SetTextureScale("_MainTex", {0.5f, 2.0f});
    material.SetTextureOffset("_MainTex", {0.25f, 0.0f});
    EXPECT_EQ(&picture, material.MainTexture());
    EXPECT_EQ(&mask, material.GetTexture("_Mask"));
    EXPECT_EQ(Vector2(0.5f, 2.0f), material.GetTextureScale("_MainTex"));
    EXPECT_EQ(Vector2(0.25f, 0.0f), material.GetTextureOffset("_MainTex"));
    // Slots start at scale 1 and offset 0, and changing _MainTex must not leak into _Mask.
    EXPECT_EQ(Vector2(1.0f), material.GetTextureScale("_Mask"));
    EXPECT_EQ(Vector2(0.0f), material.GetTextureOffset("_Mask"));
    EXPECT_EQ(nullptr, material.GetTexture("_BaseMap"));
}

TEST(MaterialTest, ACopyIsAnIndependentInstance) {
    auto shader = PieceLikeShader();
    Texture picture(1, 1, std::vector<std::uint8_t>(4, 255));
    Material shared(shader.get());
    shared.Name = "Piece";
    shared.SetColor({0, 1, 0, 1});
    shared.SetMainTexture(&picture);
    shared.Blended = true;

    Material own(shared);
    EXPECT_NE(shared.Id(), own.Id());
    EXPECT_EQ(shader.get(), own.GetShader());
    // The copy points to the same texture object; only the slot's settings become its own.
    EXPECT_EQ(&picture, own.MainTexture());
    EXPECT_TRUE(own.Blended);
    own.SetColor({1, 0, 0, 1});
    own.SetTextureOffset("_MainTex", {0.5f, 0.5f});
    EXPECT_EQ(Color(0, 1, 0, 1), shared.GetColor());
    EXPECT_EQ(Vector2(0.0f), shared.GetTextureOffset("_MainTex"));
    EXPECT_EQ(Color(1, 0, 0, 1), own.GetColor());

    Material assigned;
    const auto id = assigned.Id();
    assigned = own;
    // Assignment brings over the values but leaves the target its own id.
    EXPECT_EQ(id, assigned.Id());
    EXPECT_EQ(Color(1, 0, 0, 1), assigned.GetColor());
}

TEST(MaterialTest, BlendedMaterialsDoNotWriteDepth) {
    Material material;
    // The three flags are blending, depth test and depth write, in that order. Turning Blended on
    // clears the third, while DepthTest affects only the second.
    EXPECT_EQ((RenderState{false, true, true}), material.State());
    material.Blended = true;
    EXPECT_EQ((RenderState{true, true, false}), material.State());
    material.DepthTest = false;
    EXPECT_EQ((RenderState{true, false, false}), material.State());
}
