/*
 * Exercises the static helpers of SharedUtils and the name and value lookups of the kit's
 * enumerations. Most tests run a table of inputs under SCOPED_TRACE, so a failure names its row.
 * The helpers read global state such as the log switch, the current platform, stored preferences,
 * settings and the screen, so each test sets what it needs before it calls them; the KitTest base
 * resets preferences, settings and screen around it. ProjectMetaTest also lays out a small project
 * folder in the temporary data folder, which lets the meta file be looked up, read and parsed from
 * real files.
 */
#include "kit/shared/SharedUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/app/RecordingUrlOpener.h"
#include "tests/kit/shared/KitTestEnvironment.h"

namespace {

using OrvikInteractive::Shared::Brands;
using OrvikInteractive::Shared::Orientation;
using OrvikInteractive::Shared::Platforms;
using OrvikInteractive::Shared::SharedUtils;
using SyncTypes = OrvikInteractive::Shared::SharedUtils::SyncTypes;

class SharedUtilsTest : public kittest::KitTest {};

// One row per log operation. The helpers are static, so a plain function pointer can hold them;
// `name` only serves the trace and the message text, while `prefix` is what the logged line must
// start with.
struct LogOperation {
    const char* name;
    void (*write)(std::string_view);
    const char* prefix;
};

const LogOperation kLogOperations[] = {
    {"ShowMessage_GDK", &SharedUtils::ShowMessage_GDK, "RozoVuvOze: "},
    {"ShowWarning_GDK", &SharedUtils::ShowWarning_GDK, "RozoVuvOze: "},
    {"ShowError_GDK", &SharedUtils::ShowError_GDK, "RozoVuvOze: "},
    {"ShowMessage_TD", &SharedUtils::ShowMessage_TD, "Brannock: "},
    {"ShowWarning_TD", &SharedUtils::ShowWarning_TD, "Brannock: "},
    {"ShowError_TD", &SharedUtils::ShowError_TD, "Brannock: "},
};

TEST_F(SharedUtilsTest, LogOperationsPrintNothingWhileLogsAreOff) {
    // The switch has to be off here, otherwise the missing text below would say nothing about it.
    ASSERT_FALSE(SharedUtils::EnableLogs);
    for (const auto& op : kLogOperations) op.write("Project record fetched");
    EXPECT_FALSE(log().Contains("Project record fetched"));
}

TEST_F(SharedUtilsTest, LogOperationsPrefixTheirMessageAtTheInformationLevel) {
    SharedUtils::EnableLogs = true;
    for (const auto& op : kLogOperations) {
        SCOPED_TRACE(op.name);
        // Without this the line count below would include the output of the operations already
        // run.
        log().Clear();
        op.write(std::string("message from ") + op.name);
        auto lines = log().lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message, std::string(op.prefix) + "message from " + op.name);
        // Holds for the warning and error operations too: their names differ, but the level in the
        // log is Info throughout.
        EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    }
}

