/*
 * Keeps each object's local position, rotation and scale, and derives world values from them
 * through the chain of parents. The world matrix is cached: setters mark it and the subtree dirty,
 * and the next read recomputes it from the top down. Parents own their children through unique_ptr
 * while a child points back with a plain pointer, so moving an object means Detach followed by
 * Adopt. The scene root is an ordinary parent internally, but Parent() hides it. Change hooks are
 * called after the tree is in its final state.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <stdexcept>

#include "engine/runtime/Errors.h"
#include "engine/scene/EulerAngles.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine {

Transform::Transform(SceneObject& object) : _object(&object) {}

Transform::~Transform() = default;

void Transform::MarkWorldDirty() {
    // A dirty transform's descendants are dirty already: computing a world matrix computes the
    // parent's first, so a clean descendant under a dirty ancestor cannot exist.
    if (_worldDirty) {
        return;
    }
    _worldDirty = true;
    // The version goes up once per change from clean to dirty, not once per setter call.
    ++_worldVersion;
    for (auto& child : _children) {
        child->_transform.MarkWorldDirty();
    }
}

void Transform::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Normalized because LocalMatrix and the inverse rotations expect a unit quaternion; repeated
    // products would otherwise drift into the scale.
    _localRotation = glm::normalize(rotation);
    MarkWorldDirty();
}

Vector3 Transform::LocalEulerAngles() const {
    return EulerFromQuaternion(_localRotation);
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(QuaternionFromEuler(degrees));
}

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    MarkWorldDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    _localPosition = position;
    _localRotation = glm::normalize(rotation);
    MarkWorldDirty();
}

// Translation times rotation times scale: a point is scaled first, then rotated, then moved.
Matrix4x4 Transform::LocalMatrix() const {
    Matrix4x4 m = glm::translate(Matrix4x4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

// Recursion climbs only as far as the first clean ancestor. Though const, it fills the cache, and
// the returned reference shows later changes once the matrix is recomputed, so copy it to keep a
// value.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_worldDirty) {
        const Transform* parent = _parent != nullptr ? &_parent->_transform : nullptr;
        _world = parent != nullptr ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        _worldDirty = false;
    }
    return _world;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

std::uint64_t Transform::WorldVersion() const {
    // Cleaning the cache first is what makes the number usable for comparison. If the transform
    // stayed dirty, the next change would return early from MarkWorldDirty and the version would
    // not move.
    LocalToWorldMatrix();
    return _worldVersion;
}

Vector3 Transform::Position() const {
    // The fourth column of the world matrix holds the translation.
    return Vector3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* parent = _parent != nullptr ? &_parent->_transform : nullptr;
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

// Multiplies the local rotations from here up to the root, so scale plays no part. A parent turned
// 90 degrees about Y and a child turned 30 about Y give 120.
Quaternion Transform::Rotation() const {
    Quaternion world = _localRotation;
    for (const SceneObject* p = _parent; p != nullptr; p = p->_transform._parent) {
        world = p->_transform._localRotation * world;
    }
    return glm::normalize(world);
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* parent = _parent != nullptr ? &_parent->_transform : nullptr;
    // Takes the parent's rotation out again: with the parent at 90 degrees about Y, asking for 120
    // stores a local 30.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::EulerAngles() const {
    return EulerFromQuaternion(Rotation());
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(QuaternionFromEuler(degrees));
}

// Only the diagonal is returned, so any shear from a rotated child under an unevenly scaled parent
// is left out.
Vector3 Transform::LossyScale() const {
    // The world matrix with the world rotation taken out leaves the scale on its diagonal.
    const glm::mat3 rotationScale = glm::mat3(LocalToWorldMatrix());
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(Rotation())) * rotationScale;
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

Vector3 Transform::Right() const {
    return Rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::Forward() const {
    return Rotation() * Vector3(0, 0, 1);
}

// Points take position, rotation and scale; vectors drop position, and directions take rotation
// alone. For an unrotated top-level object at (1, 0, 0) with scale 2, the input (3, 0, 0) becomes
// (7, 0, 0) as a point, (6, 0, 0) as a vector and (3, 0, 0) as a direction.
Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(LocalToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(WorldToLocalMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return Vector3(LocalToWorldMatrix() * Vector4(vector, 0.0f));
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return Vector3(WorldToLocalMatrix() * Vector4(vector, 0.0f));
}

// Objects directly under the scene root report no parent, although their _parent is set. Code in
// this class that needs the real link uses _parent.
Transform* Transform::Parent() const {
    if (_parent == nullptr || _parent->_isSceneRoot) {
        return nullptr;
    }
    return &_parent->_transform;
}

// A transform counts as a child of itself, which SetParent relies on. The walk uses the raw links,
// so it reaches the scene root too.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr;
         t = t->_parent != nullptr ? &t->_parent->_transform : nullptr) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// Needs a parent. The caller receives ownership and must place the object again, or it is
// destroyed with the returned pointer.
std::unique_ptr<SceneObject> Transform::Detach() {
    auto& siblings = _parent->_transform._children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == _object; });
    // Moved out before the erase, which would otherwise destroy the object along with its slot.
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return self;
}

void Transform::Adopt(std::unique_ptr<SceneObject> child, int index) {
    Transform& childTransform = child->_transform;
    childTransform._parent = _object;
    // Out-of-range positions are pulled in: with 3 children, index 9 appends and -1 inserts at the
    // front.
    index = std::clamp(index, 0, ChildCount());
    _children.insert(_children.begin() + index, std::move(child));
    // The cached world matrix was computed under another parent or none, so it has to be
    // recomputed.
    childTransform.MarkWorldDirty();
}

// Null means the scene root. All checks come before the first change, so a refused move leaves the
// tree as it was.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& self = *_object;
    if (self._isSceneRoot) {
        throw std::invalid_argument("Transform::SetParent(): the scene root has no parent");
    }
    Transform& target = parent != nullptr ? *parent : self.GetScene().RootTransform();
    if (&target.Object().GetScene() != &self.GetScene()) {
        throw std::invalid_argument("Transform::SetParent(): the new parent belongs to another scene");
    }
    // Such a move would make the object own itself through its children, cut off from the scene.
    if (target.IsChildOf(*this)) {
        throw std::invalid_argument("Transform::SetParent(): \"" + self.Name +
                                    "\" cannot become a child of itself or of its own descendant");
    }
    // With the same parent, the placement needs no work; the object just moves to the end, and no
    // parent-changed hook runs.
    if (_parent == target._object) {
        SetAsLastSibling();
        return;
    }
    // Both are copied before detaching, while the old parent chain can still be followed.
    const Matrix4x4 world = LocalToWorldMatrix();
    const Quaternion worldRotation = Rotation();
    const bool wasActive = self._activeInHierarchy;
    SceneObject* oldParent = _parent;
    std::unique_ptr<SceneObject> owned;
    if (oldParent != nullptr) {
        owned = Detach();
    } else {
        throw std::logic_error("Transform::SetParent(): \"" + self.Name + "\" is not placed in the scene");
    }
    target.Adopt(std::move(owned), target.ChildCount());
    if (worldPositionStays) {
        KeepWorldPlacement(world, worldRotation);
    }
    // Flags are updated before any hook, and wasActive tells the delivery what changed. The
    // notifications follow last, so that every hook sees the new parent, placement and active
    // state.
    self.UpdateHierarchyFlags(target._object->_activeInHierarchy);
    self.DeliverActivityChange(wasActive);
    NotifyParentChanged();
    oldParent->_transform.NotifyChildrenChanged();
    target.NotifyChildrenChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw ArgumentOutOfRangeError("index", std::to_string(index));
    }
    return &_children[static_cast<std::size_t>(index)]->_transform;
}

int Transform::GetSiblingIndex() const {
    if (_parent == nullptr) {
        return 0;
    }
    const auto& siblings = _parent->_transform._children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == _object) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (_parent == nullptr) {
        return;
    }
    auto& siblings = _parent->_transform._children;
    // Having a parent means being in its list, so the list has at least one entry and the clamp's
    // bounds are valid.
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    auto fromIt = siblings.begin() + from;
    auto toIt = siblings.begin() + to;
    if (from < to) {
        // Rotating shifts only the siblings in between. In A B C D, moving B from 1 to 3 gives A C
        // D B; the other branch, moving D from 3 to 1, gives A D B C.
        std::rotate(fromIt, fromIt + 1, toIt + 1);
    } else {
        std::rotate(toIt, fromIt, fromIt + 1);
    }
    _parent->_transform.NotifyChildrenChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

// Searches below this transform only, and inactive objects are found too. An empty path returns
// this transform, and empty or "." segments are skipped. The first child with a matching name is
// followed with no going back, so a later sibling of the same name is not tried.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        const Transform* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->Name == name) {
                next = &child->_transform;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

// Must run after Adopt, as it reads the new parent from _parent. Without rotation, an object at
// world x 10 with scale 1, put under a parent at x 4 with scale 2, gets local x 3 and scale 0.5.
void Transform::KeepWorldPlacement(const Matrix4x4& world, const Quaternion& worldRotation) {
    // Rotation from the quaternions (exact even at zero scale), position from the matrices, and
    // the scale that is left once the local rotation is taken out.
    const Transform& parent = _parent->_transform;
    const Matrix4x4 local = glm::inverse(parent.LocalToWorldMatrix()) * world;
    _localPosition = Vector3(local[3]);
    _localRotation = glm::normalize(glm::inverse(parent.Rotation()) * worldRotation);
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(_localRotation)) * glm::mat3(local);
    _localScale = {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
    MarkWorldDirty();
}

// Covers the whole subtree, since a new parent changes the ancestors of every descendant. Each
// component's state is asked just before its call, so one that an earlier hook disabled is
// skipped.
void Transform::NotifyParentChanged() {
    // Indices, not iterators: a hook may add components or children.
    for (std::size_t i = 0; i < _object->_components.size(); ++i) {
        if (_object->_components[i]->IsActiveAndEnabled()) {
            _object->_components[i]->TransformParentChanged();
        }
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        _children[i]->_transform.NotifyParentChanged();
    }
}

// Stays on this object and does not descend. The count is read anew on each pass, so a component
// appended by a hook is visited as well.
void Transform::NotifyChildrenChanged() {
    for (std::size_t i = 0; i < _object->_components.size(); ++i) {
        if (_object->_components[i]->IsActiveAndEnabled()) {
            _object->_components[i]->TransformChildrenChanged();
        }
    }
}

}  // namespace tessera::engine
