#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, the
// parent itself and the children in sibling order (the first child is drawn and laid out first).
// The transform owns its children's objects. The world matrix is cached and recomputed only after
// a change to this transform or one of its ancestors.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/runtime/Vector.h"

namespace tessera::engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& object);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *_object; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    // Degrees, applied z, then x, then y.
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // World placement.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    // The world scale as far as a scale can describe it (exact without skew).
    Vector3 LossyScale() const;

    Vector3 Right() const;    // world +x of this transform
    Vector3 Up() const;       // world +y
    Vector3 Forward() const;  // world +z

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Matrix4x4 LocalMatrix() const;

    // Points are moved, turned and scaled; directions only turned; vectors turned and scaled.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // Null for an object at the scene root (and for one not yet placed in a scene).
    Transform* Parent() const;
    // Moves this object under `parent` (null: the scene root) as its last child. With
    // worldPositionStays the world placement is kept and the local one recomputed; without it the
    // local placement is kept. Activation hooks follow if the move changes activity.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Indices outside 0..count-1 are clamped to it.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by names separated by '/' ("Panel/Slot"); null when there is none.
    Transform* Find(std::string_view path) const;
    // True for this transform itself and for any descendant of `ancestor`.
    bool IsChildOf(const Transform& ancestor) const;

    // Counts changes of the world placement of this transform (its own or an ancestor's), so a
    // renderer or a layout can tell cheaply whether it must refresh.
    std::uint64_t WorldVersion() const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class SceneTemplate;

    void MarkWorldDirty();
    void KeepWorldPlacement(const Matrix4x4& world, const Quaternion& worldRotation);
    // Ownership moves; no hooks, no activity change (the callers handle those).
    std::unique_ptr<SceneObject> Detach();
    void Adopt(std::unique_ptr<SceneObject> child, int index);
    void NotifyChildrenChanged();
    void NotifyParentChanged();

    SceneObject* _object;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};

    mutable Matrix4x4 _world{1.0f};
    mutable bool _worldDirty = true;
    mutable std::uint64_t _worldVersion = 0;
};

}  // namespace tessera::engine
