#pragma once
// JsonHelpers turns the game's plain records into JSON text and back, with the conventions the kit's files
// and servers use: members in declaration order, pretty printing for files, parsing "with overwrite", and
// top-level arrays wrapped as {"Data": [...]}.
//
// Describing a record. A record lists its fields once, by name, in a member template; the same list drives
// writing and reading:
//
//     struct PlayerData {
//         bool isUnlocked = false;
//         template <class V> void Visit(V& v) { v("isUnlocked", isUnlocked); }
//     };
//     struct SaveData {
//         float MusicVolume = 1;
//         int Level = 1;
//         std::vector<PlayerData> PlayersData;
//         template <class V> void Visit(V& v) {
//             v("MusicVolume", MusicVolume);
//             v("Level", Level);
//             v("PlayersData", PlayersData);
//         }
//     };
//
// The record's header needs nothing from this library. Field types: bool, any integer type, float, double,
// std::string, std::vector of a field type, nested records, enumerations (written as their integer value),
// and ordered_json itself (copied as is). A record is written as if it were const: Visit must not change it.
//
// Writing: ToJson(record) gives an ordered_json object; PrettyPrint / Compact give text.
//
// Pretty-print format (fixed, because the save file's digest is taken over this exact text):
//   - 4-space indentation, one member or array element per line, "name": value with one space after the
//     colon, no trailing newline; an empty array or object is written [] or {};
//   - members in the order they were added (a record's Visit order);
//   - a float field is written with the fewest significant digits that read back as the same 32-bit float
//     (0.1f -> 0.1, 1.0f -> 1.0, 1.1718113f -> 1.1718113); a double field with the fewest that read back as
//     the same double. Checked over all 4,278,190,080 finite floats: every one reads back bit for bit,
//     through a double or straight into a float, and all but two are as short as possible; those two,
//     +-7.038531e-26, are written at double precision (7.038530691851209e-26) because their shortest text
//     would read back as a neighbouring float once it has passed through a double;
//   - number layout: a decimal point is always present unless there is an exponent, so a float never reads
//     as an integer (1.0, 100.0, 0.0001, 123456.79); exponent form, with a sign and at least two exponent
//     digits, below 1e-4 and from 1e15 on (1e-05, 1e-07, 1e+15, 3.4028235e+38);
//   - a NaN or infinite number is written null (JSON has no such numbers; reading null back into a number
//     is a wrong type, so the field keeps its value);
//   - strings in UTF-8 as they are, with ", \ and control characters escaped (\n, \t, ... or \u001f);
//     bytes that are not valid UTF-8 are replaced by U+FFFD rather than failing the whole write.
// Compact is the same without any whitespace.
//
// Reading with overwrite: ParseWithOverwrite(text, record) changes only the members present in the text; a
// member the text lacks keeps the value the record had, and members the record does not know are ignored.
// A member of the wrong type (a string for an int, 2.5 for an int, a number beyond the field's range, null)
// is logged and skipped; the rest of the record is still read. A number beyond any double (1e400) is such a
// number beyond its field's range, wherever it stands: the text is still read, and an ordered_json field
// holds it as an infinity. A present array replaces the whole vector,
// each element starting from its default-constructed value; an element of the wrong type stays default, so
// the indices of the others still line up. Text that is not JSON, or not the expected kind of value at the
// top, changes nothing and returns false.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/storage/JsonFwd.h"

namespace engine {

namespace json_binding {

// Where a value sits in the document, built into text only when something is wrong with it.
struct Location {
    const Location* parent = nullptr;
    std::string_view member;
    size_t index = 0;
    bool isElement = false;

