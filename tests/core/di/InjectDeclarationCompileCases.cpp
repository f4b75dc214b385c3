// Compiled by ctest, not linked: each CASE_ macro plants one mistake that must stop the build.
#include "core/di/DiContainer.h"

namespace cases {

struct Service {};
struct Other {};

class Base {
    TESSERA_INJECT_MEMBERS(Base, void, _service)
protected:
    tessera::core::Inject<Service> _service;
};

class Unrelated {};

#if defined(CASE_DUPLICATE)
class Owner : public Base {
    TESSERA_INJECT_MEMBERS(Owner, Base, _other, _second, _other)
#elif defined(CASE_BASE_MEMBER)
class Owner : public Base {
    TESSERA_INJECT_MEMBERS(Owner, Base, _other, _second, _service)
#elif defined(CASE_NOT_A_MARKER)
class Owner : public Base {
    TESSERA_INJECT_MEMBERS(Owner, Base, _other, _second, _plain)
#elif defined(CASE_NOT_A_BASE)
class Owner : public Base {
    TESSERA_INJECT_MEMBERS(Owner, Unrelated, _other, _second)
#else
class Owner : public Base {
    TESSERA_INJECT_MEMBERS(Owner, Base, _other, _second)
#endif
public:
    int Plain() const {
        return _plain;
    }

private:
    tessera::core::Inject<Other> _other;
    tessera::core::Inject<Service> _second;
    int _plain = 0;
};

void Use() {
    tessera::core::DiContainer container;
    Owner owner;
    container.ResolveAll(owner);
}

}  // namespace cases
