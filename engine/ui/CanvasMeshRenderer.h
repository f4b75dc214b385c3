#pragma once
// A mesh shown inside the interface (the side panel's real piece meshes): drawn by the canvas's
// camera in canvas space, at its object's transform (so its z offset decides which of two
// overlapping meshes is in front), and clipped by the rectangle masks above it. The material is
// the renderer's own copy. Meshes are not pointer targets unless RaycastTarget is set.
#include "engine/ui/Graphic.h"

namespace tessera::engine {

class Mesh;

class CanvasMeshRenderer : public Graphic {
public:
    CanvasMeshRenderer() {
        RaycastTarget = false;
        _drivesColor = false;
    }

    engine::Mesh* GetMesh() const { return _mesh; }
    // Not owned.
    void SetMesh(engine::Mesh* mesh) { _mesh = mesh; }

    bool HitTest(Vector2 screenPoint, const Camera* camera) const override;

    static void DeclareFields(FieldList<CanvasMeshRenderer>& fields) { fields.Include<Graphic>(); }

protected:
    Mesh* CurrentMesh(Matrix4x4& world) override;

private:
    engine::Mesh* _mesh = nullptr;
};

}  // namespace tessera::engine
