#pragma once
// `Inject<T>`: a member that the container fills with the object registered under T. It reads like
// a plain non-owning pointer. Declare it in a non-public section and name it in the class's
// TESSERA_INJECT_MEMBERS list (core/di/InjectMembers.h).
#include <cstddef>

#include "core/di/detail/MarkedMember.h"

namespace tessera::core {

template <class T>
class Inject : public detail::MarkedMember {
public:
    using ValueType = T;

    Inject() = default;
    Inject(const Inject&) = default;
    Inject& operator=(const Inject&) = default;
    ~Inject() = default;

    // Set by hand (the container overwrites it at the next fill).
    Inject& operator=(T* value) {
        _value = value;
        return *this;
    }

    T* Get() const { return _value; }
    T* operator->() const { return _value; }
    T& operator*() const { return *_value; }
    explicit operator bool() const { return _value != nullptr; }
    bool operator==(std::nullptr_t) const { return _value == nullptr; }

private:
    T* _value = nullptr;
};

}  // namespace tessera::core