// The words are matched as plain substrings, ignoring case. That is why a placement called
// LevelFailed makes a reply count as an error, while "fail", which is only the start of a word,
// does not.
TEST_F(SharedUtilsTest, ErrorWordsInRepliesAnyCase) {
    struct Case {
        const char* reply;
        bool gdk;         // HasError_GDK(reply, false)
        // Passing true takes "failed" alone out of the search: "Request FAILED" turns from true to
        // false, while "Signature MisMatch" and "Sorry, no project" stay errors.
        bool gdkIgnored;  // HasError_GDK(reply, true)
        bool td;
    };
    const Case cases[] = {
        {"{\"TestAds\":false,\"ShowAds\":true}", false, false, false},
        {"Request FAILED", true, false, true},
        {"{\"Data\":[{\"Placement\":\"LevelFailed\"}]}", true, false, true},
        {"Signature MisMatch", true, true, true},
        {"Sorry, no project", true, true, true},
        {"Invalid Request! Signature mismatch.", true, true, true},
        {"", false, false, false},
        {"fail", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(SharedUtils::HasError_GDK(c.reply, false), c.gdk);
        EXPECT_EQ(SharedUtils::HasError_GDK(c.reply, true), c.gdkIgnored);
        EXPECT_EQ(SharedUtils::HasError_TD(c.reply), c.td);
    }
}

// Long replies are searched a block at a time: a word is found wherever it starts, whatever its case, also
// across a block's edge and at the very end, and the start of a word alone is no match.
TEST_F(SharedUtilsTest, ErrorWordsAreFoundAnywhereInALongReply) {
    // With 70 filler characters and the insert position running from 0 to 70 inclusive, each word
    // is tried at 71 places, the first and the last position among them.
    const std::string padding(70, 'x');
    for (const std::string_view word : {"MisMatch", "sorry", "INVALID", "Failed"})
        for (size_t at = 0; at <= padding.size(); ++at) {
            std::string reply = padding;
            reply.insert(at, word);
            SCOPED_TRACE(reply);
            EXPECT_TRUE(SharedUtils::HasError_TD(reply));
        }
    std::string nearMisses;
    // Twenty copies of a 40-character run give 800 characters full of word beginnings, so a search
    // that accepts a partial match, or loses its place after one, shows up here.
    for (int i = 0; i < 20; ++i) nearMisses += "fail sorr invali misma Link in mi so fa ";
    EXPECT_FALSE(SharedUtils::HasError_TD(nearMisses));
    // The only full word sits at the very end of the text, and it is the one that the flag
    // excludes; the same text is an error once the flag is false.
    EXPECT_FALSE(SharedUtils::HasError_GDK(nearMisses + "FAILED", true));
    EXPECT_TRUE(SharedUtils::HasError_GDK(nearMisses + "FAILED", false));
}

TEST_F(SharedUtilsTest, SplitLinesKeepsEveryLineAsItIs) {
    using Lines = std::vector<std::string_view>;
    // Only '\n' separates, so a text with n of them gives n + 1 lines. "a\r\n\nb\n" has three and
    // gives four: the '\r' stays on the first, the second is empty, and the closing newline leaves
    // an empty last one. Empty text still gives one empty line.
    const std::pair<std::string_view, Lines> cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\nb\n", {"a\r", "", "b", ""}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(SharedUtils::SplitLines(text), lines) << text;
}

TEST_F(SharedUtilsTest, OpenAppURLOpensTheStorePageOfTheCurrentPlatform) {
    // The test keeps its own shared pointer to the opener it hands to Application, so it can read
    // afterwards which addresses were requested; no real page is opened.
    auto opener = std::make_shared<engine::RecordingUrlOpener>();
    engine::Application::SetUrlOpener(opener);
    struct Case {
        Platforms platform;
        const char* appID;
        std::vector<std::string> opened;
    };
    // Each platform has its own address scheme. UDP and an empty id open nothing, which the empty
    // list expresses. In the id with special characters, & becomes %26, = becomes %3D, the space
    // %20 and # %23, so the whole text stays one parameter value.
    const Case cases[] = {
        {Platforms::Google, "com.pellgrove.classday", {"market://details?id=com.pellgrove.classday"}},
        {Platforms::Apple, "1234567890", {"itms-apps://itunes.apple.com/app/id1234567890"}},
        {Platforms::Amazon, "com.pellgrove.classday", {"amzn://apps/android?p=com.pellgrove.classday"}},
        {Platforms::UDP, "com.pellgrove.classday", {}},
        // An id from the kit server cannot add parameters or break out of the address.
        {Platforms::Google, "com.x&referrer=y #z", {"market://details?id=com.x%26referrer%3Dy%20%23z"}},
        {Platforms::Google, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(OrvikInteractive::Shared::EnumName(c.platform)) + " " + c.appID);
        // The opener collects addresses across calls, so the list is emptied before each row is
        // compared with its own expectation.
        opener->Clear();
        SharedUtils::Platform = c.platform;
        SharedUtils::OpenAppURL(c.appID);
        EXPECT_EQ(opener->opened(), c.opened);
    }
}

// Checks the refusals first and the one accepted value last: a missing key, the integer 2 and the
// string "1" all mean no consent. Code that stores consent therefore has to write it with SetInt.
TEST_F(SharedUtilsTest, ConsentIsTheStoredIntegerOne) {
    EXPECT_FALSE(SharedUtils::GDPRConsent());
    engine::PlayerPrefs::SetInt("ConsentGiven", 2);
    EXPECT_FALSE(SharedUtils::GDPRConsent());
    engine::PlayerPrefs::SetString("ConsentGiven", "1");
    EXPECT_FALSE(SharedUtils::GDPRConsent());
    engine::PlayerPrefs::SetInt("ConsentGiven", 1);
    EXPECT_TRUE(SharedUtils::GDPRConsent());
}

TEST_F(SharedUtilsTest, GameOrientationFollowsTheScreen) {
    using engine::ScreenOrientation;
    const std::pair<ScreenOrientation, Orientation> cases[] = {
        {ScreenOrientation::Portrait, Orientation::Portrait},
        {ScreenOrientation::PortraitUpsideDown, Orientation::Portrait},
        {ScreenOrientation::LandscapeLeft, Orientation::Landscape},
        {ScreenOrientation::LandscapeRight, Orientation::Landscape},
    };
    for (auto [screen, expected] : cases) {
        engine::Screen::SetOrientation(screen);
        EXPECT_EQ(SharedUtils::GameOrientation(), expected) << engine::ScreenOrientationName(screen);
    }
    // AutoRotation names neither direction, so the answer has to come from the size: 720 wide by
    // 1280 high is taller than wide and counts as portrait.
    engine::Screen::SetOrientation(ScreenOrientation::AutoRotation);
    engine::Screen::SetSize(720, 1280);
    EXPECT_EQ(SharedUtils::GameOrientation(), Orientation::Portrait);
}

// Adds a project layout to the fixture. Only the Assets folder exists at first; ProjectSettings
// and the meta file appear when a test calls WriteMeta, so a test that does not call it sees a
// project without a meta file.
class ProjectMetaTest : public SharedUtilsTest {
protected:
    ProjectMetaTest() {
        // The project folder is the parent of the application data folder.
        std::filesystem::create_directories(DataFile("project/Assets"));
        // Must run in this constructor's body: the base constructor clears all settings, and it
        // has finished by now. A value set before that would be lost.
        engine::Settings::Set(SharedUtils::kApplicationDataPathSetting, DataFile("project/Assets"));
    }
    void WriteMeta(const std::string& text) {
        // An ofstream does not create missing folders, so without this step the write would fail
        // silently.
        std::filesystem::create_directories(DataFile("project/ProjectSettings"));
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before the test reads it back.
        std::ofstream(DataFile("project/ProjectSettings/ProjectMeta.asset")) << text;
    }
};

TEST_F(ProjectMetaTest, SavePathIsProjectSettingsBesideTheDataFolder) {
    EXPECT_EQ(SharedUtils::GetSavePath(), DataFile("project/ProjectSettings/ProjectMeta.asset"));
    // A trailing slash must not change the result. With std::filesystem the parent of
    // "project/Assets/" is "project/Assets" itself, so simply taking the parent would put the file
    // inside Assets.
    engine::Settings::Set(SharedUtils::kApplicationDataPathSetting, DataFile("project/Assets/"));
    EXPECT_EQ(SharedUtils::GetSavePath(), DataFile("project/ProjectSettings/ProjectMeta.asset"));
}

TEST_F(ProjectMetaTest, WithoutAFileNothingIsSynced) {
    EXPECT_FALSE(SharedUtils::GetMeta().has_value());
    EXPECT_FALSE(SharedUtils::IsSynced(SyncTypes::Project, "Google", false));
    // A missing file is an ordinary state and logs nothing, unlike a file that exists but cannot
    // be parsed.
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(ProjectMetaTest, IsSyncedAsksOnlyWhetherAMatchingEntryExists) {
    WriteMeta(R"({"ProjectId": 17, "ProjectVersion": "1.0.0",
        "CheckList": [{"Platform": "Google", "SyncType": "Project", "IsSynced": false},
                      {"Platform": "Apple", "SyncType": "Placements", "IsSynced": true}],
        "AdCompleted": [{"Platform": "Google", "SyncType": "Icon", "IsSynced": false, "SyncCounter": 2,
                         "FileName": ["icon.png"]}]})");
    auto meta = SharedUtils::GetMeta();
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->ProjectId, 17);
    ASSERT_EQ(meta->AdCompleted.size(), 1u);
    EXPECT_EQ(meta->AdCompleted[0].FileName, std::vector<std::string>{"icon.png"});

    // `isInterstitial` picks the list that is searched: false looks in CheckList, true in
    // AdCompleted. So Icon for Google is found only with true, and Project for Google only with
    // false.
    struct Case {
        SyncTypes type;
        const char* platform;
        bool isInterstitial;
        bool synced;
    };
    const Case cases[] = {
        {SyncTypes::Project, "Google", false, true},  // listed though its own flag is false
        {SyncTypes::Placements, "Apple", false, true},
        {SyncTypes::Placements, "Google", false, false},
        {SyncTypes::Project, "google", false, false},  // names are case-sensitive
        {SyncTypes::Icon, "Google", true, true},
        {SyncTypes::Icon, "Google", false, false},  // the house-ad list only when asked
        {SyncTypes::Project, "Google", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(OrvikInteractive::Shared::EnumName(c.type)) + " " + c.platform);
        EXPECT_EQ(SharedUtils::IsSynced(c.type, c.platform, c.isInterstitial), c.synced);
    }
}

