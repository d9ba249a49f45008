/*
 * Splits tagged text into styled runs in one left-to-right scan. ParseRichText collects plain
 * characters in a buffer and keeps the open tags on a stack; ParseTag decides whether a bracketed
 * piece is a tag, and StyleOf folds the stack into one style. Buffered text has to be flushed
 * before the stack changes, because it takes its style from the stack at that moment.
 * StripRichText runs the same parser, so both agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <optional>
#include <utility>

namespace engine {

namespace {

struct NamedColor {
    const char* name;
    const char* hex;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", "#00ffffff"},   {"black", "#000000ff"},     {"blue", "#0000ffff"},    {"brown", "#a52a2aff"},
    {"cyan", "#00ffffff"},   {"darkblue", "#0000a0ff"},  {"fuchsia", "#ff00ffff"}, {"green", "#008000ff"},
    {"grey", "#808080ff"},   {"lightblue", "#add8e6ff"}, {"lime", "#00ff00ff"},    {"magenta", "#ff00ffff"},
    {"maroon", "#800000ff"}, {"navy", "#000080ff"},      {"olive", "#808000ff"},   {"orange", "#ffa500ff"},
    {"purple", "#800080ff"}, {"red", "#ff0000ff"},       {"silver", "#c0c0c0ff"},  {"teal", "#008080ff"},
    {"white", "#ffffffff"},  {"yellow", "#ffff00ff"},
};

std::optional<Color> ParseColorValue(std::string value) {
    // Strips one matching pair of quotes. The length test keeps a lone quote character from
    // counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    Color c;
    // A value starting with # is decided here and never falls through to the names.
    if (!value.empty() && value[0] == '#') {
        if (Color::FromHex(value.c_str(), c)) return c;
        return std::nullopt;
    }
    // Exact, case-sensitive match: red is found, Red is not.
    for (auto& named : kNamedColors)
        if (value == named.name && Color::FromHex(named.hex, c)) return c;
    return std::nullopt;
}

enum class TagKind { Bold, Italic, Colour };

struct OpenTag {
    TagKind kind;
    Color color;
};

struct Tag {
    bool closing = false;
    TagKind kind = TagKind::Bold;
    Color color;
};

// The tag whose text (between '<' and '>') is `body`, if it is one of ours.
std::optional<Tag> ParseTag(std::string_view body) {
    Tag tag;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (body == "b")
            tag.kind = TagKind::Bold;
        else if (body == "i")
            tag.kind = TagKind::Italic;
        else if (body == "color")
            tag.kind = TagKind::Colour;
        else
            return std::nullopt;
        return tag;
    }
    if (body == "b") return tag;
    if (body == "i") {
        tag.kind = TagKind::Italic;
        return tag;
    }
    constexpr std::string_view prefix = "color=";
    // substr cuts the count to what is there, so a body shorter than the prefix just compares
    // unequal.
    if (body.substr(0, prefix.size()) == prefix) {
        auto c = ParseColorValue(std::string(body.substr(prefix.size())));
        if (!c) return std::nullopt;
        tag.kind = TagKind::Colour;
        tag.color = *c;
        return tag;
    }
    return std::nullopt;
}

TextRun StyleOf(const std::vector<OpenTag>& stack) {
    TextRun run;
    // Walks from the outermost tag inwards; bold and italic add up, while each colour replaces the
    // one before.
    for (auto& t : stack) {
        if (t.kind == TagKind::Bold) run.bold = true;
        if (t.kind == TagKind::Italic) run.italic = true;
        if (t.kind == TagKind::Colour) run.color = t.color;  // innermost wins
    }
    return run;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> stack;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun run = StyleOf(stack);
        run.text = std::move(pending);
        pending.clear();
        // Joins neighbours of equal style. With an empty bold pair between a and b, the second
        // flush finds the same plain style and yields one run, ab.
        if (!runs.empty() && runs.back().bold == run.bold && runs.back().italic == run.italic &&
            runs.back().color == run.color) {
            runs.back().text += run.text;
        } else {
            runs.push_back(std::move(run));
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // Takes the nearest closing bracket. If the piece is no tag, only this one character
            // becomes text and the scan goes on right behind it, so a real tag later in the same
            // piece is still found.
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (auto tag = ParseTag(text.substr(i + 1, close - i - 1))) {
                    if (!tag->closing) {
                        flush();
                        stack.push_back({tag->kind, tag->color});
                        i = close + 1;
                        continue;
                    }
                    // Only the innermost open tag can be closed; with italic opened inside bold, a
                    // closing bold tag fails here and is kept as text.
                    if (!stack.empty() && stack.back().kind == tag->kind) {
                        flush();
                        stack.pop_back();
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (auto& run : ParseRichText(text)) out += run.text;
    return out;
}

}  // namespace engine
