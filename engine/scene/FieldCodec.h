#pragma once
// Reading one field value from JSON. FieldCodec<V>::Read(V&, json, BindContext) exists for every
// kind a template or configuration may set: bool, integers (range checked), floats, text,
// Vector2/3/4 and colours ([r, g, b, a], {"r": ...} or "#RRGGBB[AA]"), Vector2Int, Quaternion (Euler
// degrees [x, y, z]), enumerations by name (EnumDescription.h), std::optional and std::vector of any of
// these, references to objects (SceneObject*, Transform*) and components (T*) of the same template
// written as paths from its root ("" is the root, "Panel/Slot" a descendant), and resources by path
// (ResourceHandle<R>). Embedded records with their own field lists come with FieldList.h.
// Other modules add kinds by specializing FieldCodec.
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/JsonPrimitiveReader.h"
#include "engine/runtime/TypeName.h"
#include "engine/runtime/Vector.h"
#include "engine/scene/BindContext.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine {

// No codec for a kind: declaring such a field fails to compile.
template <class V>
struct FieldCodec;

namespace detail {
// The object a reference path names in the copy; a MissingObjectError naming the path if none.
SceneObject& ResolveReference(const std::string& path, const BindContext& context);
// In a dry run, checks the path (MissingObjectError); returns false when the value is null.
bool ReadReferencePath(const nlohmann::json& value, const BindContext& context, std::string& path);
float ReadFloat(const nlohmann::json& value, const BindContext& context);
void ReadFloats(const nlohmann::json& value, const BindContext& context, float* out, int count,
                const char* names);
Color ReadColor(const nlohmann::json& value, const BindContext& context);
std::string Quote(std::string_view text);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const nlohmann::json& value, const BindContext& context) {
        const auto read = JsonPrimitiveReader::Bool(value);
        if (!read) {
            context.Fail("expected true or false, got " + value.dump());
        }
        out = *read;
    }
};

template <class V>
requires(std::integral<V> && !std::same_as<V, bool>) struct FieldCodec<V> {
    static void Read(V& out, const nlohmann::json& value, const BindContext& context) {
        const auto read = JsonPrimitiveReader::Integer<V>(value);
        if (!read && read.Fault() == JsonPrimitiveFault::OutOfRange) {
            context.Fail(value.dump() + " is out of range for " + TypeName<V>());
        }
        if (!read) {
            context.Fail("expected a whole number, got " + value.dump());
        }
        out = *read;
    }
};

template <class V>
requires std::floating_point<V>
struct FieldCodec<V> {
    static void Read(V& out, const nlohmann::json& value, const BindContext& context) {
        out = static_cast<V>(detail::ReadFloat(value, context));
    }
};

template <>
struct FieldCodec<double> {
    static void Read(double& out, const nlohmann::json& value, const BindContext& context) {
        if (!value.is_number()) {
            context.Fail("expected a number, got " + value.dump());
        }
        out = value.get<double>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const nlohmann::json& value, const BindContext& context) {
        auto read = JsonPrimitiveReader::Text(value);
        if (!read) {
            context.Fail("expected a text, got " + value.dump());
        }
        out = *read;
    }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& out, const nlohmann::json& value, const BindContext& context) {
        detail::ReadFloats(value, context, &out.x, 2, "xy");
    }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& out, const nlohmann::json& value, const BindContext& context) {
        detail::ReadFloats(value, context, &out.x, 3, "xyz");
    }
};

// Vector4 and Color are one type: read as a colour, which also accepts x, y, z, w.
template <>
struct FieldCodec<Vector4> {
    static void Read(Vector4& out, const nlohmann::json& value, const BindContext& context) {
        out = detail::ReadColor(value, context);
    }
};

template <>
struct FieldCodec<Vector2Int> {
    static void Read(Vector2Int& out, const nlohmann::json& value, const BindContext& context) {
        if (!value.is_array() || value.size() != 2) {
            context.Fail("expected [x, y] whole numbers, got " + value.dump());
        }
        FieldCodec<int>::Read(out.x, value[0], context);
        FieldCodec<int>::Read(out.y, value[1], context);
    }
};

void ReadRotationField(Quaternion& out, const nlohmann::json& value, const BindContext& context);

template <>
struct FieldCodec<Quaternion> {
    static void Read(Quaternion& out, const nlohmann::json& value, const BindContext& context) {
        ReadRotationField(out, value, context);
    }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static_assert(DescribedEnum<E>,
                  "An enumeration field needs TESSERA_DESCRIBE_ENUM beside the enumeration");
    static void Read(E& out, const nlohmann::json& value, const BindContext& context) {
        if (!value.is_string()) {
            context.Fail("expected the name of a " + TypeName<E>() + " value, got " + value.dump());
        }
        const auto& name = value.get_ref<const std::string&>();
        const auto read = EnumDescription<E>::FromName(name);
        if (!read) {
            context.Fail(EnumDescription<E>::UnknownNameMessage(name));
        }
        out = *read;
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void Read(std::vector<E>& out, const nlohmann::json& value, const BindContext& context) {
        if (!value.is_array()) {
            context.Fail("expected a list, got " + value.dump());
        }
        std::vector<E> items(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            FieldCodec<E>::Read(items[i], value[i], context.At("[" + std::to_string(i) + "]"));
        }
        out = std::move(items);
    }
};

template <class E>
struct FieldCodec<std::optional<E>> {
    static void Read(std::optional<E>& out, const nlohmann::json& value, const BindContext& context) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        E item{};
        FieldCodec<E>::Read(item, value, context);
        out = std::move(item);
    }
};

template <>
struct FieldCodec<SceneObject*> {
    static void Read(SceneObject*& out, const nlohmann::json& value, const BindContext& context) {
        std::string path;
        out = nullptr;
        if (detail::ReadReferencePath(value, context, path) && !context.DryRun) {
            out = &detail::ResolveReference(path, context);
        }
    }
};

template <>
struct FieldCodec<Transform*> {
    static void Read(Transform*& out, const nlohmann::json& value, const BindContext& context) {
        std::string path;
        out = nullptr;
        if (detail::ReadReferencePath(value, context, path) && !context.DryRun) {
            out = &detail::ResolveReference(path, context).GetTransform();
        }
    }
};

template <class T>
requires std::derived_from<T, Component>
struct FieldCodec<T*> {
    static void Read(T*& out, const nlohmann::json& value, const BindContext& context) {
        std::string path;
        out = nullptr;
        if (!detail::ReadReferencePath(value, context, path) || context.DryRun) {
            return;
        }
        SceneObject& object = detail::ResolveReference(path, context);
        out = object.GetComponent<T>();
        if (out == nullptr) {
            throw MissingObjectError(context.Describe() + ": the object at " + detail::Quote(path) +
                                     " has no " + TypeName<T>());
        }
    }
};

template <class R>
struct FieldCodec<ResourceHandle<R>> {
    static void Read(ResourceHandle<R>& out, const nlohmann::json& value, const BindContext& context) {
        out.Reset();
        if (value.is_null()) {
            return;
        }
        if (!value.is_string()) {
            context.Fail("expected a resource path, got " + value.dump());
        }
        if (context.DryRun) {
            return;
        }
        try {
            out = ResourceCache::Current().Load<R>(value.get<std::string>());
        } catch (const AssetNotFoundError& error) {
            throw AssetNotFoundError(context.Describe() + ": " + error.what());
        }
    }
};

}  // namespace tessera::engine
