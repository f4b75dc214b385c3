#include "core/save/JsonCodec.h"

#include <charconv>
#include <cstdlib>

namespace tessera::core {

namespace {
const char* KindName(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "a fractional number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        default:
            return "something else";
    }
}

}  // namespace

Json ParseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        throw JsonReadError("", std::string("not JSON (") + error.what() + ")");
    }
}

namespace detail {

void ThrowJsonMismatch(const char* expected, const Json& found) {
    throw JsonReadError("", std::string("expected ") + expected + ", found " + KindName(found));
}

Json FloatToJson(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The shortest decimal that reads back as this float; as a double it prints the same digits, and
    // the writer adds ".0" to whole numbers.
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits - 1, value);
    *result.ptr = '\0';
    return std::strtod(digits, nullptr);
}

float FloatFromJson(const Json& json) {
    const auto read =
        engine::JsonPrimitiveReader::Float(json, engine::JsonPrimitiveReader::NonFiniteNames::Accept);
    if (!read) {
        ThrowJsonMismatch("a number", json);
    }
    return *read;
}

void ThrowIntegerFault(engine::JsonPrimitiveFault fault, const Json& found) {
    // A fractional number is not an integer, however large; a whole one says it does not fit.
    if (fault == engine::JsonPrimitiveFault::WrongKind) {
        ThrowJsonMismatch("an integer", found);
    }
    if (fault == engine::JsonPrimitiveFault::Fractional || found.is_number_float()) {
        throw JsonReadError("", "expected an integer, found " + found.dump());
    }
    throw JsonReadError("", found.dump() + " is out of range");
}

}  // namespace detail

}  // namespace tessera::core
