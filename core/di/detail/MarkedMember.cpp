#include "core/di/detail/MarkedMember.h"

#include <mutex>
#include <set>

namespace tessera::core::detail {

namespace {
struct Registry {
    // Objects are filled on the main thread, but a model may be made elsewhere; keep the set whole.
    std::mutex Mutex;
    std::set<const MarkedMember*> Live;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // outlives every static object that holds a marker
    return *registry;
}

void Add(const MarkedMember* marker) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex);
    registry.Live.insert(marker);
}
}  // namespace

MarkedMember::MarkedMember() {
    Add(this);
}

MarkedMember::MarkedMember(const MarkedMember&) {
    Add(this);
}

MarkedMember::~MarkedMember() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex);
    registry.Live.erase(this);
}

std::vector<const MarkedMember*> MarkedMember::Within(const void* begin, std::size_t size) {
    const auto* first = static_cast<const unsigned char*>(begin);
    const auto* last = first + size;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex);
    std::vector<const MarkedMember*> found;
    for (auto it = registry.Live.lower_bound(reinterpret_cast<const MarkedMember*>(first));
         it != registry.Live.end() && reinterpret_cast<const unsigned char*>(*it) < last; ++it) {
        found.push_back(*it);
    }
    return found;
}

}  // namespace tessera::core::detail
