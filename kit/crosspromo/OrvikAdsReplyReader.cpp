#include "kit/crosspromo/OrvikAdsReplyReader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace OrvikInteractive::OrvikAds {

namespace {

// A position in the text and the grammar of the plain form. Every step answers false where the text leaves
// the plain form, or is not JSON at all; the caller then gives up on the whole text. The rules are those of
// strict JSON as the general reader applies them (whitespace, escapes, UTF-8, integers), so that what is
// read here is read the same there.
class Cursor {
public:
    explicit Cursor(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool AtEnd() const { return at_ == end_; }

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // The next character after whitespace is `c`: consumed.
    bool Take(char c) {
        SkipSpace();
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    // A text value. Most have nothing to decode and are given as a view of the text itself; the others are
    // decoded into `scratch` and given as a view of it.
    bool Text(std::string_view& out, std::string& scratch) {
        if (!Take('"')) return false;
        const char* run = at_;
        while (at_ != end_ && kPlain[static_cast<unsigned char>(*at_)]) ++at_;
        if (at_ != end_ && *at_ == '"') {
            out = std::string_view(run, static_cast<size_t>(at_ - run));
            ++at_;
            return true;
        }
        scratch.assign(run, static_cast<size_t>(at_ - run));
        if (!DecodeRest(scratch)) return false;
        out = scratch;
        return true;
    }

    // An integer: no fraction, no exponent, no leading zero, at most 18 digits (so it fits without
    // overflow checks; longer ones are left to the general reader).
    bool Integer(std::int64_t& value) {
        SkipSpace();
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative) ++at_;
        const char* digits = at_;
        std::int64_t magnitude = 0;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
            if (at_ - digits == 18) return false;
            magnitude = magnitude * 10 + (*at_++ - '0');
        }
        const auto count = at_ - digits;
        if (count == 0 || (count > 1 && *digits == '0')) return false;
        if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E')) return false;
        value = negative ? -magnitude : magnitude;
        return true;
    }

    // The text "`name`" exactly, for a name of characters that stand for themselves (so that it reads as
    // itself): consumed. Nothing is consumed otherwise.
    bool TakeQuoted(std::string_view name) {
        SkipSpace();
        if (static_cast<size_t>(end_ - at_) < name.size() + 2 || at_[0] != '"' || at_[name.size() + 1] != '"' ||
            std::memcmp(at_ + 1, name.data(), name.size()) != 0)
            return false;
        at_ += name.size() + 2;
        return true;
    }

    static bool Plain(std::string_view name) {
        return std::all_of(name.begin(), name.end(), [](char c) { return kPlain[static_cast<unsigned char>(c)]; });
    }

    bool StartsText() {
        SkipSpace();
        return at_ != end_ && *at_ == '"';
    }
    bool StartsInteger() {
        SkipSpace();
        return at_ != end_ && (*at_ == '-' || (*at_ >= '0' && *at_ <= '9'));
    }

    // true, false or null.
    bool Literal() {
        SkipSpace();
        for (const std::string_view word :
             {std::string_view("true"), std::string_view("false"), std::string_view("null")}) {
            if (static_cast<size_t>(end_ - at_) >= word.size() && std::memcmp(at_, word.data(), word.size()) == 0) {
                at_ += word.size();
                return true;
            }
        }
        return false;
    }

private:
    // Characters that stand for themselves in a text: not a control character, a quote, a backslash or
    // part of a multi-byte UTF-8 sequence.
    static constexpr std::array<bool, 256> kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
        return plain;
    }();

