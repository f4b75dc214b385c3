#pragma once
// The visible, touchable piece: the shape's mesh turned to face the board camera, its own material
// that cuts the piece's share out of the level picture, and a collider that hears drags. It lies
// under the board's piece container, or under a side-panel slot while it waits there; the board
// and the panel read and write its two flags, OnPlace and InBuffer.
#include <memory>

#include "core/views/CollectionItemViewModel.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Event.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ResourceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "puzzle/model/PuzzleItemModel.h"

namespace tessera::engine {
class MeshCollider;
class MeshRenderer;
}  // namespace tessera::engine

namespace tessera::puzzle {

// The model is held by pointer: piece models are neither copyable nor default-constructible, and
// they belong to the board's piece collection, which outlives every binding.
class PuzzleItemViewModel : public core::CollectionItemViewModel<PuzzleItemModel*>,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler,
                            public engine::IPointerClickHandler {
public:
    static void DeclareFields(engine::FieldList<PuzzleItemViewModel>& fields);

    // Takes the bound model's mesh, turns the piece by its rotation and builds its material. A
    // model without a shape (or without a mesh) is a MissingObjectError and leaves the piece
    // unbound.
    void UpdateStatic() override;
    // The piece goes back to its pool: its material (which points at a picture the sprite cache may
    // drop) is freed and the model forgotten, so nothing keeps the old puzzle alive.
    void Unbind();

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // To the side panel: layer "UI", InBuffer, no collider.
    void ToScreen();
    // To the board: layer "Default", not InBuffer, unit scale, collider on.
    void ToScene();

    bool OnPlace = false;
    bool InBuffer = false;
    bool IsDraggable() const { return !OnPlace && !InBuffer; }
    // A tween moving the piece that a panel slot stops before it moves the piece itself.
    engine::TweenHandle Tween;

    engine::Event<PuzzleItemViewModel*, engine::PointerEventData&> EventOnBeginDrag;
    engine::Event<PuzzleItemViewModel*, engine::PointerEventData&> EventOnDrag;
    engine::Event<PuzzleItemViewModel*, engine::PointerEventData&> EventOnEndDrag;
    // A tap on the piece (a press and release without a drag).
    engine::Event<PuzzleItemViewModel*, engine::PointerEventData&> EventOnClick;

    // Quarter turns clockwise the player sees the piece turned by (0 to 3); it fits its cell only
    // at 0. The whole piece turns, picture and outline together.
    int Turn() const { return _turn; }
    void SetTurn(int turn);

    // The material of the current binding; null while unbound.
    const engine::Material* Material() const { return _material.get(); }
    engine::MeshRenderer* Renderer() const { return _renderer; }
    engine::MeshCollider* Collider() const { return _collider; }

protected:
    void Created() override;

private:
    void BuildMaterial(const PuzzleItemModel& model, int rotation);

    engine::ResourceHandle<engine::Shader> _puzzleShader;
    engine::MeshRenderer* _renderer = nullptr;
    engine::MeshCollider* _collider = nullptr;
    std::unique_ptr<engine::Material> _material;
    engine::Quaternion _shapeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int _turn = 0;
};

}  // namespace tessera::puzzle
