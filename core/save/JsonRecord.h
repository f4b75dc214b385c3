#pragma once
// How a saved record or design-data type is written: its members once, in the order they are
// written, declared beside the type without the JSON parser (the codec is JsonCodec.h):
//
//     template <> struct JsonRecord<SoundState> {
//         static constexpr auto Fields() {
//             return std::make_tuple(JsonField("SoundValue", &SoundState::SoundValue), ...);
//         }
//     };
#include <nlohmann/json_fwd.hpp>
#include <tuple>

namespace tessera::core {

// The JSON type of saved records and design data: members keep the order they are written in.
using Json = nlohmann::ordered_json;

template <class T>
struct JsonRecord;

template <class TOwner, class TMember>
struct JsonFieldInfo {
    const char* Name;
    TMember TOwner::*Pointer;
};

template <class TOwner, class TMember>
constexpr JsonFieldInfo<TOwner, TMember> JsonField(const char* name, TMember TOwner::*pointer) {
    return {name, pointer};
}

template <class T>
concept JsonRecordType = requires {
    JsonRecord<T>::Fields();
};

}  // namespace tessera::core
