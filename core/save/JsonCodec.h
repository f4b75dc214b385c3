#pragma once
// The JSON form of saved records and design data. A type declares its members once, in the order
// they are written (JsonRecord.h), and the codec does the rest.
//
// Writing: members in that order, floats from their 32-bit value in the shortest form that reads
// back exactly ("1.0", "0.75", "0.1"), enumerations by name, absent strings and objects as null
// (a member declared with JsonLaterField is left out while absent).
// Reading: a member missing from the text keeps the value the type's constructor gave it, unknown
// members are ignored, enumerations come as a name or a defined number. Anything else that does not
// fit is a JsonReadError naming where in the text it is. A record may declare a static
// AfterRead(T&) beside its Fields() to bring read values back into their range.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/save/JsonReadError.h"
#include "core/save/JsonRecord.h"
#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/JsonPrimitiveReader.h"
#include "engine/runtime/Vector.h"

namespace tessera::core {

namespace detail {
[[noreturn]] void ThrowJsonMismatch(const char* expected, const Json& found);
[[noreturn]] void ThrowIntegerFault(engine::JsonPrimitiveFault fault, const Json& found);
Json FloatToJson(float value);
float FloatFromJson(const Json& json);

// Whole numbers may come with a zero fraction ("3.0").
template <class T>
T IntegerFromJson(const Json& json) {
    const auto read =
        engine::JsonPrimitiveReader::Integer<T>(json, engine::JsonPrimitiveReader::WholeFractions::Accept);
    if (!read) {
        ThrowIntegerFault(read.Fault(), json);
    }
    return *read;
}
}  // namespace detail

template <class T, class Enable = void>
struct JsonCodec;

template <>
struct JsonCodec<bool> {
    static Json Write(bool value) { return value; }
    static void Read(const Json& json, bool& value) {
        const auto read = engine::JsonPrimitiveReader::Bool(json);
        if (!read) {
            detail::ThrowJsonMismatch("true or false", json);
        }
        value = *read;
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static_assert(sizeof(T) <= 4 || std::is_signed_v<T>, "unsigned 64-bit members are not used");
    static Json Write(T value) { return value; }
    static void Read(const Json& json, T& value) { value = detail::IntegerFromJson<T>(json); }
};

template <>
struct JsonCodec<float> {
    static Json Write(float value) { return detail::FloatToJson(value); }
    static void Read(const Json& json, float& value) { value = detail::FloatFromJson(json); }
};

// A string that is always there (design data): JSON null reads as empty.
template <>
struct JsonCodec<std::string> {
    static Json Write(const std::string& value) { return value; }
    static void Read(const Json& json, std::string& value) {
        if (json.is_null()) {
            value.clear();
            return;
        }
        auto read = engine::JsonPrimitiveReader::Text(json);
        if (!read) {
            detail::ThrowJsonMismatch("a string", json);
        }
        value = *read;
    }
};

// An absent value is JSON null.
template <class T>
struct JsonCodec<std::optional<T>> {
    static Json Write(const std::optional<T>& value) {
        return value ? JsonCodec<T>::Write(*value) : Json(nullptr);
    }
    static void Read(const Json& json, std::optional<T>& value) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        T read{};
        JsonCodec<T>::Read(json, read);
        value = std::move(read);
    }
};

template <class T>
struct JsonCodec<std::unique_ptr<T>> {
    static Json Write(const std::unique_ptr<T>& value) {
        return value ? JsonCodec<T>::Write(*value) : Json(nullptr);
    }
    static void Read(const Json& json, std::unique_ptr<T>& value) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        auto read = std::make_unique<T>();
        JsonCodec<T>::Read(json, *read);
        value = std::move(read);
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static Json Write(const std::vector<T>& list) {
        Json array = Json::array();
        for (const auto& element : list) {
            array.push_back(JsonCodec<T>::Write(element));
        }
        return array;
    }
    static void Read(const Json& json, std::vector<T>& list) {
        if (!json.is_array()) {
            detail::ThrowJsonMismatch("an array", json);
        }
        std::vector<T> read;
        read.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            try {
                T element{};
                JsonCodec<T>::Read(json[i], element);
                read.push_back(std::move(element));
            } catch (const JsonReadError& error) {
                throw error.AtIndex(i);
            }
        }
        list = std::move(read);
    }
};

