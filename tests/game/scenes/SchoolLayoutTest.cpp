// The school's layout data: the shipped file is a sound school, and a faulty file is refused with the
// reason while the built-in school stands in.
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/SchoolLayout.h"
#include "platform/engine/Resources.h"
#include "tests/support/SceneHarness.h"

namespace {

// A school with exactly the four classrooms Parse asks for, whose smallest and largest classes sit
// on the limits of 12 and 24 students. It names no teachers, and only D has a wall colour. The
// tests below edit it by exact text, so its spacing and line breaks matter.
const char* kMinimal = R"({
  "classrooms": [
    {"name": "A", "side": "left", "width": 8, "depth": 7, "students": 12, "columns": 4},
    {"name": "B", "side": "right", "width": 9, "depth": 8, "students": 16, "columns": 4},
    {"name": "C", "side": "left", "width": 10, "depth": 9, "students": 20, "columns": 5},
    {"name": "D", "side": "right", "width": 11, "depth": 10, "students": 24, "columns": 6, "wallColor": "#102030"}
  ]
})";

// Replaces the first match only, so an edit of a text that occurs more than once lands in the
// earliest classroom. The check catches an edit that no longer fits kMinimal.
std::string With(const std::string& from, const std::string& to) {
    std::string text = kMinimal;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(SchoolLayoutTest, ShippedLayoutIsASoundSchool) {
    testsupport::SceneHarness h;
    auto text = engine::Resources::LoadText(SchoolLayout::kResourcePath);
    // Parse gets the dereferenced text, so a resource that did not load has to stop the test here.
    ASSERT_TRUE(text);
    SchoolLayout layout;
    std::string error;
    ASSERT_TRUE(SchoolLayout::Parse(*text, layout, error)) << error;
    EXPECT_GE(layout.classrooms.size(), 4u);
    EXPECT_EQ(layout.teachers.size(), 3u);
    EXPECT_EQ(SchoolLayout::BuiltIn().Check(), "");
}

TEST(SchoolLayoutTest, ReadsSizesSidesAndColours) {
    SchoolLayout layout;
    std::string error;
    ASSERT_TRUE(SchoolLayout::Parse(kMinimal, layout, error)) << error;
    ASSERT_EQ(layout.classrooms.size(), 4u);
    EXPECT_FALSE(layout.classrooms[1].leftSide);
    EXPECT_EQ(layout.classrooms[3].students, 24);
    // The file gives no rows; 24 students in 6 columns make 4.
    EXPECT_EQ(layout.classrooms[3].rows(), 4);
    // The middle pair of "#102030" is green: 0x20 is 32, and 32 / 255 is about 0.125.
    EXPECT_NEAR(layout.classrooms[3].wallColor.g, 0x20 / 255.0f, 1e-4f);
    EXPECT_EQ(layout.teachers.size(), 3u) << "the built-in teachers when the file names none";
}

// Each text holds a single fault, and the reason is matched as a part of the message, so the rest
// of the wording is free to change.
TEST(SchoolLayoutTest, FaultyLayoutsAreRefusedWithTheReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // The student counts 11 and 25 lie just outside the accepted range. In the second case the
    // text itself is unchanged and a zero byte follows it; the explicit length of 10 keeps that
    // byte, where a plain C string would end at once.
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {With("#102030", "#102030") + std::string("\0 trailing", 10), "not valid JSON"},
        {R"({"corridor": {}})", "'classrooms' is missing"},
        {With(R"("side": "right", "width": 9)", R"("side": "up", "width": 9)"), "'side'"},
        {With(R"("students": 12)", R"("students": 11)"), "12 to 24 students"},
        {With(R"("students": 24)", R"("students": 25)"), "12 to 24 students"},
        {With(R"("width": 8, "depth": 7)", R"("width": 6, "depth": 7)"), "too small"},
        {With(R"("students": 12, "columns": 4)", R"("students": 12, "columns": 4.5)"), "'columns' must be an integer"},
        {With("#102030", "blue"), "'wallColor'"},
        {With(R"("name": "B")", R"("name": "A")"), "two classrooms are named 'A'"},
        {With(R"("name": "C")", R"("nmae": "C")"), "unknown member 'nmae'"},
        {With(R"({"name": "D")", R"({"name": "")"), "non-empty string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SchoolLayout layout = SchoolLayout::BuiltIn();
        layout.corridorWidth = 3.0f;  // a mark that the refused file left the layout alone
        std::string error;
        EXPECT_FALSE(SchoolLayout::Parse(c.text, layout, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(layout.corridorWidth, 3.0f);
    }
    // Fewer than four classrooms.
    std::string three = kMinimal;
    // Cuts from the comma before D to the end of the text, which also takes the closing brackets.
    // The next line puts them back, leaving valid JSON with three classrooms, so the count is the
    // one fault.
    three.erase(three.rfind(",\n    {\"name\": \"D\""), std::string::npos);
    three += "\n  ]\n}";
    SchoolLayout layout;
    std::string error;
    EXPECT_FALSE(SchoolLayout::Parse(three, layout, error));
    EXPECT_NE(error.find("at least 4 classrooms"), std::string::npos) << error;
}

TEST(SchoolLayoutTest, MissingOrFaultyResourceFallsBackToTheBuiltInSchool) {
    testsupport::SceneHarness h;
    // Load hands back a layout even when nothing exists under the name, so the log is where the
    // fallback shows.
    SchoolLayout layout = SchoolLayout::Load("Classday/NoSuchSchool");
    EXPECT_TRUE(h.log().Contains("using the built-in school"));
    EXPECT_EQ(layout.classrooms.size(), SchoolLayout::BuiltIn().classrooms.size());
}

}  // namespace
