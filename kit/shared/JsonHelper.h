#pragma once
// JsonHelper carries a top-level list the way the kit's servers and files do: as an object whose member
// "Data" holds the array ({"Data": [...]}), described by the generic record Wrapper<T>. Element records are
// described with a Visit member (see platform/storage/JsonHelpers.h), which also fixes member order and the
// number format.
//
// This header pulls in the JSON library; include it only where lists are read or written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/JsonHelpers.h"

template <class T>
struct Wrapper {
    std::vector<T> Data;

    template <class V>
    void Visit(V& v) {
        v("Data", Data);
    }
};

class JsonHelper {
public:
    // The "Data" array of `json`, or nullopt (logged) when the text is not JSON, not an object, or has no
    // "Data" array. Elements of the wrong kind stay default-constructed so the others keep their indices.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view json) {
        return engine::JsonHelpers::UnwrapArray<T>(json);
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> wrapper{array};
        return engine::JsonHelpers::ToJsonText(wrapper, prettyPrint);
    }
};
