/*
 * Checks how tagged text is split into styled runs and how Text measures it. The parser cases pair
 * input strings with exact run lists. The Text case mostly compares two components with each
 * other, so it depends on the order in which their strings are replaced.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneHarness.h"

using namespace engine;

namespace {

// Italic comes after colour, so an italic case has to spell out the arguments before it;
// std::nullopt stands for a run outside any colour tag.
TextRun Styled(std::string text, bool bold = false, std::optional<Color> color = std::nullopt, bool italic = false) {
    TextRun r;
    r.text = std::move(text);
    r.bold = bold;
    r.italic = italic;
    r.color = color;
    return r;
}

// Hex 80 is 128, so both #000080ff and the name navy must compare equal to this.
const Color kNavy(0, 0, 128 / 255.0f, 1);

}  // namespace

TEST(RichText, ParsesBoldAndColourTagsIntoRuns) {
    // Tags nest like a stack: closing the inner colour brings back the outer one, so "out" is red
    // after the blue "in". Six hex digits mean full alpha, and an empty bold pair leaves no run.
    struct Case {
        std::string text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {Styled("plain")}},
        {"", {}},
        {"<b>Q </b>1\tWhat is 2+2?", {Styled("Q ", true), Styled("1\tWhat is 2+2?")}},
        {"I accept <color=#000080ff>Orvik's</color> Privacy Policy.",
         {Styled("I accept "), Styled("Orvik's", false, kNavy), Styled(" Privacy Policy.")}},
        {"<color=#FF0000>red <b>bold red</b></color>",
         {Styled("red ", false, Color(1, 0, 0, 1)), Styled("bold red", true, Color(1, 0, 0, 1))}},
        {"<color=navy>n</color><color=\"#00ff00\">g</color>",
         {Styled("n", false, kNavy), Styled("g", false, Color(0, 1, 0, 1))}},
        {"<color=red><color=#0000ffff>in</color>out</color>",
         {Styled("in", false, Color(0, 0, 1, 1)), Styled("out", false, Color(1, 0, 0, 1))}},
        {"<i>it</i><b></b>", {Styled("it", false, std::nullopt, true)}},
        // Kept as text: unknown tags, malformed values, closers that do not match, a lone '<'.
        {"<size=20>big</size>", {Styled("<size=20>big</size>")}},
        {"<color=#12>x</color>", {Styled("<color=#12>x</color>")}},
        {"a</b>b", {Styled("a</b>b")}},
        {"<b>x</color>y</b>", {Styled("x</color>y", true)}},
        {"1 < 2 and 3 > 2", {Styled("1 < 2 and 3 > 2")}},
        // An open tag runs to the end.
        {"<b>all bold", {Styled("all bold", true)}},
    };
    for (auto& c : cases) EXPECT_EQ(ParseRichText(c.text), c.runs) << c.text;
    EXPECT_EQ(StripRichText("<b>Q </b>1"), "Q 1");
}

TEST(Text, RunsAndSizeEstimatesIgnoreTheTags) {
    testsupport::SceneHarness h;
    Text* plain = nullptr;
    Text* rich = nullptr;
    h.Build([&] {
        plain = GameObject::Create("a")->AddComponent<Text>();
        rich = GameObject::Create("b")->AddComponent<Text>();
    });
    plain->fontSize = rich->fontSize = 20;
    plain->text = "Hello world";
    rich->text = "<color=#ff0000ff>Hello</color> world";
    EXPECT_FLOAT_EQ(rich->preferredWidth(), plain->preferredWidth());
    // Eleven characters at size 20 must come out between 80 and 180, a loose range because the
    // width is an estimate.
    EXPECT_GT(plain->preferredWidth(), 20 * 4.0f);
    EXPECT_LT(plain->preferredWidth(), 20 * 9.0f);
    rich->text = "<b>Hello world</b>";
    EXPECT_GT(rich->preferredWidth(), plain->preferredWidth());
    plain->text = "one\ntwo";
    // The rich text still holds a single line here, so it supplies the height of one line.
    EXPECT_FLOAT_EQ(plain->preferredHeight(), 2 * rich->preferredHeight());

    rich->supportRichText = false;
    // A wrong count must end the test here, since the next line indexes the first run.
    ASSERT_EQ(rich->runs().size(), 1u);
    EXPECT_EQ(rich->runs()[0].text, "<b>Hello world</b>");
}
