#pragma once
// JsonHelper carries a top-level list the way the kit's servers and files do: as an object whose member
// "Data" holds the array ({"Data": [...]}), described by the generic record Wrapper<T>. Element records are
// described with a Visit member (see platform/storage/JsonHelpers.h), which also fixes member order and the
// number format.
//
// This header pulls in the JSON library; include it only where lists are read or written.
#include <cstddef>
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
    // A document takes many times its text in memory ({} is two bytes of text and a whole JSON value), so a
    // list of more values than this (objects, arrays, texts, numbers and literals, at any depth) is refused
    // before it is parsed.
    static constexpr std::size_t kMaxValues = 800000;

    // The "Data" array of `json`, or nullopt (logged) when the text is not JSON, not an object, has no
    // "Data" array, or holds more than kMaxValues values. Elements of the wrong kind stay default-constructed
    // so the others keep their indices.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view json) {
        if (!WithinValueCap(json)) return std::nullopt;
        return engine::JsonHelpers::UnwrapArray<T>(json);
    }

    // Whether `json` holds at most `maxValues` values, counted without building anything. Text that is no
    // JSON counts what comes before its fault (the parse then refuses it with its own log line).
    static bool CountsAtMost(std::string_view json, std::size_t maxValues);
    // CountsAtMost(json, kMaxValues), with a log line when it does not.
    static bool WithinValueCap(std::string_view json);

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> wrapper{array};
        return engine::JsonHelpers::ToJsonText(wrapper, prettyPrint);
    }
};
