#pragma once
// The full name of a type, namespace included ("tessera::core::DiContainer"), for messages.
// Taken from the compiler's own spelling of the function signature, so it needs no registry.
#include <string>
#include <string_view>

namespace tessera::engine {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    return __PRETTY_FUNCTION__;
}
}  // namespace detail

template <class T>
std::string TypeName() {
    // g++ spells it "... RawTypeName() [with T = ns::Name; std::string_view = ...]".
    std::string_view raw = detail::RawTypeName<T>();
    const std::string_view marker = "T = ";
    std::size_t begin = raw.find(marker);
    if (begin == std::string_view::npos) {
        return std::string(raw);
    }
    begin += marker.size();
    std::size_t end = raw.find_first_of(";]", begin);
    return std::string(raw.substr(begin, end - begin));
}

}  // namespace tessera::engine