    std::string Describe() const;
};

void ReportWrongType(const Location& where, const ordered_json& value, const char* expected);
void ReportOutOfRange(const Location& where, const ordered_json& value);

class Writer;
class OverwriteReader;

template <class T>
concept Record = requires(T& record, Writer& writer, OverwriteReader& reader) {
    record.Visit(writer);
    record.Visit(reader);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kAlwaysFalse = false;

double ShortestFloat(float value);

template <class T>
ordered_json Write(const T& value);
template <class T>
bool Read(const ordered_json& json, T& target, const Location& where);

class Writer {
public:
    explicit Writer(ordered_json& object) : object_(object) {}
    template <class F>
    void operator()(std::string_view name, const F& field) {
        object_[std::string(name)] = Write(field);
    }

private:
    ordered_json& object_;
};

class OverwriteReader {
public:
    OverwriteReader(const ordered_json& object, const Location& where) : object_(object), where_(where) {}
    template <class F>
    void operator()(std::string_view name, F& field) {
        auto it = object_.find(std::string(name));
        if (it == object_.end()) return;
        Location member{&where_, name};
        Read(*it, field, member);
    }

private:
    const ordered_json& object_;
    const Location& where_;
};

template <class T>
ordered_json Write(const T& value) {
    if constexpr (std::is_same_v<T, ordered_json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ordered_json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Write(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return ordered_json(ShortestFloat(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return ordered_json(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            return ordered_json(static_cast<std::int64_t>(value));
        else
            return ordered_json(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ordered_json(value);
    } else if constexpr (IsVector<T>::value) {
        ordered_json array = ordered_json::array();
        for (const auto& element : value) array.push_back(Write<typename T::value_type>(element));
        return array;
    } else if constexpr (Record<T>) {
        ordered_json object = ordered_json::object();
        Writer writer(object);
        // Visit is written once for reading and writing, so it takes the record by non-const reference;
        // the writer only reads the fields it is handed.
        const_cast<T&>(value).Visit(writer);
        return object;
    } else {
        static_assert(kAlwaysFalse<T>, "no JSON form for this field type: add a Visit member or use a supported type");
    }
}

template <class T>
bool ReadInteger(const ordered_json& json, T& target, const Location& where) {
    if (json.is_number_unsigned()) {
        auto value = json.get<std::uint64_t>();
        if (!std::in_range<T>(value)) return ReportOutOfRange(where, json), false;
        target = static_cast<T>(value);
        return true;
    }
    if (json.is_number_integer()) {
        auto value = json.get<std::int64_t>();
        if (!std::in_range<T>(value)) return ReportOutOfRange(where, json), false;
        target = static_cast<T>(value);
        return true;
    }
    if (json.is_number_float()) {
        // A whole number written with a decimal point (5.0) is accepted; a fraction is not an integer.
        double value = json.get<double>();
        if (std::isfinite(value) && std::trunc(value) != value)
            return ReportWrongType(where, json, "an integer"), false;
        if (!std::isfinite(value) || value < -9223372036854775808.0 || value >= 18446744073709551616.0)
            return ReportOutOfRange(where, json), false;
        if (value < 0) {
            auto whole = static_cast<std::int64_t>(value);
            if (!std::in_range<T>(whole)) return ReportOutOfRange(where, json), false;
            target = static_cast<T>(whole);
        } else {
            auto whole = static_cast<std::uint64_t>(value);
            if (!std::in_range<T>(whole)) return ReportOutOfRange(where, json), false;
            target = static_cast<T>(whole);
        }
        return true;
    }
    ReportWrongType(where, json, "an integer");
    return false;
}

template <class T>
bool Read(const ordered_json& json, T& target, const Location& where) {
    if constexpr (std::is_same_v<T, ordered_json>) {
        target = json;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return ReportWrongType(where, json, "a boolean"), false;
        target = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(json, raw, where)) return false;
        target = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return ReportWrongType(where, json, "a number"), false;
        double value = json.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // Everything below the largest float plus half an ulp rounds to a finite float; the shortest text
            // of the largest float itself (3.4028235e+38) reads as a double just above it.
            constexpr double kFloatLimit = 0x1.fffffep127 + 0x1p103;
            if (!(std::abs(value) < kFloatLimit)) return ReportOutOfRange(where, json), false;
        } else if (std::abs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
            return ReportOutOfRange(where, json), false;
        }
        target = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, target, where);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return ReportWrongType(where, json, "a string"), false;
        target = json.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return ReportWrongType(where, json, "an array"), false;
        T elements;
        elements.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            Location at{&where, {}, i, true};
            Read(json[i], element, at);
            elements.push_back(std::move(element));
        }
        target = std::move(elements);
        return true;
    } else if constexpr (Record<T>) {
        if (!json.is_object()) return ReportWrongType(where, json, "an object"), false;
        OverwriteReader reader(json, where);
        target.Visit(reader);
        return true;
    } else {
        static_assert(kAlwaysFalse<T>, "no JSON form for this field type: add a Visit member or use a supported type");
    }
}

}  // namespace json_binding

class JsonHelpers {
public:
    static std::string PrettyPrint(const ordered_json& value);
    static std::string Compact(const ordered_json& value);
    // How both write a floating-point number (see the format above); "null" for NaN and infinities.
    static std::string FormatNumber(double value);

    // The parsed text, or nullopt (with a log line giving the fault's position, never the text) when it is not
    // one JSON document and nothing after it but white space. Outside text is parsed here and nowhere else: it
    // refuses what the library would misread or not survive (a NUL byte, nesting deeper than
    // JsonTextGuard::kMaxDepth) and carries a number beyond a double as an infinity.
    static std::optional<ordered_json> Parse(std::string_view text);

    // The double whose shortest decimal form is the shortest form of `value` as a float; storing this instead
    // of the widened float is what makes 0.1f print as 0.1.
    static double FloatToJsonNumber(float value) { return json_binding::ShortestFloat(value); }

    template <class T>
    static ordered_json ToJson(const T& value) {
        return json_binding::Write(value);
    }
    template <class T>
    static std::string ToJsonText(const T& value, bool prettyPrint = false) {
        ordered_json json = ToJson(value);
        return prettyPrint ? PrettyPrint(json) : Compact(json);
    }

    // Overwrites `target` from an already parsed value. False when the top-level value has the wrong kind.
    template <class T>
    static bool OverwriteFromJson(const ordered_json& json, T& target) {
        json_binding::Location root{nullptr, {}};
        return json_binding::Read(json, target, root);
    }
    template <class T>
    static bool ParseWithOverwrite(std::string_view text, T& target) {
        std::optional<ordered_json> json = Parse(text);
        return json && OverwriteFromJson(*json, target);
    }

    // {"Data": [...]}: the form in which the kit's servers and files carry a top-level list.
    static constexpr const char* kWrapperMember = "Data";
    static ordered_json WrapArray(ordered_json array);
    template <class T>
    static ordered_json WrapArray(const std::vector<T>& elements) {
        return WrapArray(ToJson(elements));
    }
    // The "Data" array of a wrapper text, or nullopt (logged) when the text is not JSON, not an object, or
    // has no "Data" array.
    static std::optional<ordered_json> UnwrapArray(std::string_view text);
    template <class T>
    static std::optional<std::vector<T>> UnwrapArray(std::string_view text) {
        std::optional<ordered_json> array = UnwrapArray(text);
        if (!array) return std::nullopt;
        std::vector<T> elements;
        OverwriteFromJson(*array, elements);
        return elements;
    }
};

}  // namespace engine
