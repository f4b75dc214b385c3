// piecegen: writes the piece shape presets (Balance/PuzzleItems.json) and one mesh per preset
// (Meshes/Puzzle/<Mesh>.obj) under a resources folder, and prints each mesh's triangle count and
// depth. The build runs it into the build tree's resources, which the game searches before the
// authored ones, so the shipped shapes always match this tool.
//
// Meshes: the face in the x-z plane with +y towards the camera (the piece view shows mesh
// (x, y, z) at board (x, z, -y) at rotation 0), a cell of 2 x 2 units around the origin, tabs
// 0.5 beyond it, 0.06 thick. Texture coordinates are uv = (x, z) in mesh units, centred on the
// cell: a shader turns uv by "_Angle", scales it by "_TexScale" (0.5) and adds 0.5 to get 0..1
// across the cell, then applies "_Offset" and "_Tiling". Details in PieceMesh.h.
//
//   piecegen --out <resources folder> [--preview <picture.png>]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/piecegen/OutlinePreview.h"
#include "tools/piecegen/PieceMesh.h"
#include "tools/piecegen/PieceOutline.h"
#include "tools/piecegen/PresetCatalogue.h"

namespace {
namespace fs = std::filesystem;
using namespace tessera::tools;

// Written beside the target and renamed over it, so a failed run never leaves half a file.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            throw std::runtime_error("can't write " + temporary.string());
        }
    }
    fs::rename(temporary, path);
}

// Meshes of presets that no longer exist would otherwise linger in the build tree.
void RemoveStaleMeshes(const fs::path& folder, const std::set<std::string>& keep) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".obj" && !keep.contains(entry.path().stem().string())) {
            fs::remove(entry.path());
        }
    }
}

int Run(const fs::path& out, const fs::path& preview) {
    const std::vector<PiecePreset> presets = PresetCatalogue::Build();
    const std::vector<PieceShape> shapes = PresetCatalogue::Expand(presets);
    const fs::path meshFolder = out / "Meshes" / "Puzzle";
    fs::create_directories(meshFolder);

    std::set<std::string> names;
    int total = 0;
    int fewest = 1 << 30;
    int most = 0;
    double deepest = 0.0;
    for (const auto& preset : presets) {
        const PieceMesh mesh = PieceMesh::Build(PieceOutline::Build(preset.Pattern));
        std::ostringstream obj;
        mesh.WriteObj(obj, preset.Mesh);
        WriteFile(meshFolder / (preset.Mesh + ".obj"), obj.str());
        names.insert(preset.Mesh);
        std::printf("piecegen: %s.obj %d triangles, depth %.4f\n", preset.Mesh.c_str(), mesh.TriangleCount(),
                    mesh.MeasuredDepth());
        total += mesh.TriangleCount();
        fewest = std::min(fewest, mesh.TriangleCount());
        most = std::max(most, mesh.TriangleCount());
        deepest = std::max(deepest, mesh.MeasuredDepth());
    }
    RemoveStaleMeshes(meshFolder, names);
    WriteFile(out / "Balance" / "PuzzleItems.json", PresetCatalogue::ToJson(presets));

    // Shapes on the board use the meshes by rotation, so weigh each mesh by its shapes.
    int shapeTriangles = 0;
    for (const auto& shape : shapes) {
        shapeTriangles += PieceMesh::Build(PieceOutline::Build(shape.Preset->Pattern)).TriangleCount();
    }
    std::printf(
        "piecegen: %zu presets, %zu shapes; triangles per mesh %d..%d (mean %.1f, mean over shapes %.1f); "
        "depth %.4f\n",
        presets.size(), shapes.size(), fewest, most,
        static_cast<double>(total) / static_cast<double>(presets.size()),
        static_cast<double>(shapeTriangles) / static_cast<double>(shapes.size()), deepest);
    if (!preview.empty()) {
        OutlinePreview::Write(shapes, preview);
        std::printf("piecegen: preview %s\n", preview.string().c_str());
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    fs::path preview;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--out" || argument == "--preview") && i + 1 < argc) {
            (argument == "--out" ? out : preview) = argv[++i];
        } else {
            std::fprintf(stderr, "piecegen: unknown argument %s\n", argument.c_str());
            out.clear();
            break;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: piecegen --out <resources folder> [--preview <picture.png>]\n");
        return 2;
    }
    try {
        return Run(out, preview);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "piecegen: %s\n", error.what());
        return 1;
    }
}
