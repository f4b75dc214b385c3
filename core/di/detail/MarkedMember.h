#pragma once
// The common base of the member markers. Every live marker records its own address, so that the
// container can find a marked member that its class forgot to declare: any marker lying inside an
// object's storage that the object's declarations do not name is a loud error.
#include <cstddef>
#include <vector>

namespace tessera::core::detail {

class MarkedMember {
protected:
    MarkedMember();
    MarkedMember(const MarkedMember&);
    MarkedMember& operator=(const MarkedMember&) = default;
    ~MarkedMember();

public:
    // The live markers whose address lies in [begin, begin + size), in address order.
    static std::vector<const MarkedMember*> Within(const void* begin, std::size_t size);
};

}  // namespace tessera::core::detail
