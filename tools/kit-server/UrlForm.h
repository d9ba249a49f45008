#pragma once
// Decoding of application/x-www-form-urlencoded text (request bodies and query strings) into fields in the
// order they were sent. The HTTP library's own parameter map sorts by name and would lose that order, which
// is exactly what the game's tests need to see.
#include <string>
#include <string_view>
#include <vector>

namespace kitserver {

struct FormField {
    std::string name;
    std::string value;
    bool operator==(const FormField&) const = default;
};
using FormFields = std::vector<FormField>;

class UrlForm {
public:
    // "a=1&b=&c" gives a="1", b="", c=""; empty pairs ("a=1&&b=2") are skipped.
    static FormFields Parse(std::string_view text);
    // '+' is a space; %XX is the byte XX; a malformed escape is kept as it stands.
    static std::string Decode(std::string_view text);
};

}  // namespace kitserver
