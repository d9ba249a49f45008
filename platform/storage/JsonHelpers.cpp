#include "platform/storage/JsonHelpers.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/storage/JsonTextGuard.h"

namespace engine {

namespace json_binding {

std::string Location::Describe() const {
    if (!parent) return isElement ? "[" + std::to_string(index) + "]" : std::string(member);
    std::string prefix = parent->Describe();
    if (isElement) return prefix + "[" + std::to_string(index) + "]";
    return prefix.empty() ? std::string(member) : prefix + "." + std::string(member);
}

namespace {
std::string Named(const Location& where) {
    std::string path = where.Describe();
    return path.empty() ? std::string("the top-level value") : "member \"" + path + "\"";
}
}  // namespace

void ReportWrongType(const Location& where, const ordered_json& value, const char* expected) {
    Log::Warning("JSON: " + Named(where) + " is " + std::string(value.type_name()) + ", expected " + expected +
                 "; keeping the current value");
}

void ReportOutOfRange(const Location& where, const ordered_json& value) {
    // An infinity here is a number that was beyond a double in the text; written out it would read "null".
    const bool beyond = value.is_number_float() && !std::isfinite(value.get<double>());
    Log::Warning("JSON: " + Named(where) + " value " + (beyond ? "beyond a double" : JsonHelpers::Compact(value)) +
                 " is out of range; keeping the current value");
}

double ShortestFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // to_chars without a format gives the shortest text that reads back as the same float; FormatNumber turns
    // the double nearest to that text back into the same digits.
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = static_cast<double>(value);
    if (written.ec != std::errc()) return widened;
    double shortest = widened;
    auto parsed = std::from_chars(buffer, written.ptr, shortest);
    if (parsed.ec != std::errc()) return widened;
    // Reading goes text -> double -> float, and that double rounding lands on a neighbouring float for a
    // handful of values (of all finite floats only +-7.038531e-26). Those are written as the exact widened
    // value instead: longer text, but it reads back as the same float.
    return static_cast<float>(shortest) == value ? shortest : widened;
}

}  // namespace json_binding

namespace {

// Writes values in the layout of the JSON library's own dump (so files look the same to anyone who knows
// it), but with numbers from std::to_chars: the library's Grisu2 is not always shortest and would write
// 1.1718113f as 1.1718112999999999.
class TextWriter {
public:
    TextWriter(std::string& out, int indent) : out_(out), indent_(indent) {}

    void Value(const ordered_json& value, int depth) {
        switch (value.type()) {
            case ordered_json::value_t::object:
                Object(value, depth);
                break;
            case ordered_json::value_t::array:
                Array(value, depth);
                break;
            case ordered_json::value_t::string:
                String(value.get_ref<const std::string&>());
                break;
            case ordered_json::value_t::number_float:
                out_ += JsonHelpers::FormatNumber(value.get<double>());
                break;
            default:
                out_ += value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
                break;
        }
    }

private:
    void Object(const ordered_json& object, int depth) {
        if (object.empty()) {
            out_ += "{}";
            return;
        }
        out_ += '{';
        bool first = true;
        for (const auto& [key, member] : object.items()) {
            if (!first) out_ += ',';
            first = false;
            NewLine(depth + 1);
            String(key);
            out_ += indent_ >= 0 ? ": " : ":";
            Value(member, depth + 1);
        }
        NewLine(depth);
        out_ += '}';
    }

    void Array(const ordered_json& array, int depth) {
        if (array.empty()) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        bool first = true;
        for (const auto& element : array) {
            if (!first) out_ += ',';
            first = false;
            NewLine(depth + 1);
            Value(element, depth + 1);
        }
        NewLine(depth);
        out_ += ']';
    }

    // The library's escaping, including the replacement of broken UTF-8.
    void String(const std::string& text) {
        out_ += ordered_json(text).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    }

    void NewLine(int depth) {
        if (indent_ < 0) return;
        out_ += '\n';
        out_.append(static_cast<size_t>(depth * indent_), ' ');
    }

    std::string& out_;
    int indent_;
};

}  // namespace

