/*
 * Checks how meshes are parsed from OBJ text, found through the resource roots, validated and
 * uploaded. The parsing and validation tests need no device; the upload tests use a null device
 * that counts live meshes, which shows when handles are freed. A mesh keeps its device handle
 * until its data changes or it is destroyed, and a mesh with a problem gets no handle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Mesh.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "tests/support/ScratchDirectory.h"

using namespace tessera::engine;

namespace {

// A unit square as one quad face with normals and texture coordinates, and a triangle sharing
// two corners of it.
const char* SquareObj = R"(# square
v 0 0 0
v 2 0 0
v 2 1 0
v 0 1 -0.5
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 -1
f 1/1/1 2/2/1 3/3/1 4/4/1
f 1/1/1 3/3/1 4/4/1
)";

// Points the global resource roots at a scratch folder for one test. The earlier roots are put
// back in TearDown, or later tests in the same process would look in a folder meant only for this
// one.
class ResourceFolder : public testing::Test {
protected:
    void SetUp() override {
        _saved = Resources::Roots();
        std::filesystem::create_directories(_root / "Meshes" / "Puzzle");
        Resources::SetRoot(_root);
    }
    void TearDown() override { Resources::SetRoots(_saved); }
    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test loads it.
        std::ofstream(_root / relative) << text;
    }

    tessera::tests::ScratchDirectory _scratch{"mesh"};
    // Refers to the path of _scratch, so it must stay declared after it: members are initialised
    // in declaration order.
    const std::filesystem::path& _root = _scratch.Path();
    std::vector<std::filesystem::path> _saved;
};

}  // namespace

TEST(MeshTest, ObjFacesAreTriangulatedAndSharedCornersMerged) {
    auto mesh = Mesh::FromObj(SquareObj, "Square");
    ASSERT_NE(nullptr, mesh);
    // The two faces name seven corners but only four distinct position/texture/normal triples,
    // hence four vertices. The four-cornered face splits into two triangles and the other adds
    // one, making three.
    EXPECT_EQ(4u, mesh->Positions().size());
    EXPECT_EQ(3u, mesh->TriangleCount());
    EXPECT_EQ(4u, mesh->Normals().size());
    EXPECT_EQ(4u, mesh->TexCoords().size());
    EXPECT_EQ(Vector3(0, 0, -1), mesh->Normals()[2]);
    EXPECT_EQ(Vector2(1, 1), mesh->TexCoords()[2]);
    // The corners span x 0 to 2, y 0 to 1 and z -0.5 to 0; the centre is the midpoint and the
    // extents are half of each span.
    EXPECT_EQ(Vector3(1.0f, 0.5f, -0.25f), mesh->GetBounds().Center);
    EXPECT_EQ(Vector3(1.0f, 0.5f, 0.25f), mesh->GetBounds().Extents);
    EXPECT_EQ("", mesh->Problem());
}

TEST(MeshTest, BrokenObjTextIsAnErrorNamingTheMesh) {
    const char* cases[] = {
        "v 0 0 0\nv 1 0 0\nf 1 2 3\n",  // a face corner past the vertices
        "# nothing but a comment\n",    // no faces at all
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            Mesh::FromObj(text, "Meshes/Puzzle/Bad");
            // Reached only when nothing was thrown; it records the failure without stopping the
            // loop, so the other case still runs.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("Meshes/Puzzle/Bad"), std::string::npos) << error.what();
        }
    }
}

TEST_F(ResourceFolder, MeshesLoadByPathWithoutExtension) {
    Write("Meshes/Puzzle/0001.obj", SquareObj);
    auto mesh = Mesh::Load("Meshes/Puzzle/0001");
    EXPECT_EQ("Meshes/Puzzle/0001", mesh->Name);
    EXPECT_EQ(3u, mesh->TriangleCount());
    EXPECT_NE(nullptr, Mesh::TryLoad("Meshes/Puzzle/0001"));
}

TEST_F(ResourceFolder, MissingMeshIsAssetNotFoundButTryLoadGivesNothingQuietly) {
    LogCapture log;
    EXPECT_THROW(Mesh::Load("Meshes/Puzzle/9999"), AssetNotFoundError);
    EXPECT_EQ(nullptr, Mesh::TryLoad("Meshes/Puzzle/9999"));
    // Covers both calls above: the throwing load leaves reporting to its caller, and an absent
    // file is no error for TryLoad.
    EXPECT_EQ(0, log.ErrorCount());
}

TEST_F(ResourceFolder, MalformedMeshTryLoadLogsTheErrorAndGivesNothing) {
    // The face asks for vertices 2 and 3 where only one exists, so the file is found but cannot be
    // parsed.
    Write("Meshes/Puzzle/0002.obj", "v 0 0 0\nf 1 2 3\n");
    LogCapture log;
    EXPECT_EQ(nullptr, Mesh::TryLoad("Meshes/Puzzle/0002"));
    ASSERT_EQ(1, log.ErrorCount());
    EXPECT_TRUE(log.Contains("Meshes/Puzzle/0002"));
}

TEST(MeshTest, QuadHasItsSizeAroundThePivotFacingTheCamera) {
    auto centred = Mesh::Quad({2.0f, 1.0f});
    EXPECT_EQ(Vector3(0.0f), centred->GetBounds().Center);
    EXPECT_EQ(Vector3(1.0f, 0.5f, 0.0f), centred->GetBounds().Extents);
    EXPECT_EQ(Vector3(0, 0, -1), centred->Normals()[0]);
    // A pivot of (0, 0) puts the lower left corner at the origin, so the centre moves to half the
    // size. The last argument is a texture rectangle as x, y, width, height: its far corner is
    // 0.25 + 0.5 = 0.75 and 0.5 + 0.5 = 1.
    auto corner = Mesh::Quad({2.0f, 1.0f}, {0.0f, 0.0f}, {0.25f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(Vector3(1.0f, 0.5f, 0.0f), corner->GetBounds().Center);
    EXPECT_EQ(Vector2(0.25f, 0.5f), corner->TexCoords()[0]);
    EXPECT_EQ(Vector2(0.75f, 1.0f), corner->TexCoords()[2]);
}

TEST(MeshTest, MismatchedArraysAreReportedAndNotDrawn) {
    Mesh mesh;
    mesh.Name = "Broken";
    mesh.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three positions allow indices 0 to 2, so 3 is the first one out of range.
    mesh.SetIndices({0, 1, 3});
    EXPECT_NE(mesh.Problem().find("index 3"), std::string::npos) << mesh.Problem();
    mesh.SetIndices({0, 1, 2});
    mesh.SetNormals({{0, 0, -1}});
    EXPECT_NE(mesh.Problem().find("normals"), std::string::npos) << mesh.Problem();

    NullRenderDevice device;
    LogCapture log;
    // Zero is the handle that means no mesh.
    EXPECT_EQ(0u, mesh.TryUpload(device));
    EXPECT_EQ(0u, mesh.TryUpload(device));
    EXPECT_EQ(1, log.ErrorCount());  // once, not every frame
    EXPECT_TRUE(log.Contains("Broken"));
    // Normals may be absent altogether, but if given there must be one for each position. Emptying
    // them mends the mesh, and the earlier failure must not block this upload.
    mesh.SetNormals({});
    EXPECT_NE(0u, mesh.TryUpload(device));
    EXPECT_EQ(1, device.LiveMeshes());
}

TEST(MeshTest, DeviceMeshIsFreedWithTheMeshAndReplacedAfterChanges) {
    NullRenderDevice device;
    {
        auto mesh = Mesh::Quad({1, 1});
        const DeviceHandle first = mesh->Upload(device);
        EXPECT_EQ(first, mesh->Upload(device));
        // Still four positions, so the quad's indices and other arrays continue to match.
        mesh->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 2, 0}});
        EXPECT_NE(first, mesh->Upload(device));
        // The new handle replaces the old one; a count of 2 would mean the first was leaked.
        EXPECT_EQ(1, device.LiveMeshes());
    }
    // The device is declared outside the block so that it outlives the mesh, whose destruction
    // frees the handle.
    EXPECT_EQ(0, device.LiveMeshes());
}
