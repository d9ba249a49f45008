#include "platform/storage/JsonTextGuard.h"

#include <array>
#include <charconv>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the JSON number starting at `at`, read as greedily as the library reads it, or 0 when what
// starts there is no number (the library refuses the text there, so nothing about it matters).
size_t NumberLength(std::string_view text, size_t at) {
    size_t i = at;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    if (i >= text.size() || !IsDigit(text[i])) return 0;
    if (text[i] == '0')
        ++i;
    else
        digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (digits() == 0) return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return 0;
    }
    return i - at;
}

// Whether a well-formed number is too large for a double. from_chars answers out of range both for
// overflow and for underflow, which the library reads as zero; the decimal exponent of the leading digit
// tells them apart, since a double spans from about 1e-324 to 1e308.
bool BeyondDouble(std::string_view number) {
    // Without an exponent, fewer than 309 digits always fit.
    if (number.size() < 309 && number.find_first_of("eE") == std::string_view::npos) return false;
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc::result_out_of_range) return false;

    size_t i = number.front() == '-' ? 1 : 0;
    long long leading = -1;  // the decimal exponent of the first non-zero digit, before the written exponent
    long long integerDigits = 0;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
        if (leading < 0 && number[i] != '0') leading = 0;
        if (leading >= 0) ++integerDigits;
    }
    if (integerDigits > 0) {
        leading = integerDigits - 1;
    } else if (i < number.size() && number[i] == '.') {
        long long zeros = 0;
        for (++i; i < number.size() && number[i] == '0'; ++i) ++zeros;
        leading = -(zeros + 1);
    }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E') ++i;
    long long exponent = 0;
    if (i < number.size()) {
        ++i;
        const bool negative = number[i] == '-';
        if (number[i] == '+' || number[i] == '-') ++i;
        // An exponent of more digits than any text could balance is simply very large.
        for (; i < number.size(); ++i)
            exponent = exponent < 1'000'000'000 ? exponent * 10 + (number[i] - '0') : exponent;
        if (negative) exponent = -exponent;
    }
    return leading + exponent >= 0;
}

enum class Kind : unsigned char { Other, Quote, Open, Close, Number };

constexpr std::array<Kind, 256> kKind = [] {
    std::array<Kind, 256> kind{};
    kind['"'] = Kind::Quote;
    kind['['] = kind['{'] = Kind::Open;
    kind[']'] = kind['}'] = Kind::Close;
    kind['-'] = Kind::Number;
    for (int c = '0'; c <= '9'; ++c) kind[static_cast<size_t>(c)] = Kind::Number;
    return kind;
}();

// Just past the quote that closes the string whose text starts at `start`: the first quote not escaped, that is
// not preceded by an odd number of backslashes. Texts are most of what a reply holds, so they are crossed a
// quote at a time.
size_t StringEnd(std::string_view text, size_t start) {
    for (size_t from = start;;) {
        const void* quote = std::memchr(text.data() + from, '"', text.size() - from);
        if (!quote) return text.size();
        const auto at = static_cast<size_t>(static_cast<const char*>(quote) - text.data());
        size_t backslashes = 0;
        while (at - backslashes > start && text[at - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return at + 1;
        from = at + 1;
    }
}

}  // namespace

JsonTextGuard::Findings JsonTextGuard::Scan(std::string_view text) {
    Findings findings;
    if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
        const auto offset = static_cast<size_t>(static_cast<const char*>(nul) - text.data());
        findings.refusal = Refusal{offset + 1, Reason::NulByte};
        return findings;
    }
    int depth = 0;
    size_t numbers = 0;
    for (size_t i = 0;; ++i) {
        // Most of a text outside its strings is white space and separators; they are passed over in one loop.
        while (i < text.size() && kKind[static_cast<unsigned char>(text[i])] == Kind::Other) ++i;
        if (i >= text.size()) break;
        switch (kKind[static_cast<unsigned char>(text[i])]) {
            case Kind::Quote:
                i = StringEnd(text, i + 1) - 1;
                break;
            case Kind::Open:
                if (++depth > kMaxDepth) {
                    findings.refusal = Refusal{i + 1, Reason::TooDeep};
                    return findings;
                }
                break;
            case Kind::Close:
                if (depth > 0) --depth;
                break;
            case Kind::Number:
                if (const size_t length = NumberLength(text, i); length > 0) {
                    if (BeyondDouble(text.substr(i, length)))
                        findings.overflows.push_back({i, length, numbers, text[i] == '-'});
                    ++numbers;
                    i += length - 1;
                }
                break;
            case Kind::Other:
                break;
        }
    }
    return findings;
}

}  // namespace engine
