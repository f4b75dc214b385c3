#pragma once
// What a class needs to declare the fields templates and configuration assets may set,
//   static void DeclareFields(FieldList<PieceView>& fields);
// without the JSON parser: headers include this, and only the files that define a field list or
// read fields include FieldList.h (and with it the parser and the field codecs).
#include <concepts>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/scene/ResourceCache.h"

namespace tessera::engine {

struct BindContext;

template <class T>
class FieldList;

// Reads one kind of field value; declared for each kind in FieldCodec.h.
template <class V>
struct FieldCodec;

template <class T>
concept HasFieldList = requires(FieldList<T>& fields) {
    T::DeclareFields(fields);
};

// A configuration asset: the JSON document at `path` read into a fresh record. Defined in
// FieldList.h; a file that loads such a record without it does not link.
template <class T>
requires HasFieldList<T> std::unique_ptr<T> LoadConfig(std::string_view path);

// Records with a field list load as configuration assets unless they bring their own loader.
template <class R>
requires(HasFieldList<R> && !HasStaticLoader<R> &&
         std::default_initializable<R>) struct DefaultResourceLoader<R> {
    static constexpr bool Available = true;
    static std::unique_ptr<R> Load(std::string_view path) { return LoadConfig<R>(path); }
};

}  // namespace tessera::engine
