#pragma once
// `ThroughInject<T>`: a member holding an object that its owner made (typically in its constructor)
// and owns; when the owner is filled, this object's own marked members are filled in turn. The member
// itself is never assigned by the container. Declare it in a non-public section and name it in the
// class's TESSERA_INJECT_MEMBERS list.
#include <cstddef>
#include <memory>
#include <utility>

#include "core/di/detail/MarkedMember.h"

namespace tessera::core {

template <class T>
class ThroughInject : public detail::MarkedMember {
public:
    using ValueType = T;

    ThroughInject() = default;
    explicit ThroughInject(std::unique_ptr<T> value) : _value(std::move(value)) {}
    ThroughInject(ThroughInject&& other) noexcept
        : detail::MarkedMember(other), _value(std::move(other._value)) {}
    ThroughInject& operator=(ThroughInject&& other) noexcept {
        _value = std::move(other._value);
        return *this;
    }
    ~ThroughInject() = default;

    ThroughInject& operator=(std::unique_ptr<T> value) {
        _value = std::move(value);
        return *this;
    }

    T* Get() const { return _value.get(); }
    T* operator->() const { return _value.get(); }
    T& operator*() const { return *_value; }
    explicit operator bool() const { return _value != nullptr; }
    bool operator==(std::nullptr_t) const { return _value == nullptr; }

private:
    std::unique_ptr<T> _value;
};

}  // namespace tessera::core
