#pragma once
// Reading single JSON values (true or false, whole numbers in a type's range, numbers, texts, the
// components of a vector), as the template reader and the saved-game codec both need them. It only says what
// was wrong with a value (a JsonPrimitiveFault); each reader words its own message and names the place its
// own way (a template path and field, a position in a saved record). Works with any nlohmann JSON type.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tessera::engine {

enum class JsonPrimitiveFault {
    WrongKind,   // not the kind of value asked for (a text for a number)
    Fractional,  // a number with a fraction where a whole number belongs
    OutOfRange,  // a whole number the type cannot hold
};

// What was wrong with the shape of a vector; the component it concerns, if one.
struct JsonVectorFault {
    enum class Kind {
        WrongShape,        // not an object (nor a list where lists are taken), or a list of another length
        UnknownComponent,  // a key that names no component
        MissingComponent,  // a component left out where every one is required
    };
    Kind What = Kind::WrongShape;
    std::string Component;
};

// A value read, or what was wrong with it.
template <class T>
class JsonPrimitive {
public:
    JsonPrimitive(T value) : _value(std::move(value)) {}
    JsonPrimitive(JsonPrimitiveFault fault) : _fault(fault) {}

    explicit operator bool() const { return _value.has_value(); }
    const T& operator*() const { return *_value; }
    JsonPrimitiveFault Fault() const { return _fault; }

private:
    std::optional<T> _value;
    JsonPrimitiveFault _fault = JsonPrimitiveFault::WrongKind;
};

class JsonPrimitiveReader {
public:
    // Whether a whole number may be written with a fraction part ("3.0"); saved records written by
    // other tools do that, templates are written by hand and must say what they mean.
    enum class WholeFractions { Refuse, Accept };
    // Whether numbers that JSON cannot hold are read from their names ("NaN", "Infinity",
    // "-Infinity"), the way the saved-game codec writes them.
    enum class NonFiniteNames { Refuse, Accept };

    template <class Json>
    static JsonPrimitive<bool> Bool(const Json& json) {
        if (!json.is_boolean()) {
            return JsonPrimitiveFault::WrongKind;
        }
        return json.template get<bool>();
    }

    // A whole number that fits T.
    template <class T, class Json>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) static JsonPrimitive<T> Integer(
        const Json& json, WholeFractions fractions = WholeFractions::Refuse) {
        constexpr auto min = std::numeric_limits<T>::min();
        constexpr auto max = std::numeric_limits<T>::max();
        if (json.is_number_unsigned()) {
            const auto number = json.template get<std::uint64_t>();
            if (std::cmp_greater(number, max)) {
                return JsonPrimitiveFault::OutOfRange;
            }
            return static_cast<T>(number);
        }
        if (json.is_number_integer()) {
            const auto number = json.template get<std::int64_t>();
            if (std::cmp_less(number, min) || std::cmp_greater(number, max)) {
                return JsonPrimitiveFault::OutOfRange;
            }
            return static_cast<T>(number);
        }
        if (json.is_number_float() && fractions == WholeFractions::Accept) {
            const double number = json.template get<double>();
            if (std::trunc(number) != number) {
                return JsonPrimitiveFault::Fractional;
            }
            if (!(number >= static_cast<double>(min) && number <= static_cast<double>(max))) {
                return JsonPrimitiveFault::OutOfRange;
            }
            return static_cast<T>(number);
        }
        return JsonPrimitiveFault::WrongKind;
    }

    template <class Json>
    static JsonPrimitive<float> Float(const Json& json, NonFiniteNames names = NonFiniteNames::Refuse) {
        if (json.is_number()) {
            return static_cast<float>(json.template get<double>());
        }
        if (names == NonFiniteNames::Accept && json.is_string()) {
            if (auto number = NonFinite(json.template get_ref<const std::string&>())) {
                return *number;
            }
        }
        return JsonPrimitiveFault::WrongKind;
    }

    template <class Json>
    static JsonPrimitive<std::string> Text(const Json& json) {
        if (!json.is_string()) {
            return JsonPrimitiveFault::WrongKind;
        }
        return json.template get<std::string>();
    }

    // How a vector may be written: {"x": 1, "y": 2} always; [1, 2] too where lists are taken.
    struct VectorForm {
        bool TakesList = false;
        bool RequiresEvery = false;
        bool RefusesUnknown = false;
    };

    // Hands each component present to read(index, json) in the order of `names` (one letter per
    // component, "xyz"); the reader of a component reports its own faults. Returns what was wrong
    // with the vector's shape: a wrong kind, length or key before any component is read, a missing
    // component when the components before it have been read.
    template <class Json, class ReadComponent>
    static std::optional<JsonVectorFault> Components(const Json& json, std::string_view names,
                                                     VectorForm form, ReadComponent&& read) {
        using Kind = JsonVectorFault::Kind;
        if (json.is_array()) {
            if (!form.TakesList || json.size() != names.size()) {
                return JsonVectorFault{Kind::WrongShape, {}};
            }
            for (std::size_t i = 0; i < names.size(); ++i) {
                read(i, json[i]);
            }
            return std::nullopt;
        }
        if (!json.is_object()) {
            return JsonVectorFault{Kind::WrongShape, {}};
        }
        if (form.RefusesUnknown) {
            for (const auto& [key, component] : json.items()) {
                if (key.size() != 1 || names.find(key[0]) == std::string_view::npos) {
                    return JsonVectorFault{Kind::UnknownComponent, key};
                }
            }
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string key(1, names[i]);
            if (auto it = json.find(key); it != json.end()) {
                read(i, *it);
            } else if (form.RequiresEvery) {
                return JsonVectorFault{Kind::MissingComponent, key};
            }
        }
        return std::nullopt;
    }

private:
    static std::optional<float> NonFinite(const std::string& name) {
        if (name == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (name == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (name == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
        return std::nullopt;
    }
};

}  // namespace tessera::engine
