/*
 * Builds the error position of a value being bound: At lengthens Where on a copy, so the caller's
 * context stays usable for the next value.
 */
#include "engine/scene/BindContext.h"

#include "engine/runtime/Errors.h"

namespace tessera::engine {

BindContext BindContext::At(std::string_view suffix) const {
    BindContext nested = *this;
    nested.Where += suffix;
    return nested;
}

std::string BindContext::Describe() const {
    return Where.empty() ? Source : Source + ": " + Where;
}

void BindContext::Fail(std::string_view what) const {
    throw InvalidConversionError(Describe() + ": " + std::string(what));
}

}  // namespace tessera::engine
