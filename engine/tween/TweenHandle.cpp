/*
 * Forwards each handle operation to the manager that made the handle, looked up by serial on every
 * call. When that manager is gone, queries return false and settings do nothing, yet the handle is
 * still returned so chains keep working.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenManager.h"

namespace tessera::engine {

// A non-null owner doesn't mean the tween still runs; the manager checks index and generation
// itself.
TweenManager* TweenHandle::Owner() const {
    return IsValid() ? TweenManager::Find(Manager) : nullptr;
}

bool TweenHandle::IsActive() const {
    TweenManager* owner = Owner();
    return owner != nullptr && owner->IsActive(*this);
}

bool TweenHandle::Kill(bool complete) const {
    TweenManager* owner = Owner();
    return owner != nullptr && owner->Kill(*this, complete);
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenManager* owner = Owner()) {
        owner->SetEase(*this, ease);
    }
    return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
    if (TweenManager* owner = Owner()) {
        owner->SetTarget(*this, target);
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (TweenManager* owner = Owner()) {
        owner->SetOnComplete(*this, std::move(callback));
    }
    return *this;
}

}  // namespace tessera::engine
