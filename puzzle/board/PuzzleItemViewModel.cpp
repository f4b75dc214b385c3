/*
 * Dresses a pooled piece object for one model and takes the dress off again. UpdateStatic sets
 * mesh, base rotation and material from the bound model, and Unbind clears the same things.
 * SetTurn lays the player's quarter turns over the base rotation that UpdateStatic stored, so it
 * belongs after a binding. Pointer handlers decide nothing and only pass the event on with the
 * piece, while ToScreen and ToScene switch layer, flag and collider together.
 */
#include "puzzle/board/PuzzleItemViewModel.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/input/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "puzzle/model/PieceViewRotation.h"

namespace tessera::puzzle {

namespace {

// Resolved once for the type, as every piece material is written through the same names.
const int TextureId = engine::Shader::PropertyToId("_MainTex");
const int RotationId = engine::Shader::PropertyToId("_Angle");
const int TexScaleId = engine::Shader::PropertyToId("_TexScale");
const int TilingId = engine::Shader::PropertyToId("_Tiling");
const int OffsetId = engine::Shader::PropertyToId("_Offset");

constexpr float DegreesToRadians = 0.017453292f;

std::string Describe(const PuzzleStructItem& item) {
    return "cell (" + std::to_string(item.Position.x) + ", " + std::to_string(item.Position.y) + ") shape " +
           item.PuzzleKey.ToString();
}

}  // namespace

void PuzzleItemViewModel::DeclareFields(engine::FieldList<PuzzleItemViewModel>& fields) {
    fields.Add("_puzzleShader", &PuzzleItemViewModel::_puzzleShader);
}

void PuzzleItemViewModel::Created() {
    _renderer = GetComponent<engine::MeshRenderer>();
    _collider = GetComponent<engine::MeshCollider>();
    // Checked once here because UpdateStatic, ToScreen and ToScene use the two components without
    // a null test.
    if (_renderer == nullptr || _collider == nullptr) {
        throw engine::MissingObjectError("PuzzleItemViewModel::Created(): the piece object " + Object().Name +
                                         " needs a MeshRenderer and a MeshCollider");
    }
}

void PuzzleItemViewModel::UpdateStatic() {
    const PuzzleItemModel* model = _model;
    const PuzzleItemType* type = model != nullptr ? model->PuzzleItemType() : nullptr;
    // Model, shape type and mesh are all tested before anything is changed. Unbind also clears
    // what an earlier binding left, so the piece never shows the old shape after the error.
    if (type == nullptr || type->Mesh() == nullptr) {
        Unbind();
        throw engine::MissingObjectError(
            model == nullptr ? "PuzzleItemViewModel::UpdateStatic(): no piece model bound"
                             : "PuzzleItemViewModel::UpdateStatic(): the piece " +
                                   Describe(model->PuzzleStructItem()) + " has no shape mesh");
    }
    _renderer->SetMesh(type->Mesh());
    // Kept apart from the player's turn, so that SetTurn can start from it each time instead of
    // adding to the current rotation.
    _shapeRotation = PieceViewRotation::Rotation(type->Rotation());
    _turn = 0;
    GetTransform().SetRotation(_shapeRotation);
    BuildMaterial(*model, type->Rotation());
    InBuffer = false;
}

void PuzzleItemViewModel::BuildMaterial(const PuzzleItemModel& model, int rotation) {
    auto material = std::make_unique<engine::Material>(_puzzleShader.Get());
    material->Name = "Piece " + Describe(model.PuzzleStructItem());
    material->SetTexture(TextureId, model.Sprite() != nullptr ? model.Sprite()->GetTexture() : nullptr);
    // Quarter turns become radians: a rotation of 1 gives 90 degrees, about 1.571.
    material->SetFloat(RotationId, static_cast<float>(rotation) * 90.0f * DegreesToRadians);
    material->SetFloat(TexScaleId, 0.5f);
    // Tiling is the share of the picture one cell covers, and the offset below is the cell's grid
    // position. In a puzzle of 4 by 3 cells the tiling is 0.25 by 0.333.
    material->SetVector(TilingId, {1.0f / model.Size().x, 1.0f / model.Size().y, 0.0f, 0.0f});
    const engine::Vector2Int cell = model.PuzzleStructItem().Position;
    material->SetVector(OffsetId, {static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f, 0.0f});
    // The renderer draws with the new material before the old one goes.
    _renderer->SetSharedMaterial(material.get());
    _material = std::move(material);
}

void PuzzleItemViewModel::Unbind() {
    // The renderer lets go of the material before the reset below frees it. It is null when the
    // piece was never created fully.
    if (_renderer != nullptr) {
        _renderer->SetSharedMaterial(nullptr);
        _renderer->SetMesh(static_cast<engine::Mesh*>(nullptr));
    }
    _material.reset();
    _model = nullptr;
    Tween = {};
    _turn = 0;
}

void PuzzleItemViewModel::SetTurn(int turn) {
    // The second modulo brings negative turns into 0 to 3: -1 gives -1 + 4 = 3, and 5 gives 1.
    _turn = ((turn % 4) + 4) % 4;
    // About the board's z axis, which points away from the viewer: a negative angle looks clockwise.
    const engine::Quaternion turned = glm::angleAxis(-static_cast<float>(_turn) * 90.0f * DegreesToRadians,
                                                     engine::Vector3(0.0f, 0.0f, 1.0f));
    // The right-hand rotation applies first, so the turn is about the parent's z axis however the
    // shape itself was rotated.
    GetTransform().SetLocalRotation(turned * _shapeRotation);
}

void PuzzleItemViewModel::OnPointerClick(engine::PointerEventData& eventData) {
    EventOnClick.Invoke(this, eventData);
}

void PuzzleItemViewModel::OnBeginDrag(engine::PointerEventData& eventData) {
    EventOnBeginDrag.Invoke(this, eventData);
}

void PuzzleItemViewModel::OnDrag(engine::PointerEventData& eventData) {
    EventOnDrag.Invoke(this, eventData);
}

void PuzzleItemViewModel::OnEndDrag(engine::PointerEventData& eventData) {
    EventOnEndDrag.Invoke(this, eventData);
}

void PuzzleItemViewModel::ToScreen() {
    Object().SetLayer(engine::Layers::UI);
    InBuffer = true;
    // OnPlace is left alone: InBuffer by itself already makes IsDraggable false.
    _collider->SetEnabled(false);
}

void PuzzleItemViewModel::ToScene() {
    Object().SetLayer(engine::Layers::Default);
    InBuffer = false;
    // Undoes whatever scale the piece was given while it waited in the panel.
    GetTransform().SetLocalScale(engine::Vector3(1.0f));
    _collider->SetEnabled(true);
}

}  // namespace tessera::puzzle
