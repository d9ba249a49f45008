/*
 * Exercises the save file from end to end: writing the live record, reading it back, and telling
 * an edited file from one that cannot be read. On saving, a copy of the record with volumes and
 * RateCounter at their defaults is hashed, and the file gets the real values plus that digest. On
 * loading, the digest is worked out again from the values read; a mismatch or unparsable text
 * brings the warning and the defaults, while something that cannot be read as a file is moved
 * aside instead. The tests share the static SaveData instance, the log and the data folder, so
 * most of them save, spoil the file, clear the log and restart, in that order.
 */
#include "kit/gdk/GDK_SaveSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "kit/gdk/SaveData.h"
#include "platform/crypto/Sha256.h"
#include "platform/storage/JsonHelpers.h"
#include "tests/kit/gdk/GdkTestEnvironment.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using engine::ordered_json;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::PlayerData;
using OrvikInteractive::RozoVuvOze::SaveData;
using OrvikInteractive::Shared::SharedUtils;

// Compared word for word, so a change to the message in the kit must be made here as well.
constexpr const char* kWarning = "Save file modification detected, Resetting your progress !";

class SaveSystemTest : public kittest::GdkTest {
protected:
    // The switch is static and one test turns it off; setting it before each test keeps that from
    // leaking into the others.
    SaveSystemTest() { SharedUtils::EnableLogs = true; }

    std::string SavePath() const { return DataFile("SavedGame.json"); }

    std::string FileText() const {
        std::ifstream in(SavePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The stream is a temporary, so the text is flushed and the file closed by the end of the
    // statement, ready for the next load.
    void WriteFile(const std::string& text) const { std::ofstream(SavePath(), std::ios::binary) << text; }
    ordered_json FileJson() const { return ordered_json::parse(FileText()); }
    // Rewrites the whole file from parsed JSON. That does no harm to the digest, which is computed
    // from the record's values and not from the bytes of the file.
    void WriteJson(const ordered_json& json) const { WriteFile(engine::JsonHelpers::PrettyPrint(json)); }

    // A record with every member away from its default.
    static SaveData Played() {
        SaveData record(4, 2, 1250, {PlayerData(true), PlayerData(false), PlayerData(true)}, 3, 5);
        record.MusicVolume = 0.3f;
        record.SFXVolume = 0.75f;
        record.RateCounter = 2;
        return record;
    }
    // Saves `record` as the live one and then starts over as the game does: a fresh default record loaded
    // from the file.
    void SaveThenRestart(const SaveData& record) {
        // Saving works on a copy, and it is the copy that receives the new digest. The caller's
        // record keeps its old one, so tests take over the live digest before they compare whole
        // records. A failed ASSERT here leaves this helper but does not end the calling test.
        SaveData::SetInstance(std::make_shared<SaveData>(record));
        ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
        Restart();
    }
    void Restart() {
        SaveData::SetInstance(std::make_shared<SaveData>());
        GDK_SaveSystem::LoadProgress();
    }
    // The live record is the defaults, the file holds the defaults with a good digest, and the player was
    // told in the verbatim words, followed by the loaded-from message.
    void ExpectReset() {
        SaveData defaults;
        // The digest of the defaults is not the point here, so it is copied over and the
        // comparison covers the other members.
        defaults.hashOfSaveData = SaveData::Instance()->hashOfSaveData;
        EXPECT_EQ(*SaveData::Instance(), defaults);
        EXPECT_EQ(log().Count(kWarning), 1);
        ASSERT_EQ(log().Count("RozoVuvOze: Game save file successfully loaded from: " + SavePath()), 1);
        auto lines = log().lines();
        auto at = [&](std::string_view text) {
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i].message.find(text) != std::string::npos) return i;
            return lines.size();
        };
        EXPECT_LT(at(kWarning), at("successfully loaded from")) << "the warning comes first";
        EXPECT_EQ(lines[at(kWarning)].message, kWarning) << "no kit prefix";

        // Without a digest matching the defaults in the rewritten file, the player would be warned
        // and reset at every start; a second load shows that the reset settles.
        log().Clear();
        Restart();
        EXPECT_FALSE(log().Contains(kWarning)) << "the rewritten file passes its own check";
        EXPECT_EQ(SaveData::Instance()->Coins, 0);
    }
};

