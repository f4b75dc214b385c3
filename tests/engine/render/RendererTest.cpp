/*
 * Draws small scenes with a Renderer on a NullRenderDevice that records its calls, then checks the
 * order, state and counts of those calls instead of pixels. The fixture owns the device, the
 * renderer, two shaders, a quad and two cameras; a test fills _items and calls Render, which
 * forgets earlier calls before it draws. DrawnPositions and UniformAtDraws then replay the
 * recording to tell which item each plain draw belonged to. A DrawItem holds bare pointers, so the
 * materials and meshes of a test have to live until its last Render.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

using namespace tessera::engine;

namespace {

constexpr int DefaultLayer = 0;
constexpr int UiLayer = 5;

class RendererTest : public testing::Test {
protected:
    // The orthographic size is half the view height. On the 200 x 100 target used by Render, 5
    // gives a view of 20 x 10 units, so one unit is 10 pixels and (0, 0) lands on pixel (100, 50).
    // The positions and clip rectangles in the tests are worked out from these numbers.
    RendererTest() {
        _device.Recording = true;
        _board.OrthographicSize = 5.0f;
        _board.CullingMask = Camera::LayerBit(DefaultLayer);
        _ui.CullingMask = Camera::LayerBit(UiLayer);
        _ui.ClearFlags = CameraClearFlags::DepthOnly;
        // Higher than the depth of _board, so this camera draws on top of it whatever order the
        // two are passed in.
        _ui.Depth = 1.0f;
    }

    static Matrix4x4 At(float x, float y, float z) { return glm::translate(Matrix4x4(1.0f), {x, y, z}); }

    // Stores the address of the material, not a copy, so a later change to the material shows in
    // the next Render.
    DrawItem Item(const Material& material, Vector3 position, int layer = DefaultLayer) {
        return {_quad.get(), &material, At(position.x, position.y, position.z), layer};
    }

    void Render(std::vector<Camera*> cameras) {
        // A test that renders twice then reads the calls of the second frame alone.
        _device.ClearCalls();
        _renderer.Render(cameras, _items, 200, 100);
    }

    // The matrices of the draws in order (the MVP uniform set just before each draw).
    std::vector<Vector3> DrawnPositions() const {
        std::vector<Vector3> positions;
        const Matrix4x4* world = nullptr;
        for (const DeviceCall& call : _device.Calls()) {
            if (call.Kind == DeviceCallKind::Uniform && call.UniformName != nullptr &&
                *call.UniformName == "_ObjectToWorld") {
                // Keeps the latest world matrix until the next draw takes it. Instanced draws are
                // a different call kind and add no position here.
                world = &call.Matrix;
            } else if (call.Kind == DeviceCallKind::Draw && world != nullptr) {
                // Column 3 of a glm matrix is its translation, which is the position that was
                // given to At.
                positions.emplace_back((*world)[3]);
            }
        }
        return positions;
    }

    // The value of a uniform at each draw.
    std::vector<Vector4> UniformAtDraws(const std::string& name) const {
        std::vector<Vector4> values;
        // The value carries over from one draw to the next, as a uniform does inside a program, so
        // a renderer that leaves out an unchanged value still gives one entry for each draw. An
        // entry of -1 means the uniform had not been set by then.
        Vector4 current(-1.0f);
        for (const DeviceCall& call : _device.Calls()) {
            if (call.Kind == DeviceCallKind::Uniform && call.UniformName != nullptr &&
                *call.UniformName == name) {
                current = call.Value;
            } else if (call.Kind == DeviceCallKind::Draw) {
                values.push_back(current);
            }
        }
        return values;
    }

    // Members are destroyed in reverse order, so the shaders and the renderer go while the device
    // still exists. The device also has to be built before _renderer, which takes it as its
    // argument.
    NullRenderDevice _device;
    Renderer _renderer{_device};
    // Both declare _ObjectToWorld so that the recorded calls show where each draw went.
    std::unique_ptr<Shader> _unlit =
        std::make_unique<Shader>("Test/Unlit", "uniform mat4 _MVP;\nuniform mat4 _ObjectToWorld;\n",
                                 "uniform vec4 _Color; // default 1 1 1 1\n");
    std::unique_ptr<Shader> _textured = std::make_unique<Shader>(
        "Test/Textured",
        "uniform mat4 _MVP;\nuniform mat4 _ObjectToWorld;\nuniform vec4 _MainTex_ScaleOffset;\n",
        "uniform sampler2D _MainTex;\nuniform vec4 _Color; // default 1 1 1 1\n");
    std::unique_ptr<Mesh> _quad = Mesh::Quad({1.0f, 1.0f});
    Camera _board;
    Camera _ui;
    std::vector<DrawItem> _items;
};

}  // namespace

TEST_F(RendererTest, EachCameraDrawsOnlyItsLayersAndOverlaysClearDepthOnly) {
    Material board(_unlit.get());
    Material panel(_unlit.get());
    // Layer 7 is in neither culling mask, so the item at x = 4 must be missing from the draws.
    _items = {Item(board, {1, 0, 0}), Item(panel, {2, 0, 0}, UiLayer), Item(board, {3, 0, 0}),
              Item(panel, {4, 0, 0}, 7)};
    // Given overlay first: the stack order comes from Depth.
    Render({&_ui, &_board});
    EXPECT_EQ((std::vector<Vector3>{{1, 0, 0}, {3, 0, 0}, {2, 0, 0}}), DrawnPositions());
    const auto clears = _device.CallsOf(DeviceCallKind::Clear);
    // One clear for each camera, lowest first. The overlay clears depth alone, which leaves the
    // colours of the board visible beneath it.
    ASSERT_EQ(2u, clears.size());
    EXPECT_TRUE(clears[0].ClearColor && clears[0].ClearDepth);
    EXPECT_TRUE(!clears[1].ClearColor && clears[1].ClearDepth);
    EXPECT_EQ(2, _renderer.LastFrame().Cameras);
}

TEST_F(RendererTest, DisabledCamerasAndCamerasThatClearNothingAreHonoured) {
    Material board(_unlit.get());
    _items = {Item(board, {0, 0, 0})};
    _ui.Enabled = false;
    _board.ClearFlags = CameraClearFlags::Nothing;
    Render({&_board, &_ui});
    // Had _ui taken part, it would have left a depth clear, so an empty list checks both cameras
    // at once: one was skipped and the other cleared nothing.
    EXPECT_TRUE(_device.CallsOf(DeviceCallKind::Clear).empty());
    EXPECT_EQ(1u, DrawnPositions().size());
}

TEST_F(RendererTest, OpaqueDrawFrontToBackThenBlendedBackToFront) {
    Material solid(_unlit.get());
    Material glass(_unlit.get());
    glass.Blended = true;
    // The camera looks along +z from z = -10, so a smaller z is nearer. The solids at -4 and 2 are
    // 6 and 12 units away and come near first; the glass at 3, 1 and -1 is 13, 11 and 9 away and
    // comes far first, after both solids.
    _items = {Item(glass, {0, 0, -1}), Item(solid, {1, 0, 2}), Item(glass, {0, 0, 3}),
              Item(solid, {1, 0, -4}), Item(glass, {0, 0, 1})};
    Render({&_board});
    EXPECT_EQ((std::vector<Vector3>{{1, 0, -4}, {1, 0, 2}, {0, 0, 3}, {0, 0, 1}, {0, 0, -1}}),
              DrawnPositions());
    const auto states = _device.CallsOf(DeviceCallKind::State);
    // Five draws but two state calls: the state is sent when it differs from the one before, which
    // happens once for the solids and once for the glass.
    ASSERT_EQ(2u, states.size());
    EXPECT_EQ((RenderState{false, true, true}), states[0].State);
    EXPECT_EQ((RenderState{true, true, false}), states[1].State);
}

TEST_F(RendererTest, BlendedSortingOrderComesBeforeDepthAndTiesKeepSubmissionOrder) {
    Material glass(_unlit.get());
    glass.Blended = true;
    // Sorting order is compared first, then distance. The last two items share order 0 and z = 0,
    // so nothing but their place in the list can decide between them, and 3 must stay ahead of 4.
    _items = {Item(glass, {1, 0, -5}), Item(glass, {2, 0, 5}), Item(glass, {3, 0, 0}),
              Item(glass, {4, 0, 0})};
    _items[0].SortingOrder = -1;  // drawn first although nearest
    _items[1].SortingOrder = 2;   // drawn last although farthest
    Render({&_board});
    EXPECT_EQ((std::vector<Vector3>{{1, 0, -5}, {3, 0, 0}, {4, 0, 0}, {2, 0, 5}}), DrawnPositions());
}

// The eight items share one depth, so distance gives no reason to break up the groups.
TEST_F(RendererTest, OpaqueItemsAreGroupedByShaderTextureAndMaterial) {
    std::vector<std::uint8_t> texels(4, 255);
    Texture first(1, 1, texels);
    Texture second(1, 1, texels);
    // The items point at these materials, so each one is held by its own pointer; growing a vector
    // of plain Material values would move them and leave the items dangling.
    std::vector<std::unique_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i) {
        // Interleaved: textured with either picture, and unlit; each item its own material.
        auto material = std::make_unique<Material>(i % 3 == 2 ? _unlit.get() : _textured.get());
        // Items 2 and 5 are unlit; of the textured ones, 0, 4 and 6 use the first picture and 1, 3
        // and 7 the second.
        material->SetMainTexture(i % 2 == 0 ? &first : &second);
        _items.push_back(Item(*material, {static_cast<float>(i) * 0.5f - 2.0f, 0, 0}));
        materials.push_back(std::move(material));
    }
    Render({&_board});
    const RenderStats& stats = _device.Stats();
    EXPECT_EQ(8, _renderer.LastFrame().DrawCalls);
    // In submission order the shader would change five times (textured, unlit, textured, unlit,
    // textured). Grouped, it is set twice, while eight separate materials still cost eight
    // changes.
    EXPECT_EQ(2, _renderer.LastFrame().ShaderChanges);
    EXPECT_EQ(8, _renderer.LastFrame().MaterialChanges);
    // Textured items come grouped by picture: one bind for each (the unlit ones bind none).
    const auto binds = _device.CallsOf(DeviceCallKind::BindTexture);
    // Without grouping by picture the textured items would need four binds: item 0, items 1 and 3,
    // items 4 and 6, item 7.
    EXPECT_EQ(2u, binds.size());
    EXPECT_LE(stats.ProgramChanges, 3);  // binding compiles may switch programs once more
}

TEST_F(RendererTest, ItemsOutsideTheViewBoxAreCulled) {
    Material board(_unlit.get());
    // The view is 20 x 10 units around (0, 0); near 0.3 and far 1000 from z = -10.
    _items = {Item(board, {0, 0, 0}),     Item(board, {10.4f, 0, 0}),  Item(board, {10.6f, 0, 0}),
              Item(board, {0, -5.6f, 0}), Item(board, {0, 0, -10.6f}), Item(board, {0, 0, 991})};
    Render({&_board});
    EXPECT_EQ((std::vector<Vector3>{{0, 0, 0}, {10.4f, 0, 0}}), DrawnPositions());
    EXPECT_EQ(4, _renderer.LastFrame().Culled);
    EXPECT_EQ(2, _renderer.LastFrame().Visible);
}

TEST_F(RendererTest, AMaterialCopyChangesOnlyItsOwnObject) {
    Material shared(_unlit.get());
    shared.SetColor({0, 0, 1, 1});
    // The copy starts with the blue of shared and then gets its own red; shared must stay blue.
    Material own(shared);
    own.SetColor({1, 0, 0, 1});
    _items = {Item(shared, {-2, 0, 0}), Item(own, {0, 0, 0}), Item(shared, {2, 0, 0})};
    Render({&_board});
    const auto positions = DrawnPositions();
    const auto colors = UniformAtDraws("_Color");
    ASSERT_EQ(3u, colors.size());
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(positions[i].x);
        // The colour is looked up by position, not by index in _items, because grouping by
        // material may draw the two blue quads next to each other.
        EXPECT_EQ(positions[i].x == 0 ? Vector4(1, 0, 0, 1) : Vector4(0, 0, 1, 1), colors[i]);
    }
}

TEST_F(RendererTest, UnsetPropertiesDrawWithShaderDefaultsAndAWhiteTexture) {
    Material plain(_textured.get());
    Material cropped(_textured.get());
    std::vector<std::uint8_t> texels(4, 9);
    Texture picture(1, 1, texels);
    cropped.SetMainTexture(&picture);
    cropped.SetTextureScale("_MainTex", {0.5f, 0.25f});
    cropped.SetTextureOffset("_MainTex", {0.5f, 0.75f});
    _items = {Item(plain, {0, 0, 0})};
    Render({&_board});
    // The white comes from the "default 1 1 1 1" comment in the shader source, since the material
    // sets no colour.
    EXPECT_EQ(std::vector<Vector4>{Vector4(1.0f)}, UniformAtDraws("_Color"));
    // Scale is in the first two components and offset in the last two, so an untouched texture
    // slot reads scale 1 and offset 0.
    EXPECT_EQ(std::vector<Vector4>{Vector4(1, 1, 0, 0)}, UniformAtDraws("_MainTex_ScaleOffset"));
    const auto binds = _device.CallsOf(DeviceCallKind::BindTexture);
    ASSERT_EQ(1u, binds.size());
    EXPECT_EQ(1, _device.TextureOf(binds[0].Handle).Width);  // the renderer's own white texel

    _items = {Item(cropped, {0, 0, 0})};
    Render({&_board});
    EXPECT_EQ(std::vector<Vector4>{Vector4(0.5f, 0.25f, 0.5f, 0.75f)},
              UniformAtDraws("_MainTex_ScaleOffset"));
}

TEST_F(RendererTest, ClipRectanglesScissorWithinTheCameraViewport) {
    Material panel(_unlit.get());
    // At 10 pixels a unit, the quad at x = 6 covers pixels 155 to 165, well inside its clip, so it
    // is drawn with a scissor.
    _items = {Item(panel, {0, 0, 0}), Item(panel, {6, 0, 0}), Item(panel, {2, 0, 0}), Item(panel, {3, 0, 0})};
    _items[1].Clipped = true;
    _items[1].Clip = {150, 20, 100, 30};  // reaches past the right edge
    _items[2].Clipped = true;
    _items[2].Clip = {300, 0, 10, 10};  // wholly outside: not drawn
    Render({&_board});
    EXPECT_EQ((std::vector<Vector3>{{0, 0, 0}, {6, 0, 0}, {3, 0, 0}}), DrawnPositions());
    std::vector<DeviceCallKind> sequence;
    for (const DeviceCall& call : _device.Calls()) {
        if (call.Kind == DeviceCallKind::Scissor || call.Kind == DeviceCallKind::ScissorOff ||
            call.Kind == DeviceCallKind::Draw) {
            sequence.push_back(call.Kind);
        }
    }
    // The order shows two things: the scissor is switched off again before the next unclipped
    // item, and the item whose clip lies outside the viewport sets no scissor at all.
    EXPECT_EQ(
        (std::vector<DeviceCallKind>{DeviceCallKind::Draw, DeviceCallKind::Scissor, DeviceCallKind::Draw,
                                     DeviceCallKind::ScissorOff, DeviceCallKind::Draw}),
        sequence);
    // The clip would run from 150 to 250, but the target ends at 200, so its width is cut from 100
    // to 50.
    EXPECT_EQ((RectInt{150, 20, 50, 30}), _device.CallsOf(DeviceCallKind::Scissor)[0].Rect);
}

TEST_F(RendererTest, PartialViewportClearsAndDrawsOnlyItsPart) {
    Material board(_unlit.get());
    _items = {Item(board, {0, 0, 0})};
    // The viewport is given in fractions of the target: half of 200 pixels, starting at 0.5, is x
    // = 100 with width 100.
    _board.Viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    Render({&_board});
    ASSERT_EQ(1u, _device.CallsOf(DeviceCallKind::Viewport).size());
    EXPECT_EQ((RectInt{100, 0, 100, 100}), _device.CallsOf(DeviceCallKind::Viewport)[0].Rect);
    ASSERT_FALSE(_device.CallsOf(DeviceCallKind::Scissor).empty());
    // In OpenGL a clear ignores the viewport but obeys the scissor, so the scissor is what keeps
    // the clear out of the other half.
    EXPECT_EQ((RectInt{100, 0, 100, 100}), _device.CallsOf(DeviceCallKind::Scissor)[0].Rect);
    EXPECT_EQ(Camera::LayerBit(DefaultLayer), _board.CullingMask);
    // The camera reports the width of the whole target, not the 100 pixels of its viewport.
    EXPECT_EQ(200, _board.TargetWidth());
}

TEST_F(RendererTest, ItemsWithoutMeshMaterialOrShaderAreSkipped) {
    Material noShader;
    Material board(_unlit.get());
    // In turn: a material without a shader, no mesh, no material, and one complete item, which
    // must still be drawn after the three skipped ones.
    _items = {Item(noShader, {0, 0, 0}), {nullptr, &board}, {_quad.get(), nullptr}, Item(board, {1, 0, 0})};
    Render({&_board});
    EXPECT_EQ((std::vector<Vector3>{{1, 0, 0}}), DrawnPositions());
}

TEST_F(RendererTest, ClippedItemsWhollyOutsideTheirClipCostNoDraw) {
    Material panel(_unlit.get());
    // 10 pixels a unit, (0, 0) at pixel (100, 50); each quad is 10 pixels across.
    struct Case {
        float X;
        bool Drawn;
    };
    // The clip spans -1 to 1 units and a quad reaches 0.5 to each side. At -1.6 it ends at -1.1
    // and misses the clip; at -1.4 it ends at -0.9 and overlaps it. The right side mirrors this.
    const Case cases[] = {{-3.0f, false}, {-1.6f, false}, {-1.4f, true}, {0.0f, true}, {1.4f, true}, {1.6f, false}};
    _items.clear();
    for (const Case& c : cases) {
        _items.push_back(Item(panel, {c.X, 0, 0}));
        _items.back().Clipped = true;
        _items.back().Clip = {90, 40, 20, 20};  // around the centre: x from -1 to 1 units
    }
    Render({&_board});
    std::vector<Vector3> expected;
    for (const Case& c : cases) {
        if (c.Drawn) {
            expected.emplace_back(c.X, 0.0f, 0.0f);
        }
    }
    EXPECT_EQ(expected, DrawnPositions());
    // All six quads are inside the camera view, so the three counted here were dropped because of
    // their clip.
    EXPECT_EQ(3, _renderer.LastFrame().Culled);
}

TEST_F(RendererTest, InstancedItemsShareOneDrawPerMeshWithEachItemsValues) {
    // The world matrix and _Angle are vertex inputs here rather than uniforms, which lets items
    // with different materials share one draw.
    Shader instanced("Test/Instanced",
                     "layout(location = 4) in mat4 _ObjectToWorld;  // per instance\n"
                     "layout(location = 8) in float _Angle;  // per instance\n"
                     "uniform mat4 _ViewProjection;\n",
                     "uniform vec4 _Color;\n");
    std::unique_ptr<Mesh> other = Mesh::Quad({0.5f, 0.5f});
    std::vector<std::unique_ptr<Material>> materials;
    _items.clear();
    for (int i = 0; i < 5; ++i) {
        materials.push_back(std::make_unique<Material>(&instanced));
        materials.back()->SetFloat("_Angle", static_cast<float>(i));
        _items.push_back(Item(*materials.back(), {static_cast<float>(i) - 2.0f, 0, -0.1f * static_cast<float>(i)}));
    }
    // A batch holds one mesh, so item 3 gets a batch of its own while items 0 to 2 share one.
    _items[3].Mesh = other.get();
    _items[4].Clipped = true;  // a panel piece is drawn alone, clipped
    // The clip covers the whole target and cuts nothing off; being clipped is enough to keep an
    // item out of the batches.
    _items[4].Clip = {0, 0, 200, 100};
    Render({&_board});
    const auto batches = _device.CallsOf(DeviceCallKind::DrawInstanced);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(_device.CallsOf(DeviceCallKind::Draw).size(), 1u);
    // Each record: the world matrix, then the turn; front to back within a mesh.
    std::vector<std::pair<float, float>> seen;  // (x, angle)
    for (const DeviceCall& batch : batches) {
        // A record is 17 floats: 16 for the matrix and 1 for the angle.
        ASSERT_EQ(batch.Stride, 17);
        for (int k = 0; k < batch.Instances; ++k) {
            // Matrices are stored by column, so float 12 is the x of the translation, and float 16
            // is the angle right after the matrix.
            seen.emplace_back(batch.InstanceData[static_cast<std::size_t>(k * 17 + 12)],
                              batch.InstanceData[static_cast<std::size_t>(k * 17 + 16)]);
        }
    }
    // Item 2 is the nearest of its batch and comes first in it, so the pairs are sorted to compare
    // them regardless of draw order.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{{-2, 0}, {-1, 1}, {0, 2}, {1, 3}}));
    // The clipped one drew with its values set as plain vertex values.
    const auto values = _device.CallsOf(DeviceCallKind::VertexAttribute);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back().Location, 8);
    EXPECT_EQ(values.back().Value.x, 4.0f);
    // Three records in the first batch and one in the second; the clipped item is not counted as
    // an instance.
    EXPECT_EQ(_renderer.LastFrame().Instances, 4);

    // With batching off, the same instanced shader has to work through plain draws, one for each
    // of the five items.
    _renderer.Batching = false;
    Render({&_board});
    EXPECT_TRUE(_device.CallsOf(DeviceCallKind::DrawInstanced).empty());
    EXPECT_EQ(_device.CallsOf(DeviceCallKind::Draw).size(), 5u);
}