    // The rest of a text after its first escape or multi-byte sequence, through the closing quote.
    bool DecodeRest(std::string& out) {
        while (true) {
            const char* run = at_;
            while (at_ != end_ && kPlain[static_cast<unsigned char>(*at_)]) ++at_;
            out.append(run, static_cast<size_t>(at_ - run));
            if (at_ == end_) return false;
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out)) return false;
            } else if (c >= 0x80) {
                if (!Utf8(out)) return false;
            } else {
                return false;  // a control character
            }
        }
    }

    bool Escape(std::string& out) {
        ++at_;  // the backslash
        if (at_ == end_) return false;
        const char c = *at_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out.push_back(c);
                return true;
            case 'b':
                out.push_back('\b');
                return true;
            case 'f':
                out.push_back('\f');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        int code = Hex4();
        if (code < 0) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate without its high one
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
            at_ += 2;
            const int low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }

    int Hex4() {
        if (end_ - at_ < 4) return -1;
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *at_++;
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return -1;
            code = code * 16 + digit;
        }
        return code;
    }

    static void AppendUtf8(std::string& out, int code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // One well-formed UTF-8 sequence (no overlong forms, surrogates or code points beyond U+10FFFF), copied.
    bool Utf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(*at_);
        int continuation;
        unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end_ - at_ <= continuation) return false;
        for (int i = 1; i <= continuation; ++i) {
            const auto c = static_cast<unsigned char>(at_[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
        }
        out.append(at_, static_cast<size_t>(continuation + 1));
        at_ += continuation + 1;
        return true;
    }

    const char* at_;
    const char* end_;
};

// One member's value: into its slot when the table names it, checked against its kind; skipped otherwise.
bool MemberValue(Cursor& cursor, const OrvikAdsReplyReader::Member* member, OrvikAdsReplyReader::Value* slot,
                 std::string& scratch) {
    using Kind = OrvikAdsReplyReader::Kind;
    if (cursor.StartsText()) {
        std::string_view text;
        if (!cursor.Text(text, scratch)) return false;
        if (!member) return true;
        if (member->kind != Kind::Text) return false;
        slot->text.assign(text);
    } else if (cursor.StartsInteger()) {
        std::int64_t value = 0;
        if (!cursor.Integer(value)) return false;
        if (!member) return true;
        if (member->kind != Kind::Integer) return false;
        slot->integer = value;
    } else {
        // true, false and null are of no kind the table reads; a later member of the same name would replace
        // the value, but that is left to the general reader too.
        return !member && cursor.Literal();
    }
    slot->present = true;
    return true;
}

}  // namespace

bool OrvikAdsReplyReader::ReadElements(std::string_view text, std::span<const Member> members,
                                       const std::function<bool(std::span<Value>)>& element) {
    Cursor cursor(text);
    std::string_view key;
    std::string keyScratch, scratch;
    if (!cursor.Take('{') || !cursor.Text(key, keyScratch) || key != "Data" || !cursor.Take(':') || !cursor.Take('['))
        return false;
    std::vector<Value> values(members.size());
    // The elements of a list mostly name their members in the order of the one before: at each place, the
    // member found there last time is looked for first, as its name stands in the text.
    std::vector<size_t> lastAt;
    std::vector<bool> plain(members.size());
    for (size_t i = 0; i < members.size(); ++i) plain[i] = Cursor::Plain(members[i].name);
    if (!cursor.Take(']')) {
        do {
            for (Value& value : values) value.present = false;
            if (!cursor.Take('{')) return false;
            if (!cursor.Take('}')) {
                size_t ordinal = 0;
                do {
                    size_t index = ordinal < lastAt.size() ? lastAt[ordinal] : members.size();
                    if (index == members.size() || !plain[index] || !cursor.TakeQuoted(members[index].name)) {
                        if (!cursor.Text(key, keyScratch)) return false;
                        index = 0;
                        while (index < members.size() && members[index].name != key) ++index;
                        if (ordinal >= lastAt.size()) lastAt.resize(ordinal + 1);
                        lastAt[ordinal] = index;
                    }
                    ++ordinal;
                    if (!cursor.Take(':')) return false;
                    const bool known = index < members.size();
                    if (!MemberValue(cursor, known ? &members[index] : nullptr, known ? &values[index] : nullptr,
                                     scratch))
                        return false;
                } while (cursor.Take(','));
                if (!cursor.Take('}')) return false;
            }
            for (size_t i = 0; i < members.size(); ++i)
                if (members[i].required && !values[i].present) return false;
            if (!element(values)) return false;
        } while (cursor.Take(','));
        if (!cursor.Take(']')) return false;
    }
    if (!cursor.Take('}')) return false;
    cursor.SkipSpace();
    return cursor.AtEnd();
}

}  // namespace OrvikInteractive::OrvikAds
