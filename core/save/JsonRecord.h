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
    // A member added to a record after it was first stored: left out of the text while it holds
    // no value, so records without it keep the text they always had.
    bool OmittedWhenAbsent = false;
};

template <class TOwner, class TMember>
constexpr JsonFieldInfo<TOwner, TMember> JsonField(const char* name, TMember TOwner::*pointer) {
    return {name, pointer};
}

// For an optional member written only while it holds a value (reading it is as for any member).
template <class TOwner, class TMember>
constexpr JsonFieldInfo<TOwner, TMember> JsonLaterField(const char* name, TMember TOwner::*pointer) {
    return {name, pointer, true};
}

template <class T>
concept JsonRecordType = requires {
    JsonRecord<T>::Fields();
};

}  // namespace tessera::core
