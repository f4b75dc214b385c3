/*
 * Turns one rectangular interface element into a draw item. AddDrawItems asks CurrentMesh for a
 * mesh and its world matrix, lets PrepareMaterial update the graphic's own material, and appends
 * the item to the caller's list. The colour lives in _color and is written into the material again
 * whenever one is made or replaced. The default shader, default material and quad are shared
 * statics built on first use.
 */
#include "engine/ui/Graphic.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tessera::engine {

namespace {

const int ColorId = Shader::PropertyToId("_Color");

}  // namespace

void Graphic::DeclareFields(FieldList<Graphic>& fields) {
    fields.Add("Color", &Graphic::_color)
        .Add("RaycastTarget", &Graphic::RaycastTarget)
        .Add("Material", &Graphic::_materialAsset);
}

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::Created() {
    if (_materialAsset && *_materialAsset) {
        SetMaterial(_materialAsset->Get()->Get());
    } else {
        // GetMaterial() applies the colour only to a material it has just made, so one that
        // already exists is given it here.
        GetMaterial().SetColor(ColorId, _color);
    }
}

const Material& Graphic::DefaultMaterial() {
    // Declared before the material, whose initialiser needs it. Statics are destroyed in reverse
    // order, so the shader also outlives the material made from it.
    static const std::unique_ptr<Shader> shader = Shader::Load("Shaders/UI");
    static const Material material = [] {
        Material made(shader.get());
        made.Name = "UI Default";
        made.Blended = true;
        made.DepthTest = true;
        made.DepthWrite = false;
        return made;
    }();
    return material;
}

Mesh& Graphic::UnitQuad() {
    static const std::unique_ptr<Mesh> quad = [] {
        auto made = Mesh::Quad({1.0f, 1.0f}, {0.0f, 0.0f});
        made->Name = "UI Quad";
        return made;
    }();
    return *quad;
}

Material& Graphic::GetMaterial() {
    if (!_material) {
        _material = std::make_unique<Material>(DefaultMaterial());
        _material->SetColor(ColorId, _color);
    }
    return *_material;
}

void Graphic::SetMaterial(const Material& shared) {
    // Replaces the old material, so references from an earlier GetMaterial() dangle and properties
    // set on it, such as a tiling, are lost.
    _material = std::make_unique<Material>(shared);
    _material->Blended = true;
    _material->DepthWrite = false;
    _material->SetColor(ColorId, _color);
}

void Graphic::SetColor(const Color& color) {
    _color = color;
    GetMaterial().SetColor(ColorId, color);
}

RectTransform& Graphic::Rect() const {
    RectTransform* rect = RectTransform::Of(Object());
    if (rect == nullptr) {
        throw std::logic_error("Graphic::Rect(): " + ClassName() + " on \"" + Object().Name +
                               "\" needs a RectTransform on its object");
    }
    return *rect;
}

// Tests the rectangle alone, so a graphic with zero alpha, which draws nothing, can still be hit.
bool Graphic::HitTest(Vector2 screenPoint, const Camera* camera) const {
    return RectTransformUtility::RectangleContainsScreenPoint(Rect(), screenPoint, camera);
}

Mesh* Graphic::CurrentMesh(Matrix4x4& world) {
    const engine::Rect& rect = Rect().GetRect();
    if (rect.Width <= 0.0f || rect.Height <= 0.0f) {
        return nullptr;
    }
    // The scale applies first, then the move: a rectangle at (-50, -20) sized 100x40 takes the
    // quad's corner (1, 1) to (50, 20).
    world = glm::scale(glm::translate(GetTransform().LocalToWorldMatrix(), Vector3(rect.X, rect.Y, 0.0f)),
                       Vector3(rect.Width, rect.Height, 1.0f));
    return &UnitQuad();
}

void Graphic::AddDrawItems(std::vector<DrawItem>& items, int sortingOrder, const RectInt* clip) {
    DrawItem item;
    item.Mesh = CurrentMesh(item.World);
    // Leaving here spares an empty or fully transparent graphic the material work below.
    if (item.Mesh == nullptr || _color.a <= 0.0f) {
        return;
    }
    Material& material = GetMaterial();
    PrepareMaterial(material);
    item.Material = &material;
    item.Layer = Object().Layer();
    item.SortingOrder = sortingOrder;
    if (clip != nullptr) {
        item.Clipped = true;
        item.Clip = *clip;
    }
    items.push_back(item);
}

}  // namespace tessera::engine
