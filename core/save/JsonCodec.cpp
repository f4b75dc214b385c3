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

std::string Message(const std::string& path, const std::string& reason) {
    return path.empty() ? reason : path + ": " + reason;
}
}  // namespace

JsonReadError::JsonReadError(std::string path, std::string reason)
    : engine::InvalidConversionError(Message(path, reason)),
      _path(std::move(path)),
      _reason(std::move(reason)) {}

JsonReadError JsonReadError::Within(std::string_view member) const {
    std::string path(member);
    if (!_path.empty()) {
        path += _path.front() == '[' ? _path : "." + _path;
    }
    return JsonReadError(path, _reason);
}

JsonReadError JsonReadError::AtIndex(std::size_t index) const {
    std::string path = "[" + std::to_string(index) + "]";
    if (!_path.empty()) {
        path += _path.front() == '[' ? _path : "." + _path;
    }
    return JsonReadError(path, _reason);
}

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
    if (json.is_number()) {
        return static_cast<float>(json.get<double>());
    }
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
    }
    ThrowJsonMismatch("a number", json);
}

std::int64_t IntegerFromJson(const Json& json, std::int64_t min, std::int64_t max) {
    std::int64_t number = 0;
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(max)) {
            throw JsonReadError("", std::to_string(value) + " is out of range");
        }
        number = static_cast<std::int64_t>(value);
    } else if (json.is_number_integer()) {
        number = json.get<std::int64_t>();
    } else if (json.is_number_float()) {
        const double value = json.get<double>();
        if (std::trunc(value) != value || value < static_cast<double>(min) ||
            value > static_cast<double>(max)) {
            throw JsonReadError("", "expected an integer, found " + json.dump());
        }
        number = static_cast<std::int64_t>(value);
    } else {
        ThrowJsonMismatch("an integer", json);
    }
    if (number < min || number > max) {
        throw JsonReadError("", std::to_string(number) + " is out of range");
    }
    return number;
}

}  // namespace detail

}  // namespace tessera::core