TEST_F(SaveSystemTest, FirstStartWritesTheDefaultsWithTheirDigest) {
    ASSERT_EQ(SaveData::Instance(), nullptr);
    // There is neither a record nor a file at this point, so the load has to create both.
    GDK_SaveSystem::LoadProgress();
    ASSERT_NE(SaveData::Instance(), nullptr);
    EXPECT_TRUE(log().Contains("RozoVuvOze: Game save file successfully created at: " + SavePath()));
    EXPECT_FALSE(log().Contains("successfully loaded from"));

    // The digest input is the defaults themselves, with an empty digest member.
    const std::string digestCopy =
        "{\n"
        "    \"MusicVolume\": 1.0,\n"
        "    \"SFXVolume\": 1.0,\n"
        "    \"Level\": 1,\n"
        "    \"SubLevel\": 0,\n"
        "    \"Coins\": 0,\n"
        "    \"RateCounter\": 0,\n"
        "    \"PlayersData\": [],\n"
        "    \"OrvikAdsCounter\": 0,\n"
        "    \"OrvikAdsConditionalCounter\": 0,\n"
        "    \"hashOfSaveData\": \"\"\n"
        "}";
    const std::string digest = engine::Sha256::Hex(digestCopy);
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_EQ(GDK_SaveSystem::SaveObjectJSON(), digestCopy);
    std::string expectedFile = digestCopy;
    // The search pattern ends in a newline and the closing brace, so it finds the last member. Two
    // characters, the empty quotes, give way to the quoted digest; the rest of the file must equal
    // the digest input byte for byte.
    expectedFile.replace(expectedFile.find("\"\"\n}"), 2, "\"" + digest + "\"");
    EXPECT_EQ(FileText(), expectedFile);
    EXPECT_EQ(SaveData::Instance()->hashOfSaveData, digest);
}

TEST_F(SaveSystemTest, DigestCoversTheSixProgressMembersOverTheDefaults) {
    // Played has volumes 0.3 and 0.75 and a RateCounter of 2, yet the digest input below shows
    // 1.0, 1.0 and 0. Those three may change without touching the digest; the other six carry
    // their real values.
    SaveData::SetInstance(std::make_shared<SaveData>(Played()));
    ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
    const std::string digestCopy =
        "{\n"
        "    \"MusicVolume\": 1.0,\n"
        "    \"SFXVolume\": 1.0,\n"
        "    \"Level\": 4,\n"
        "    \"SubLevel\": 2,\n"
        "    \"Coins\": 1250,\n"
        "    \"RateCounter\": 0,\n"
        "    \"PlayersData\": [\n"
        "        {\n"
        "            \"isUnlocked\": true\n"
        "        },\n"
        "        {\n"
        "            \"isUnlocked\": false\n"
        "        },\n"
        "        {\n"
        "            \"isUnlocked\": true\n"
        "        }\n"
        "    ],\n"
        "    \"OrvikAdsCounter\": 3,\n"
        "    \"OrvikAdsConditionalCounter\": 5,\n"
        "    \"hashOfSaveData\": \"\"\n"
        "}";
    EXPECT_EQ(GDK_SaveSystem::HashGenerator(digestCopy), engine::Sha256::Hex(digestCopy));
    EXPECT_EQ(FileJson()["hashOfSaveData"], engine::Sha256::Hex(digestCopy));
    // The file itself holds the real volumes and counter.
    const ordered_json file = FileJson();
    // 0.3f widened to double would print as 0.30000001192092896; the file has to hold the short
    // form that reads back as the same float. 0.75 is exact in binary either way.
    EXPECT_EQ(file["MusicVolume"].dump(), "0.3");
    EXPECT_EQ(file["SFXVolume"].dump(), "0.75");
    EXPECT_EQ(file["RateCounter"], 2);
    std::vector<std::string> order;
    // The digest is taken over text, so the member order is part of the format: changing it would
    // invalidate the saves players already have.
    for (const auto& [name, value] : file.items()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"MusicVolume", "SFXVolume", "Level", "SubLevel", "Coins", "RateCounter",
                                               "PlayersData", "OrvikAdsCounter", "OrvikAdsConditionalCounter",
                                               "hashOfSaveData"}));
}

