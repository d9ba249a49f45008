#pragma once
// JsonTextGuard looks over outside text once, before the JSON library reads it, for what that library would
// read wrongly or not survive:
//   - a NUL byte: the library takes it for the end of the text and accepts whatever came before it, so
//     "[1]\0garbage" would read as [1]. A document is the whole text; JSON has no place for a NUL anywhere.
//   - nesting deeper than kMaxDepth: the library parses any depth, but copying, comparing and printing a
//     value recurse once per level, and the ordered map copies its members whenever it grows, so a reply
//     with one member 100,000 arrays deep ends the process on the main thread's stack. No file or reply
//     the game reads is more than seven levels deep.
//   - numbers beyond a double (1e400): the library refuses the whole text for one of them, where the
//     readers' rule is that a member out of its field's range is skipped. The guard lists them so that the
//     parse can carry them as infinities, which every reader already refuses as out of range.
// The scan knows strings and number tokens only as far as telling them from structure; everything else is
// left to the library, which reports the first fault of a text the guard passes.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class JsonTextGuard {
public:
    static constexpr int kMaxDepth = 128;

    // A number token beyond a double: where it is, and which number token of the text it is (from 0).
    struct Overflow {
        size_t offset = 0;
        size_t length = 0;
        size_t ordinal = 0;
        bool negative = false;
    };
    enum class Reason { NulByte, TooDeep };
    struct Refusal {
        size_t byte = 0;  // counted from 1, as the library counts the byte of a syntax error
        Reason reason = Reason::NulByte;
    };
    struct Findings {
        std::optional<Refusal> refusal;
        std::vector<Overflow> overflows;
    };

    static Findings Scan(std::string_view text);
};

}  // namespace engine
