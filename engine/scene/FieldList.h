#pragma once
// The fields a class lets templates and configuration assets set, declared once per class in a
// static DeclareFields beside the fields themselves:
//   static void DeclareFields(FieldList<PieceView>& fields) {
//       fields.Add("_speed", &PieceView::_speed).Add("_target", &PieceView::_target);
//   }
// A JSON key that names no declared field is an error naming it, so a field forgotten in the
// list (or misspelt in the template) is caught when the template or asset is loaded, not ignored.
// A plain record with a field list can be embedded as a field value or loaded as a configuration
// asset (a JSON document under resources/) through the ResourceCache.
// Headers that only declare a field list include FieldListFwd.h instead.
#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/JsonAsset.h"

namespace tessera::engine {

template <class T>
class FieldList {
public:
    using Reader = std::function<void(T&, const nlohmann::json&, const BindContext&)>;
    struct Field {
        std::string Name;
        Reader Read;
    };

    // A member of T or of one of its bases.
    template <class V, class Owner>
    requires std::derived_from<T, Owner> FieldList& Add(std::string name, V Owner::*member) {
        if (Find(name) != nullptr) {
            throw std::logic_error("FieldList::Add(): " + TypeName<T>() + " declares \"" + name + "\" twice");
        }
        _fields.push_back(
            {std::move(name), [member](T& target, const nlohmann::json& value, const BindContext& context) {
                 FieldCodec<V>::Read(target.*member, value, context);
             }});
        return *this;
    }

    // Every field the base class declares.
    template <class Base>
    requires(std::derived_from<T, Base>&& HasFieldList<Base>) FieldList& Include() {
        for (const auto& field : FieldList<Base>::Of().Fields()) {
            if (Find(field.Name) != nullptr) {
                throw std::logic_error("FieldList::Include(): " + TypeName<T>() + " declares \"" +
                                       field.Name + "\" twice");
            }
            _fields.push_back({field.Name, [read = field.Read](T& target, const nlohmann::json& value,
                                                               const BindContext& context) {
                                   read(static_cast<Base&>(target), value, context);
                               }});
        }
        return *this;
    }

    const std::vector<Field>& Fields() const { return _fields; }
    const Field* Find(std::string_view name) const {
        for (const auto& field : _fields) {
            if (field.Name == name) {
                return &field;
            }
        }
        return nullptr;
    }

    // The first key of `object` that names no field.
    std::optional<std::string> FirstUnknown(const nlohmann::json& object) const {
        for (const auto& [key, value] : object.items()) {
            if (Find(key) == nullptr) {
                return key;
            }
        }
        return std::nullopt;
    }

    // Sets the fields present in `object`, in declaration order; others keep their defaults.
    void ReadObject(T& target, const nlohmann::json& object, const BindContext& context) const {
        if (!object.is_object()) {
            context.Fail("expected an object with the fields of " + TypeName<T>() + ", got " + object.dump());
        }
        if (auto unknown = FirstUnknown(object)) {
            throw KeyNotFoundError(context.Describe() + ": " + TypeName<T>() + " has no field \"" + *unknown +
                                   "\"");
        }
        for (const auto& field : _fields) {
            if (auto it = object.find(field.Name); it != object.end()) {
                field.Read(target, *it, context.At((context.Where.empty() ? "" : ".") + field.Name));
            }
        }
    }

    // The list of T, built once from T::DeclareFields (empty for a class without one).
    static const FieldList& Of() {
        static const FieldList list = [] {
            FieldList built;
            if constexpr (HasFieldList<T>) {
                T::DeclareFields(built);
            }
            return built;
        }();
        return list;
    }

private:
    std::vector<Field> _fields;
};

// An embedded record: a JSON object read through the record's own field list.
template <class V>
requires HasFieldList<V>
struct FieldCodec<V> {
    static void Read(V& out, const nlohmann::json& value, const BindContext& context) {
        FieldList<V>::Of().ReadObject(out, value, context);
    }
};

// A configuration asset: the JSON document at `path` read into a fresh record; null when there is
// no such resource. Unknown keys and wrong kinds are errors naming the path and the field.
template <class T>
requires HasFieldList<T> std::unique_ptr<T> LoadConfig(std::string_view path) {
    auto json = JsonAsset::LoadResource(path);
    if (!json) {
        return nullptr;
    }
    auto record = std::make_unique<T>();
    BindContext context;
    context.Source = std::string(path);
    FieldList<T>::Of().ReadObject(*record, json->Value, context);
    return record;
}

}  // namespace tessera::engine
