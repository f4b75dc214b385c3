#pragma once
// Base of what a canvas draws: a colour, a material of its own (a copy of the shared one it is
// given, so that setting a property on one graphic never touches another), and whether the
// pointer can hit it. Derived graphics say which mesh to draw and where.
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"

namespace tessera::engine {

class Camera;
class Mesh;
class RectTransform;

class Graphic : public Component {
public:
    Graphic();
    ~Graphic() override;

    // Hit by the pointer (and so blocking what lies behind it). Off lets events pass through.
    bool RaycastTarget = true;

    Color GetColor() const { return _color; }
    void SetColor(const Color& color);

    // The graphic's own material: changing it affects this graphic only.
    Material& GetMaterial();
    // Takes a copy of `shared` (its shader and values) as the graphic's own material, with the
    // graphic's colour. Interface graphics always blend in canvas order, so the copy is made
    // blended without depth writes whatever the original says.
    void SetMaterial(const Material& shared);

    RectTransform& Rect() const;

    // Whether a screen point seen through `camera` lands on the graphic.
    virtual bool HitTest(Vector2 screenPoint, const Camera* camera) const;
    virtual void AddDrawItems(std::vector<DrawItem>& items, int sortingOrder, const RectInt* clip);

    // The material graphics start with: the interface shader, blended, drawn over what is behind
    // it but hidden by meshes standing in front (depth test without depth writes).
    static const Material& DefaultMaterial();
    // A quad of 1x1 with its corner at the origin, which every rectangular graphic scales.
    static Mesh& UnitQuad();

    static void DeclareFields(FieldList<Graphic>& fields);

protected:
    // The mesh and its object-to-world matrix this frame; null draws nothing.
    virtual Mesh* CurrentMesh(Matrix4x4& world);
    // Lets a derived graphic update its material before the draw (text uploads its texture).
    virtual void PrepareMaterial(Material& /*material*/) {}
    void Created() override;

    Color _color{1.0f};
    // A template's material asset, copied on creation.
    std::optional<ResourceHandle<MaterialAsset>> _materialAsset;

private:
    std::unique_ptr<Material> _material;
};

}  // namespace tessera::engine