TEST_F(SaveSystemTest, SavedRecordComesBackWhole) {
    // Values chosen to strain the number format: 0.1, 0.3 and a third have no exact binary form, 0
    // is the lower end, and 1e-7 is small enough for exponent notation. The other volume gets the
    // complement, and 1 - 1e-7 as a float is about 0.99999988.
    const std::vector<float> volumes{0.1f, 0.3f, 1.0f / 3.0f, 0.0f, 1e-7f};
    for (float volume : volumes) {
        SCOPED_TRACE(volume);
        log().Clear();
        SaveData played = Played();
        played.MusicVolume = volume;
        played.SFXVolume = 1.0f - volume;
        SaveThenRestart(played);
        played.hashOfSaveData = SaveData::Instance()->hashOfSaveData;
        EXPECT_EQ(*SaveData::Instance(), played);
        EXPECT_FALSE(log().Contains(kWarning));
        EXPECT_TRUE(log().Contains("RozoVuvOze: Game save file successfully loaded from: " + SavePath()));
    }
}

TEST_F(SaveSystemTest, SameRecordGivesTheSameTextAndDigest) {
    SaveData::SetInstance(std::make_shared<SaveData>(Played()));
    const std::string json = GDK_SaveSystem::SaveObjectJSON();
    ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
    const std::string first = FileText();

    // A second record built from nothing must give the same bytes, so neither the text nor the
    // digest may depend on the time, on chance or on the digest of an earlier save.
    SaveData::SetInstance(std::make_shared<SaveData>(Played()));
    EXPECT_EQ(GDK_SaveSystem::SaveObjectJSON(), json);
    ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
    EXPECT_EQ(FileText(), first);
    EXPECT_EQ(GDK_SaveSystem::HashGenerator(json), SaveData::Instance()->hashOfSaveData);
}

