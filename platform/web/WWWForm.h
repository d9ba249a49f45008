#pragma once
// The fields of a URL-encoded form POST, kept in the order they were added.
//
// The kit server reads fields by name, but several requests are specified field by field in a fixed order
// ("ProjectId", "Signature", ...), and servers that log or sign the raw body depend on it, so the order is
// part of the contract. Encoding follows application/x-www-form-urlencoded with RFC 3986 percent-escapes:
// everything except A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex, UTF-8 bytes), and a space is sent as
// %20, never '+', so a literal '+' (sent as %2B) and a space can never be confused by any decoder.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {

class WWWForm {
public:
    using Field = std::pair<std::string, std::string>;

    void AddField(std::string name, std::string value);
    void AddField(std::string name, int value);
    // A field whose value must never reach a log (the developer signature): masked in every outside text
    // logged from now on (engine::LogText), as it is and as it is encoded here.
    void AddSecretField(std::string name, std::string value);

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    // "name=value&name=value" in insertion order; the request body.
    std::string Encode() const;

    // Percent-escapes one name or value as described above.
    static std::string Escape(std::string_view text);

private:
    std::vector<Field> fields_;
};

}  // namespace web