std::string JsonHelpers::FormatNumber(double value) {
    if (!std::isfinite(value)) return "null";
    // Shortest round-trip digits in scientific form: "-d.ddde+XX".
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
    std::string out;
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);

    // Where the decimal point falls after the first n digits, as in the library's layout: plain notation
    // for -4 < n <= 15, exponent notation otherwise.
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;
    if (k <= n && n <= 15) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 15) {
        out += digits.substr(0, static_cast<size_t>(n));
        out += '.';
        out += digits.substr(static_cast<size_t>(n));
    } else if (-4 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        int shown = n - 1;
        out += shown < 0 ? "e-" : "e+";
        std::string magnitude = std::to_string(shown < 0 ? -shown : shown);
        if (magnitude.size() < 2) out += '0';
        out += magnitude;
    }
    return out;
}

std::string JsonHelpers::PrettyPrint(const ordered_json& value) {
    std::string out;
    TextWriter(out, 4).Value(value, 0);
    return out;
}

std::string JsonHelpers::Compact(const ordered_json& value) {
    std::string out;
    TextWriter(out, -1).Value(value, 0);
    return out;
}

std::optional<ordered_json> JsonHelpers::Parse(std::string_view text) {
    // Every refusal names the fault's position only: the library's messages quote the text they read last,
    // and a cut-off server reply or file may end inside a key or the developer signature.
    auto refuse = [&](const std::string& fault, size_t byte) {
        Log::Warning("JSON: cannot parse text: " + fault + " at byte " + std::to_string(byte) + " of " +
                     std::to_string(text.size()));
        return std::nullopt;
    };
    const JsonTextGuard::Findings findings = JsonTextGuard::Scan(text);
    if (findings.refusal) {
        const bool nul = findings.refusal->reason == JsonTextGuard::Reason::NulByte;
        return refuse(
            nul ? "a NUL byte" : "nesting deeper than " + std::to_string(JsonTextGuard::kMaxDepth) + " levels",
            findings.refusal->byte);
    }
    try {
        if (findings.overflows.empty()) return ordered_json::parse(text.begin(), text.end());
        // The library would refuse the whole text for a number beyond a double. Each one is read as a zero
        // of the same length, so that later faults keep their positions, and put back as an infinity, which
        // every reader refuses as out of range like any other number too large for its field.
        std::string readable(text);
        for (const JsonTextGuard::Overflow& number : findings.overflows)
            readable.replace(number.offset, number.length, "0" + std::string(number.length - 1, ' '));
        size_t ordinal = 0;
        auto next = findings.overflows.begin();
        auto restore = [&](int, ordered_json::parse_event_t event, ordered_json& parsed) {
            if (event != ordered_json::parse_event_t::value || !parsed.is_number()) return true;
            if (next != findings.overflows.end() && next->ordinal == ordinal) {
                parsed =
                    next->negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
                ++next;
            }
            ++ordinal;
            return true;
        };
        return ordered_json::parse(readable.begin(), readable.end(), restore);
    } catch (const ordered_json::parse_error& error) {
        return refuse("syntax error", error.byte);
    } catch (const ordered_json::exception& error) {
        // No other fault is known to come from parsing text; should one appear, its message is not logged
        // for the same reason.
        Log::Warning("JSON: cannot parse text of " + std::to_string(text.size()) + " bytes: error " +
                     std::to_string(error.id));
        return std::nullopt;
    }
}

ordered_json JsonHelpers::WrapArray(ordered_json array) {
    if (!array.is_array()) {
        Log::Warning("JSON: wrapping a " + std::string(array.type_name()) +
                     " where an array belongs; wrapping it as the only element");
        array = ordered_json::array({std::move(array)});
    }
    ordered_json wrapper = ordered_json::object();
    wrapper[kWrapperMember] = std::move(array);
    return wrapper;
}

std::optional<ordered_json> JsonHelpers::UnwrapArray(std::string_view text) {
    std::optional<ordered_json> json = Parse(text);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        Log::Warning("JSON: expected an object holding a \"Data\" array, got " + std::string(json->type_name()));
        return std::nullopt;
    }
    auto it = json->find(kWrapperMember);
    if (it == json->end() || !it->is_array()) {
        Log::Warning("JSON: no \"Data\" array in the wrapped text");
        return std::nullopt;
    }
    return std::move(*it);
}

}  // namespace engine