TEST_F(ProjectMetaTest, AFileThatIsNotJsonIsReportedAndCountsAsNotSynced) {
    WriteMeta("%YAML 1.1\nProjectId: 17\n");
    EXPECT_FALSE(SharedUtils::GetMeta().has_value());
    EXPECT_FALSE(SharedUtils::IsSynced(SyncTypes::Project, "Google", false));
    // The log has to name the file, so that a damaged file can be told from a missing one although
    // both give an empty optional.
    EXPECT_TRUE(log().Contains("ProjectMeta.asset"));
}

TEST(KitEnumerations, NamesAreTheProtocolsExactText) {
    using namespace OrvikInteractive::Shared;
    EXPECT_EQ(EnumFromName<PlacementNames>("LevelFailed"), PlacementNames::LevelFailed);
    EXPECT_EQ(EnumFromName<PlacementTypes>("CrossPromo"), PlacementTypes::CrossPromo);
    // The lookup is case-sensitive: the same name with a capital first letter is the valid
    // spelling, as the last check shows.
    EXPECT_EQ(EnumFromName<Brands>("pellgrove"), std::nullopt);
    EXPECT_EQ(EnumFromName<Platforms>("UDP"), Platforms::UDP);
    EXPECT_EQ(EnumName(SharedUtils::SyncTypes::InterstitialVideo), "InterstitialVideo");
    // The number itself is pinned, so inserting or reordering enumerators ahead of this one breaks
    // the test.
    EXPECT_EQ(static_cast<int>(ProjectCategory::Word), 16);
    // A number that belongs to no enumerator gives an empty optional instead of an enum value
    // without a name.
    EXPECT_EQ(EnumFromValue<AdTypes>(0), std::nullopt);
    EXPECT_EQ(EnumFromValue<AdTypes>(8), AdTypes::NATIVEVIDEO);
    EXPECT_EQ(EnumName(static_cast<Brands>(9)), "");
    // For a value without a name, EnumName gives empty text, while EnumText falls back to the
    // number, here 9.
    EXPECT_EQ(EnumText(static_cast<Brands>(9)), "9");
    EXPECT_EQ(EnumText(Brands::Pellgrove), "Pellgrove");
}

}  // namespace
