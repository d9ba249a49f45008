/*
 * Pins down the text that JsonHelper writes for a list and the texts it agrees to read back. A
 * list goes out as an object whose "Data" member holds the elements, and FromJson returns an
 * optional, so a refused text can be told from an empty list. The last test works at the value cap
 * and uses a harness to capture the log line that a refusal leaves.
 */
#include "kit/shared/JsonHelper.h"

#include <gtest/gtest.h>

#include "kit/shared/MediationData.h"
#include "kit/shared/ProjectMeta.h"
#include "tests/support/SceneHarness.h"

namespace {

using OrvikInteractive::Shared::MediationData;
using OrvikInteractive::Shared::ProjectComplete;

TEST(JsonHelper, ListsTravelAsTheDataMemberOfAnObject) {
    std::vector<MediationData> keys{{"key-google", "Google"}, {"key-apple", "Apple"}};
    const std::string text = JsonHelper::ToJson(keys);
    // Without the second argument the output is compact, with no spaces or line breaks. The two
    // raw literals are joined by the compiler into one expected string.
    EXPECT_EQ(text, R"({"Data":[{"MediationKey":"key-google","Platform":"Google"},)"
                    R"({"MediationKey":"key-apple","Platform":"Apple"}]})");
    auto back = JsonHelper::FromJson<MediationData>(text);
    ASSERT_TRUE(back.has_value());
    // An ASSERT rather than an EXPECT, because the lines below index element 1, which would be
    // undefined behaviour on a shorter list.
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].MediationKey, "key-apple");
    EXPECT_EQ((*back)[1].Platform, "Apple");
}

TEST(JsonHelper, PrettyPrintsOnRequest) {
    std::vector<ProjectComplete> list{{"Google", "Project", true}};
    EXPECT_EQ(JsonHelper::ToJson(list, true),
              "{\n"
              "    \"Data\": [\n"
              "        {\n"
              "            \"Platform\": \"Google\",\n"
              "            \"SyncType\": \"Project\",\n"
              "            \"IsSynced\": true\n"
              "        }\n"
              "    ]\n"
              "}");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<ProjectComplete>{}), R"({"Data":[]})");
}

TEST(JsonHelper, TextWithoutADataArrayYieldsNoArray) {
    // Four ways to lack the array: another member name, "Data" holding an object, a bare array at
    // the top, and text that is not JSON at all.
    for (const char* text : {R"({"Items":[]})", R"({"Data":{}})", "[]", "Sorry, invalid project"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(JsonHelper::FromJson<MediationData>(text).has_value());
    }
    EXPECT_TRUE(JsonHelper::FromJson<MediationData>(R"({"Data":[]})").value().empty());
}

// A list of more values than the cap is refused before it is parsed, whatever holds them: many small
// elements, or one element with a nested array. At the cap it is read.
TEST(JsonHelper, ListsOverTheValueCapAreRefused) {
    auto emptyElements = [](size_t count) {
        std::string text = R"({"Data":[{})";
        for (size_t i = 1; i < count; ++i) text += ",{}";
        return text + "]}";
    };
    std::string nested = R"({"Data":[{"MediationKey":"k","Tags":[0)";
    // The literal above already holds one 0, so kMaxValues - 1 more make an array of exactly
    // kMaxValues numbers; the values around it take the text over the cap.
    for (size_t i = 1; i < JsonHelper::kMaxValues; ++i) nested += ",0";
    nested += "]}]}";
    testsupport::SceneHarness harness;
    const size_t wrapper = 2;  // the object and its "Data" array
    // Each {} is one value, so kMaxValues - 2 of them plus the two wrapper values land exactly on
    // the cap. One element more, in the loop below, must be refused.
    EXPECT_EQ(JsonHelper::FromJson<MediationData>(emptyElements(JsonHelper::kMaxValues - wrapper)).value().size(),
              JsonHelper::kMaxValues - wrapper);
    EXPECT_FALSE(harness.log().Contains("JSON: refusing"));
    for (const std::string& text : {emptyElements(JsonHelper::kMaxValues - wrapper + 1), nested}) {
        // Cleared for each text, so that the message found below belongs to this refusal and not
        // to the one before.
        harness.log().Clear();
        EXPECT_FALSE(JsonHelper::FromJson<MediationData>(text).has_value());
        EXPECT_TRUE(harness.log().Contains("JSON: refusing a list of more than 800000 values"));
    }
}

}  // namespace