TEST_F(SaveSystemTest, EditedProgressOrDigestResetsEverything) {
    struct Case {
        const char* name;
        std::function<void(ordered_json&)> edit;
    };
    // Lowered values count as much as raised ones: SubLevel goes from 2 to 0 and the conditional
    // counter from 5 to 0. The string "1250" holds the right number in the wrong type and must not
    // be converted. The upper-case digest shows that the comparison respects case. With Coins
    // removed the member falls back to its default of 0, which no longer matches a digest made
    // with 1250.
    const Case cases[] = {
        {"Coins", [](ordered_json& j) { j["Coins"] = 999999; }},
        {"Level", [](ordered_json& j) { j["Level"] = 5; }},
        {"SubLevel", [](ordered_json& j) { j["SubLevel"] = 0; }},
        {"isUnlocked", [](ordered_json& j) { j["PlayersData"][1]["isUnlocked"] = true; }},
        {"extra player",
         [](ordered_json& j) {
             j["PlayersData"].push_back({{"isUnlocked", true}});
         }},
        {"OrvikAdsCounter", [](ordered_json& j) { j["OrvikAdsCounter"] = 4; }},
        {"OrvikAdsConditionalCounter", [](ordered_json& j) { j["OrvikAdsConditionalCounter"] = 0; }},
        {"Coins of the wrong type", [](ordered_json& j) { j["Coins"] = "1250"; }},
        {"digest changed", [](ordered_json& j) { j["hashOfSaveData"] = std::string(64, '0'); }},
        {"digest in upper case",
         [](ordered_json& j) {
             std::string digest = j["hashOfSaveData"];
             for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             j["hashOfSaveData"] = digest;
         }},
        {"digest removed", [](ordered_json& j) { j.erase("hashOfSaveData"); }},
        {"digest emptied", [](ordered_json& j) { j["hashOfSaveData"] = ""; }},
        {"progress member removed", [](ordered_json& j) { j.erase("Coins"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a newly saved good file, so the reset that ended the previous
        // case has no bearing on it.
        SaveData::SetInstance(std::make_shared<SaveData>(Played()));
        ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
        ordered_json json = FileJson();
        c.edit(json);
        WriteJson(json);
        log().Clear();
        Restart();
        ExpectReset();
    }
}

TEST_F(SaveSystemTest, EditsOutsideTheDigestAreAccepted) {
    struct Case {
        const char* name;
        std::function<void(ordered_json&)> edit;
        std::function<void(SaveData&)> expected;
    };
    // The 0 written for SFXVolume is a JSON integer and is still taken as a float. The unknown
    // member is ignored, which again shows that the digest does not cover the raw file text.
    const Case cases[] = {
        {"MusicVolume", [](ordered_json& j) { j["MusicVolume"] = 0.9; }, [](SaveData& s) { s.MusicVolume = 0.9f; }},
        {"SFXVolume", [](ordered_json& j) { j["SFXVolume"] = 0; }, [](SaveData& s) { s.SFXVolume = 0.0f; }},
        {"RateCounter", [](ordered_json& j) { j["RateCounter"] = 7; }, [](SaveData& s) { s.RateCounter = 7; }},
        // A removed member that held its default still yields the saved digest.
        {"SubLevel at its default removed", [](ordered_json& j) { j.erase("SubLevel"); },
         [](SaveData& s) { s.SubLevel = 0; }},
        {"unknown member added", [](ordered_json& j) { j["Cheat"] = true; }, [](SaveData&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData saved = Played();
        // Set to its default for all the cases, so that removing the member changes nothing the
        // digest can see. With Played's 2 the same removal would end in a reset.
        saved.SubLevel = 0;
        SaveData::SetInstance(std::make_shared<SaveData>(saved));
        ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
        // Taken back from the live record to pick up the digest just saved; the final comparison
        // then also shows that loading left that digest as it was.
        saved = *SaveData::Instance();
        ordered_json json = FileJson();
        c.edit(json);
        WriteJson(json);
        log().Clear();
        Restart();
        c.expected(saved);
        EXPECT_EQ(*SaveData::Instance(), saved);
        EXPECT_FALSE(log().Contains(kWarning));
    }
}

TEST_F(SaveSystemTest, FileThatCannotBeReadAsARecordIsTreatedAsModified) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const std::string& saved)> spoil;
    };
    // The nested case is well-formed JSON: the good save loses its opening brace and gets a new
    // one with an extra member in front. An unknown member alone would be accepted, so it is the
    // depth that must be refused, without running out of stack. Its 200,000 brackets have to fit
    // within kMaxFileBytes, or the file would be moved aside with no warning.
    const Case cases[] = {
        {"not JSON", [](const std::string& path, const std::string&) { std::ofstream(path) << "Coins=999999"; }},
        {"empty", [](const std::string& path, const std::string&) { std::ofstream(path, std::ios::trunc); }},
        {"cut short",
         [](const std::string& path, const std::string& saved) {
             std::ofstream(path, std::ios::trunc) << saved.substr(0, saved.size() / 2);
         }},
        {"an array", [](const std::string& path, const std::string&) { std::ofstream(path) << "[1, 2, 3]"; }},
        {"a member nested 100,000 arrays deep",
         [](const std::string& path, const std::string& saved) {
             std::ofstream(path, std::ios::trunc)
                 << "{\"Sub\":" + std::string(100000, '[') + std::string(100000, ']') + "," + saved.substr(1);
         }},
        {"text after a NUL byte",
         [](const std::string& path, const std::string&) {
             // The length is given because the text starts with a NUL, at which a plain C string
             // would end. The save in front of it is complete, so a reader that stopped at the NUL
             // would accept the file.
             std::ofstream(path, std::ios::app) << std::string("\0{\"Level\":9,", 12);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData::SetInstance(std::make_shared<SaveData>(Played()));
        ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
        c.spoil(SavePath(), FileText());
        log().Clear();
        Restart();
        ExpectReset();
        EXPECT_TRUE(std::filesystem::is_regular_file(SavePath()));
    }
}

// Whatever cannot be read is no proof of tampering and may be the player's progress (a file whose
// permissions went wrong): it is kept beside the new save, as it was, and the game starts from the defaults.
TEST_F(SaveSystemTest, WhatCannotBeReadIsMovedAsideNeverDeleted) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
        std::function<bool(const std::string& aside)> kept;
        bool readByRoot = false;  // root reads it all the same: shown only when the tests run unprivileged
    };
    // Used by the case of a link to a good save; it lies in the same data folder and is removed
    // after each case.
    const std::string elsewhere = DataFile("elsewhere.json");
    // Each entry pairs a way to spoil the path with a check on what was moved. The links must be
    // moved as links: their targets stay where they are, and a good save behind a link is not read
    // either. The oversized file gains only spaces, which JSON allows at the end, so its size is
    // the sole reason to refuse it. The file without permissions must come through the move with
    // its mode unchanged.
    const Case cases[] = {
        {"a folder holding a file",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
             std::ofstream(path + "/inside") << "x";
         },
         [](const std::string& aside) { return fs::is_regular_file(aside + "/inside"); }},
        {"a FIFO, which would block the reader",
         [](const std::string& path) {
             fs::remove(path);
             ::mkfifo(path.c_str(), 0644);
         },
         [](const std::string& aside) { return fs::is_fifo(aside); }},
        {"a link to /dev/zero, which would fill the memory",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_symlink("/dev/zero", path);
         },
         [](const std::string& aside) { return fs::read_symlink(aside) == "/dev/zero"; }},
        {"a link to the save elsewhere",
         [&](const std::string& path) {
             fs::rename(path, elsewhere);
             fs::create_symlink(elsewhere, path);
         },
         [&](const std::string& aside) {
             return fs::read_symlink(aside) == elsewhere && fs::file_size(elsewhere) > 100;
         }},
        {"a good save grown past the size limit",
         [](const std::string& path) {
             std::ofstream(path, std::ios::app) << std::string(GDK_SaveSystem::kMaxFileBytes, ' ');
         },
         [](const std::string& aside) { return fs::file_size(aside) > GDK_SaveSystem::kMaxFileBytes; }},
        {"a good save its owner may not read", [](const std::string& path) { fs::permissions(path, fs::perms::none); },
         [](const std::string& aside) { return fs::status(aside).permissions() == fs::perms::none; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Permission bits do not stop root from reading, so as root the file would simply load and
        // the case could not show anything.
        if (c.readByRoot && ::geteuid() == 0) continue;
        SaveData::SetInstance(std::make_shared<SaveData>(Played()));
        ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
        c.spoil(SavePath());
        log().Clear();
        Restart();
        // The number is 1 in every case because the file set aside is removed at the end of the
        // loop; left in place, it would occupy the name the next case expects.
        const std::string aside = SavePath() + ".unreadable-1";
        EXPECT_TRUE(log().Contains("GDK_SaveSystem: the save file " + SavePath() + " cannot be read; it was moved to " +
                                   aside + " and the progress starts from the defaults"));
        EXPECT_FALSE(log().Contains(kWarning)) << "an unreadable file is not a modified one";
        EXPECT_TRUE(c.kept(aside)) << "what was there is kept as it was";
        SaveData defaults;
        defaults.hashOfSaveData = SaveData::Instance()->hashOfSaveData;
        EXPECT_EQ(*SaveData::Instance(), defaults);
        // symlink_status does not follow links, so a link left at the save path would fail here
        // even if it led to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
        // The new file must also pass the digest check, or the next start would report it as
        // modified.
        EXPECT_TRUE(GDK_SaveSystem::LoadProgressFromText(FileText(), *SaveData::Instance()));
        fs::remove_all(aside);
        fs::remove(elsewhere);
    }
}

TEST_F(SaveSystemTest, FailedWriteLeavesThePreviousFile) {
    SaveData::SetInstance(std::make_shared<SaveData>(Played()));
    ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
    const std::string before = FileText();

    SaveData::Instance()->Coins += 1000;
    {
        // The digest alone takes 64 characters, so the save cannot fit and the write fails
        // partway. The block ends the limit before the checks and the restart, which need normal
        // file access again.
        testsupport::FileSizeLimit limit(64);
        EXPECT_FALSE(GDK_SaveSystem::SaveProgress());
    }
    // The live record holds 2250 coins by now while the file still says 1250. That works only if
    // the new text is written elsewhere and replaces the save once it is complete.
    EXPECT_EQ(FileText(), before);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(std::count(names.begin(), names.end(), "SavedGame.json"), 1);
    // A failed save must also remove its temporary file, or each failure would leave another one
    // behind.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.find(".tmp") != n.npos; }),
              0);

    log().Clear();
    Restart();
    EXPECT_EQ(SaveData::Instance()->Coins, 1250);
    EXPECT_FALSE(log().Contains(kWarning));
}

// What a crash between the temporary file and the rename leaves: the complete old file and a torn
// temporary one. The next start loads the old progress, with no reset, and clears the temporary file.
TEST_F(SaveSystemTest, StartAfterACrashMidSaveKeepsTheProgressAndClearsTheLeftover) {
    SaveThenRestart(Played());
    const std::string before = FileText();
    // The leading dot and the .tmp- part followed by a suffix mark it as a temporary file of this
    // save, which is how the load can tell what to clear.
    const std::string leftover = DataFile(".SavedGame.json.tmp-Zq81xK");
    std::ofstream(leftover, std::ios::binary) << before.substr(0, before.size() / 2);

    log().Clear();
    Restart();
    EXPECT_EQ(SaveData::Instance()->Coins, 1250);
    EXPECT_EQ(SaveData::Instance()->Level, 4);
    EXPECT_FALSE(log().Contains(kWarning));
    EXPECT_FALSE(std::filesystem::exists(leftover));
    // Loading a good save leaves the file untouched; nothing is written back.
    EXPECT_EQ(FileText(), before);
}

TEST_F(SaveSystemTest, SavingWithoutARecordKeepsTheFile) {
    SaveData::SetInstance(std::make_shared<SaveData>(Played()));
    ASSERT_TRUE(GDK_SaveSystem::SaveProgress());
    const std::string before = FileText();
    // Having no record is different from having a default one: the save reports failure and must
    // not replace good progress with an empty file.
    SaveData::SetInstance(nullptr);
    EXPECT_FALSE(GDK_SaveSystem::SaveProgress());
    EXPECT_EQ(FileText(), before);
}

TEST_F(SaveSystemTest, MenuResetStartsOverFromTheDefaults) {
    SaveData::SetInstance(std::make_shared<SaveData>(Played()));
    ASSERT_TRUE(GDK_SaveSystem::SaveProgress());

    // The record is dropped before the file. The new one set further down is what LoadProgress
    // then writes out, since it finds no file to read.
    SaveData::SetInstance(nullptr);
    GDK_SaveSystem::DeleteProgress();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    GDK_SaveSystem::DeleteProgress();  // nothing left to delete: nothing happens
    EXPECT_FALSE(log().Contains("cannot delete"));
    log().Clear();
    SaveData::SetInstance(std::make_shared<SaveData>());
    GDK_SaveSystem::LoadProgress();
    EXPECT_TRUE(log().Contains("Game save file successfully created at: "));
    EXPECT_EQ(SaveData::Instance()->Coins, 0);
    EXPECT_EQ(FileJson()["Level"], 1);
}

TEST_F(SaveSystemTest, KitMessagesFollowTheLogSwitchButTheWarningDoesNot) {
    SharedUtils::EnableLogs = false;
    // Creates the file without a word, as the switch is off, and without the warning, so the
    // single one counted at the end comes from the restart.
    GDK_SaveSystem::LoadProgress();
    // Valid JSON, but with no digest to match, so it counts as modified.
    WriteFile("{}");
    Restart();
    EXPECT_FALSE(log().Contains("successfully"));
    EXPECT_EQ(log().Count(kWarning), 1);
}

}  // namespace
