/*
 * Keeps one shared list of active raycasters and, for a pointer position, collects the hit
 * graphics of the canvas on the same object. Activation and deactivation maintain the list. A
 * raycast walks the canvas's graphics in drawing order, gathers hits in the _hits scratch buffer,
 * then appends them to the caller's results in reverse.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace tessera::engine {

namespace {

std::vector<GraphicRaycaster*>& ActiveRaycasters() {
    static std::vector<GraphicRaycaster*> raycasters;
    return raycasters;
}

bool InsideClip(Vector2 point, const RectInt* clip) {
    // Lower bounds are inside and upper bounds outside: with X 10 and XMax 20, x = 10 passes and x
    // = 20 fails, so two clips that share an edge never both claim a point.
    return clip == nullptr ||
           (point.x >= static_cast<float>(clip->X) && point.x < static_cast<float>(clip->XMax()) &&
            point.y >= static_cast<float>(clip->Y) && point.y < static_cast<float>(clip->YMax()));
}

}  // namespace

const std::vector<GraphicRaycaster*>& GraphicRaycaster::Active() {
    return ActiveRaycasters();
}

void GraphicRaycaster::Activated() {
    ActiveRaycasters().push_back(this);
}

GraphicRaycaster::~GraphicRaycaster() {
    // Does nothing when Deactivated() has already taken the pointer out.
    std::erase(ActiveRaycasters(), this);
}

void GraphicRaycaster::Deactivated() {
    std::erase(ActiveRaycasters(), this);
}

Canvas* GraphicRaycaster::GetCanvas() const {
    return Object().GetComponent<Canvas>();
}

int GraphicRaycaster::Priority() const {
    const Canvas* canvas = GetCanvas();
    return BasePriority + (canvas != nullptr ? canvas->SortingOrder : 0);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetCanvas();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled() || !IsActiveAndEnabled()) {
        return;
    }
    const Camera* camera = canvas->WorldCamera();
    const Vector2 point = eventData.Position;
    _hits.clear();
    int depth = 0;
    canvas->ForEachGraphic([&](Graphic& graphic, const RectInt* clip) {
        // Counted before the tests, so depth is the place among all graphics visited, not among
        // the hits: if only the first and third are hit, they get 0 and 2.
        const int order = depth++;
        if (!graphic.RaycastTarget || !InsideClip(point, clip) || !graphic.HitTest(point, camera) ||
            !CanvasGroup::ObjectBlocksRaycasts(graphic.Object())) {
            return;
        }
        const RectTransform* rect = RectTransform::Of(graphic.Object());
        const auto world =
            rect != nullptr ? RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, point, camera)
                            : std::nullopt;
        // A hit without a world point is still reported, placed at the origin.
        _hits.push_back({&graphic.Object(), order, world.value_or(Vector3(0.0f))});
    });
    // Drawn last is on top: report it first.
    for (auto hit = _hits.rbegin(); hit != _hits.rend(); ++hit) {
        RaycastResult result;
        result.Object = hit->Object;
        result.EventCamera = camera;
        result.SortingOrder = canvas->SortingOrder;
        result.Depth = hit->Depth;
        result.WorldPosition = hit->World;
        if (camera != nullptr) {
            // Measured along the camera's rotated +Z axis, not in a straight line: a hit 3 to the
            // side and 4 ahead gives 4.
            result.Distance =
                glm::dot(hit->World - camera->Position, camera->Rotation * Vector3(0.0f, 0.0f, 1.0f));
        }
        results.push_back(result);
    }
}

}  // namespace tessera::engine
