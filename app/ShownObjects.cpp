/*
 * Finds a shown object by the tail of its path and tells where its centre lies on screen. Find
 * splits the path, then searches the current scene root by root, passing over hidden branches.
 * ScreenCentre works on any object with a RectTransform, whether or not Find returned it.
 */
#include "app/ShownObjects.h"

#include <sstream>
#include <vector>

#include "engine/render/SceneCamera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tessera::app {

using engine::SceneObject;
using engine::Transform;

namespace {

// Empty parts are dropped, so "/Menu//Play/" gives the same two segments as "Menu/Play".
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '/')) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// "#N": the Nth child of its parent among those shown.
bool SegmentMatches(const Transform& transform, const std::string& segment) {
    // Counting starts at 0 and skips hidden siblings: with children A (hidden), B and C, "#0" is B
    // and "#1" is C. A lone "#" is compared as a name.
    if (segment.size() > 1 && segment[0] == '#') {
        const Transform* parent = transform.Parent();
        if (parent == nullptr) {
            return false;
        }
        int shown = 0;
        for (int i = 0; i < parent->ChildCount(); ++i) {
            const Transform* child = parent->GetChild(i);
            if (child == &transform) {
                return segment.substr(1) == std::to_string(shown);
            }
            if (child->Object().ActiveSelf()) {
                ++shown;
            }
        }
        return false;
    }
    return transform.Object().Name == segment;
}

// Compares from the last segment upwards, one parent per segment: "Menu/Play" fits Root/Menu/Play
// but not Menu/Panel/Play.
bool PathEndsWith(const Transform& transform, const std::vector<std::string>& segments) {
    const Transform* at = &transform;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (at == nullptr || !SegmentMatches(*at, *it)) {
            return false;
        }
        at = at->Parent();
    }
    return true;
}

// Depth first, a parent before its children, so the first match in tree order wins.
SceneObject* FindIn(Transform& transform, const std::vector<std::string>& segments) {
    if (!transform.Object().ActiveSelf()) {
        return nullptr;
    }
    if (PathEndsWith(transform, segments)) {
        return &transform.Object();
    }
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (SceneObject* found = FindIn(*transform.GetChild(i), segments)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

SceneObject* ShownObjects::Find(const std::string& path) {
    const std::vector<std::string> segments = Segments(path);
    // An empty list would match the first shown object, because PathEndsWith has nothing to
    // reject.
    if (segments.empty() || !engine::Scene::HasCurrent()) {
        return nullptr;
    }
    engine::Scene& scene = engine::Scene::Current();
    for (int i = 0; i < scene.RootCount(); ++i) {
        if (SceneObject* found = FindIn(scene.GetRoot(i).GetTransform(), segments)) {
            return found;
        }
    }
    return nullptr;
}

std::optional<engine::Vector2> ShownObjects::ScreenCentre(const SceneObject& object, core::UiService& ui) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr || ui.UiCamera() == nullptr) {
        return std::nullopt;
    }
    // The rectangle is in the object's own space: X -50 with Width 100 puts the centre at 0, X 0
    // with Width 200 at 100. TransformPoint then takes it to the world.
    const engine::Rect& r = rect->GetRect();
    const engine::Vector3 centre(r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f, 0.0f);
    return engine::RectTransformUtility::WorldToScreenPoint(&ui.UiCamera()->Camera(),
                                                            rect->GetTransform().TransformPoint(centre));
}

}  // namespace tessera::app