namespace detail {
template <class T, std::size_t N>
struct VectorComponents {
    static constexpr std::array<const char*, 4> Names{"x", "y", "z", "w"};

    static Json Write(const T& value) {
        Json object = Json::object();
        for (std::size_t i = 0; i < N; ++i) {
            object[Names[i]] = JsonCodec<typename T::value_type>::Write(value[static_cast<int>(i)]);
        }
        return object;
    }
    // An object whose missing components keep their value and whose other keys are ignored.
    static void Read(const Json& json, T& value) {
        const auto fault = engine::JsonPrimitiveReader::Components(
            json, std::string_view("xyzw", N), {}, [&](std::size_t i, const Json& component) {
                try {
                    JsonCodec<typename T::value_type>::Read(component, value[static_cast<int>(i)]);
                } catch (const JsonReadError& error) {
                    throw error.Within(Names[i]);
                }
            });
        if (fault) {
            ThrowJsonMismatch("an object", json);
        }
    }
};
}  // namespace detail

template <>
struct JsonCodec<engine::Vector2Int> : detail::VectorComponents<engine::Vector2Int, 2> {};
template <>
struct JsonCodec<engine::Vector3> : detail::VectorComponents<engine::Vector3, 3> {};

// By the names of the enumeration's description (TESSERA_DESCRIBE_ENUM beside it).
template <engine::DescribedEnum E>
struct JsonCodec<E> {
    using Description = engine::EnumDescription<E>;
    using Underlying = std::underlying_type_t<E>;

    static Json Write(E value) {
        if (auto name = Description::NameOf(value)) {
            return std::string(*name);
        }
        return static_cast<Underlying>(value);  // not a named member: keep the number
    }
    static void Read(const Json& json, E& value) {
        if (json.is_string()) {
            const auto& text = json.get_ref<const std::string&>();
            const auto read = Description::FromName(text);
            if (!read) {
                throw JsonReadError("", "\"" + text + "\" is not a member name");
            }
            value = *read;
            return;
        }
        if (json.is_number()) {
            const auto number = detail::IntegerFromJson<Underlying>(json);
            const auto read = Description::FromNumber(number);
            if (!read) {
                throw JsonReadError("", std::to_string(number) + " is not a member value");
            }
            value = *read;
            return;
        }
        detail::ThrowJsonMismatch("a member name or number", json);
    }
};

template <JsonRecordType T>
struct JsonCodec<T> {
    static Json Write(const T& value) {
        Json object = Json::object();
        std::apply([&](const auto&... field) { (WriteField(object, value, field), ...); },
                   JsonRecord<T>::Fields());
        return object;
    }
    static void Read(const Json& json, T& value) {
        if (!json.is_object()) {
            detail::ThrowJsonMismatch("an object", json);
        }
        std::apply([&](const auto&... field) { (ReadField(json, value, field), ...); },
                   JsonRecord<T>::Fields());
        // A record may bring values that read fine but make no sense back into range.
        if constexpr (requires { JsonRecord<T>::AfterRead(value); }) {
            JsonRecord<T>::AfterRead(value);
        }
    }

private:
    template <class F>
    using MemberType = std::remove_cvref_t<decltype(std::declval<T&>().*(std::declval<F>().Pointer))>;

    template <class F>
    static void WriteField(Json& object, const T& value, const F& field) {
        const auto& member = value.*(field.Pointer);
        if constexpr (requires { member.has_value(); }) {
            if (field.OmittedWhenAbsent && !member.has_value()) {
                return;
            }
        }
        object[field.Name] = JsonCodec<MemberType<const F&>>::Write(member);
    }

    template <class F>
    static void ReadField(const Json& json, T& value, const F& field) {
        auto it = json.find(field.Name);
        if (it == json.end()) {
            return;
        }
        try {
            JsonCodec<MemberType<const F&>>::Read(*it, value.*(field.Pointer));
        } catch (const JsonReadError& error) {
            throw error.Within(field.Name);
        }
    }
};

// Compact text of a value.
template <class T>
std::string ToJsonText(const T& value) {
    return JsonCodec<T>::Write(value).dump();
}

// Parses text; anything that is not JSON is a JsonReadError.
Json ParseJson(std::string_view text);

template <class T>
void FromJson(const Json& json, T& value) {
    JsonCodec<T>::Read(json, value);
}

}  // namespace tessera::core
