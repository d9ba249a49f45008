/*
 * Pins down how records become JSON text and are read back, by passing small records through
 * JsonHelpers and comparing the exact text, the resulting fields and the log. A record gives a
 * visitor its member names and fields through Visit, and writing and reading both go through that
 * one function. Where refusals matter, a LogCapture is set up before the call under test. Two
 * outcomes are kept apart: a text that is not one valid document of the right kind returns false
 * and leaves the record as it was, while an unsuitable member is skipped and the rest is still
 * read.
 */
#include "platform/storage/JsonHelpers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/platform/storage/TestFolder.h"

namespace engine {
namespace {

using testing::LogCapture;

// Records shaped like the kit's save file, described the way kit code describes them.
struct PlayerData {
    bool isUnlocked = false;
    bool operator==(const PlayerData&) const = default;
    // Not const and handing out references, so that one function serves both directions: the
    // writer reads through the reference and the reader assigns through it.
    template <class V>
    void Visit(V& v) {
        v("isUnlocked", isUnlocked);
    }
};

struct SaveData {
    float MusicVolume = 1;
    float SFXVolume = 1;
    int Level = 1;
    int SubLevel = 0;
    int Coins = 0;
    int RateCounter = 0;
    std::vector<PlayerData> PlayersData;
    int OrvikAdsCounter = 0;
    int OrvikAdsConditionalCounter = 0;
    std::string hashOfSaveData;
    bool operator==(const SaveData&) const = default;
    template <class V>
    void Visit(V& v) {
        // The order of these calls is the order of the members in the written text, and the
        // strings are the names in it. The layout test compares the whole text, so moving or
        // renaming a line here breaks it.
        v("MusicVolume", MusicVolume);
        v("SFXVolume", SFXVolume);
        v("Level", Level);
        v("SubLevel", SubLevel);
        v("Coins", Coins);
        v("RateCounter", RateCounter);
        v("PlayersData", PlayersData);
        v("OrvikAdsCounter", OrvikAdsCounter);
        v("OrvikAdsConditionalCounter", OrvikAdsConditionalCounter);
        v("hashOfSaveData", hashOfSaveData);
    }
};

// The numbers are spelled out because they are what the text holds: the tests expect Quelmark to
// be written as 2 and a read 1 to become Brisdune.
enum class Brands { Tarnwick = 0, Brisdune = 1, Quelmark = 2, Pellgrove = 3 };

struct Nested {
    int Id = 0;
    std::vector<std::string> FileName;
    bool operator==(const Nested&) const = default;
    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("FileName", FileName);
    }
};

// Every supported field kind once.
struct Everything {
    bool flag = false;
    int count = 0;
    std::int64_t seconds = 0;
    unsigned small = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    // Starts at a value the tests do not read in, so finding Quelmark or Brisdune afterwards
    // proves that the member was really assigned.
    Brands brand = Brands::Pellgrove;
    Nested meta;
    std::vector<Nested> list;
    // A list within a list, which also exercises log paths with two indices such as grid[0][1].
    std::vector<std::vector<int>> grid;
    // std::vector<bool> packs its elements and gives out proxy objects instead of bool references,
    // so code that fills a list through element references does not work for it.
    std::vector<bool> bits;
    bool operator==(const Everything&) const = default;
    template <class V>
    void Visit(V& v) {
        v("flag", flag);
        v("count", count);
        v("seconds", seconds);
        v("small", small);
        v("ratio", ratio);
        v("precise", precise);
        v("text", text);
        v("brand", brand);
        v("meta", meta);
        v("list", list);
        v("grid", grid);
        v("bits", bits);
    }
};

// The smallest record around a float, so that the text around the number has a fixed length and
// the number can be cut out by position.
struct OneFloat {
    float value = 0;
    template <class V>
    void Visit(V& v) {
        v("value", value);
    }
};

TEST(JsonHelpers, PrettyPrintHasTheFixedLayoutInDeclarationOrder) {
    SaveData save;
    save.SFXVolume = 0.7f;
    save.Coins = 1500;
    save.PlayersData = {{true}, {false}};
    // Whole floats keep a ".0" while integers do not, and 0.7f appears as 0.7, not as the longer
    // digits of its value widened to a double.
    EXPECT_EQ(JsonHelpers::PrettyPrint(JsonHelpers::ToJson(save)),
              R"({
    "MusicVolume": 1.0,
    "SFXVolume": 0.7,
    "Level": 1,
    "SubLevel": 0,
    "Coins": 1500,
    "RateCounter": 0,
    "PlayersData": [
        {
            "isUnlocked": true
        },
        {
            "isUnlocked": false
        }
    ],
    "OrvikAdsCounter": 0,
    "OrvikAdsConditionalCounter": 0,
    "hashOfSaveData": ""
})");
    save.PlayersData.clear();
    // An empty list stays on one line, with no break between its brackets.
    EXPECT_NE(JsonHelpers::PrettyPrint(JsonHelpers::ToJson(save)).find("\"PlayersData\": [],\n"), std::string::npos);
    EXPECT_EQ(JsonHelpers::ToJsonText(PlayerData{true}), R"({"isUnlocked":true})");
    EXPECT_EQ(JsonHelpers::ToJsonText(PlayerData{true}, true), "{\n    \"isUnlocked\": true\n}");
}

TEST(JsonHelpers, FloatsAreWrittenWithTheShortestTextThatReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // The rows sit on both sides of each change of notation: 0.0001 is written plainly but 0.00001
    // as 1e-05, and 1e14 plainly but 1e15 as 1e+15. Exponents have a sign and at least two digits.
    // The sign of negative zero is kept, and values JSON has no number for become null.
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.7f, "0.7"},
        {1.0f, "1.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-2.5f, "-2.5"},
        {3.14159265f, "3.1415927"},
        {123456.79f, "123456.79"},
        {1.1718113f, "1.1718113"},  // a double printer based on Grisu2 writes 1.1718112999999999
        {24.50061f, "24.50061"},
        {7.038531e-26f, "7.038530691851209e-26"},  // the one value whose shortest text reads back wrongly
        {16777216.0f, "16777216.0"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {1e-7f, "1e-07"},
        {1e14f, "100000000000000.0"},
        {1e15f, "1e+15"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonHelpers::ToJsonText(OneFloat{c.value}), std::string(R"({"value":)") + c.text + "}");
    }
    // A double keeps its own precision rather than a float's.
    EXPECT_EQ(JsonHelpers::Compact(JsonHelpers::ToJson(0.1)), "0.1");
    // Widening 0.1f to a double exposes the float's rounding error, and as the argument is now a
    // double, the text must show it and not be shortened to 0.1.
    EXPECT_EQ(JsonHelpers::Compact(JsonHelpers::ToJson(static_cast<double>(0.1f))), "0.10000000149011612");
}

// Compares bit patterns and not values, because == would let -0.0 pass for 0.0.
TEST(JsonHelpers, WrittenFloatsReadBackBitForBit) {
    // A spread of bit patterns over every exponent, both signs, subnormals included; checked through the
    // helpers' own reader and through a plain float parse of the text, as another reader of the file would.
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 20011) {
        auto pattern = static_cast<std::uint32_t>(bits);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        // Infinities and NaNs are written as null and so cannot come back.
        if (!std::isfinite(value)) continue;
        std::string text = JsonHelpers::ToJsonText(OneFloat{value});
        // Starts as a NaN, which no pattern reaching this point is, so a member that was skipped
        // by the reader cannot pass for one that was read.
        OneFloat back{std::numeric_limits<float>::quiet_NaN()};
        ASSERT_TRUE(JsonHelpers::ParseWithOverwrite(text, back)) << text;
        std::uint32_t backBits;
        std::memcpy(&backBits, &back.value, sizeof backBits);
        ASSERT_EQ(backBits, pattern) << text;

        // {"value": takes 9 characters and the closing brace one more. For {"value":0.5}, 13
        // characters long, this takes 3 characters from position 9, which is 0.5.
        std::string number = text.substr(9, text.size() - 10);
        float direct = 0;
        auto parsed = std::from_chars(number.data(), number.data() + number.size(), direct);
        // The parse has to use up the whole number; stopping early would mean that another reader
        // sees trailing text.
        ASSERT_EQ(parsed.ptr, number.data() + number.size()) << text;
        std::memcpy(&backBits, &direct, sizeof backBits);
        ASSERT_EQ(backBits, pattern) << text;
    }
    // The ends of the range, which the spread misses: the largest float's shortest text lies above it.
    for (float value : {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                        std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()}) {
        std::string text = JsonHelpers::ToJsonText(OneFloat{value});
        OneFloat back{0.0f};
        // The largest float is about 3.40282347e+38 and its text is 3.4028235e+38, slightly more.
        // A reader that compares the parsed double with the float's maximum before rounding would
        // refuse it.
        ASSERT_TRUE(JsonHelpers::ParseWithOverwrite(text, back)) << text;
        EXPECT_EQ(back.value, value) << text;
    }
}

TEST(JsonHelpers, EveryFieldKindRoundTrips) {
    Everything original;
    original.flag = true;
    original.count = -42;
    // 9460800000 seconds, more than 32 bits can hold. The LL makes the multiplication itself run
    // in 64 bits.
    original.seconds = 86400LL * 365 * 300;
    // Above the largest 32-bit int, 2147483647, so a path through a signed int would spoil it.
    original.small = 4000000000u;
    original.ratio = 0.3f;
    original.precise = 1.0 / 3.0;
    // Mixes characters that need escaping, a two-byte UTF-8 letter and a control character that
    // has no short escape in JSON.
    original.text = "quote \" backslash \\ tab \t newline \n \xc3\xa9 \x01";
    original.brand = Brands::Quelmark;
    original.meta = {7, {"icon.png", "banner.jpg"}};
    // One element has an empty inner list and one a filled list, so a reader that carries data
    // over from one element to the next is caught.
    original.list = {{1, {}}, {2, {"a"}}};
    original.grid = {{1, 2}, {}, {3}};
    original.bits = {true, false, true};
    std::string text = JsonHelpers::ToJsonText(original, true);
    EXPECT_NE(text.find("\"brand\": 2"), std::string::npos);  // enumerations travel as numbers
    Everything back;
    ASSERT_TRUE(JsonHelpers::ParseWithOverwrite(text, back));
    EXPECT_EQ(back, original);
}

TEST(JsonHelpers, ParseWithOverwriteChangesOnlyThePresentMembers) {
    SaveData save;
    save.Level = 9;
    save.Coins = 100;
    save.MusicVolume = 0.25f;
    save.PlayersData = {{true}};
    // The unknown member stands between two known ones, so passing over it must not stop the
    // reading of SubLevel after it.
    ASSERT_TRUE(JsonHelpers::ParseWithOverwrite(R"({"Coins": 350, "Unknown": [1, 2], "SubLevel": 2})", save));
    EXPECT_EQ(save.Coins, 350);
    EXPECT_EQ(save.SubLevel, 2);
    EXPECT_EQ(save.Level, 9);
    EXPECT_EQ(save.MusicVolume, 0.25f);
    EXPECT_EQ(save.PlayersData, std::vector<PlayerData>{{true}});

    // A present array replaces the list as a whole.
    ASSERT_TRUE(JsonHelpers::ParseWithOverwrite(R"({"PlayersData": [{"isUnlocked": false}, {}]})", save));
    // The earlier single entry was true. The element {} comes out false, so elements start from
    // defaults and do not take over what stood at their index.
    EXPECT_EQ(save.PlayersData, (std::vector<PlayerData>{{false}, {false}}));
}

TEST(JsonHelpers, WrongTypesAreLoggedAndSkippedWhileTheRestIsRead) {
    struct Case {
        const char* member;  // text of one member, followed by "Coins": 3 in the same object
        const char* logged;
    };
    // An integer field refuses 2.5 instead of cutting it to 2, and 3000000000 because it exceeds
    // 2147483647. A null counts as a wrong type and does not reset the member.
    const Case cases[] = {
        {R"("Level": "7")", R"(member "Level" is string, expected an integer)"},
        {R"("Level": 2.5)", R"(member "Level" is number, expected an integer)"},
        {R"("Level": 3000000000)", R"(member "Level" value 3000000000 is out of range)"},
        {R"("Level": -1e30)", R"(member "Level" value -1e+30 is out of range)"},
        {R"("Level": null)", R"(member "Level" is null, expected an integer)"},
        {R"("MusicVolume": "loud")", R"(member "MusicVolume" is string, expected a number)"},
        {R"("MusicVolume": 1e300)", R"(member "MusicVolume" value 1e+300 is out of range)"},
        {R"("MusicVolume": null)", R"(member "MusicVolume" is null, expected a number)"},
        {R"("hashOfSaveData": 5)", R"(member "hashOfSaveData" is number, expected a string)"},
        {R"("PlayersData": {"isUnlocked": true})", R"(member "PlayersData" is object, expected an array)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        SaveData save;
        // Differs from the defaults 1, 1, empty string and empty list, so a reader that resets a
        // refused member is caught as well as one that assigns it.
        save.Level = 4;
        save.MusicVolume = 0.5f;
        save.hashOfSaveData = "abc";
        save.PlayersData = {{true}};
        LogCapture log;
        // Coins follows the bad member in the text, so its value shows that reading went on. The
        // call still returns true, since the document itself was fine.
        EXPECT_TRUE(JsonHelpers::ParseWithOverwrite(std::string("{") + c.member + R"(, "Coins": 3})", save));
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Empty() ? "nothing logged" : log.sink().lines()[0].message);
        EXPECT_EQ(save.Coins, 3);
        EXPECT_EQ(save.Level, 4);
        EXPECT_EQ(save.MusicVolume, 0.5f);
        EXPECT_EQ(save.hashOfSaveData, "abc");
        EXPECT_EQ(save.PlayersData, std::vector<PlayerData>{{true}});
    }
}

TEST(JsonHelpers, WrongElementsStayDefaultSoIndicesLineUp) {
    SaveData save;
    LogCapture log;
    ASSERT_TRUE(
        JsonHelpers::ParseWithOverwrite(R"({"PlayersData": [{"isUnlocked": 1}, true, {"isUnlocked": true}]})", save));
    // Leaving out the two bad elements would move the last one from index 2 to index 0, and
    // unlocked states would then belong to the wrong entries.
    EXPECT_EQ(save.PlayersData, (std::vector<PlayerData>{{false}, {false}, {true}}));
    EXPECT_TRUE(log.Contains(R"(member "PlayersData[0].isUnlocked" is number, expected a boolean)"));
    EXPECT_TRUE(log.Contains(R"(member "PlayersData[1]" is boolean, expected an object)"));

    Everything e;
    e.meta.Id = 5;
    ASSERT_TRUE(JsonHelpers::ParseWithOverwrite(R"({"meta": {"FileName": ["a", 2]}, "grid": [[1, "x"]]})", e));
    EXPECT_EQ(e.meta.Id, 5);  // nested records are overwritten member by member too
    // The refused 2 leaves an empty string in its place and the refused "x" below leaves a 0, so
    // both lists keep two entries.
    EXPECT_EQ(e.meta.FileName, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(e.grid, (std::vector<std::vector<int>>{{1, 0}}));
    EXPECT_TRUE(log.Contains(R"(member "meta.FileName[1]" is number)"));
    EXPECT_TRUE(log.Contains(R"(member "grid[0][1]" is string)"));
}

TEST(JsonHelpers, NumbersConvertOnlyWhenTheValueFits) {
    Everything e;
    LogCapture log;
    ASSERT_TRUE(JsonHelpers::ParseWithOverwrite(
        R"({"count": 5.0, "ratio": 2, "precise": 7, "brand": 1, "seconds": 9000000000, "small": -1})", e));
    // 5.0 is accepted for an integer because it has no fraction; what counts is the value, not how
    // it is spelled.
    EXPECT_EQ(e.count, 5);
    EXPECT_EQ(e.ratio, 2.0f);
    EXPECT_EQ(e.precise, 7.0);
    EXPECT_EQ(e.brand, Brands::Brisdune);
    EXPECT_EQ(e.seconds, 9000000000LL);
    // -1 is refused and not wrapped to 4294967295, so the field keeps its default.
    EXPECT_EQ(e.small, 0u);
    EXPECT_TRUE(log.Contains(R"(member "small" value -1 is out of range)"));
}

TEST(JsonHelpers, TextThatIsNotTheRightDocumentChangesNothing) {
    // Besides plain garbage there is an object cut off after a complete member, whose 5 must not
    // reach Coins, and valid JSON whose outermost value is not an object.
    for (const char* text : {"", "not json", R"({"Coins": 5)", "[1, 2]", "42", R"("text")"}) {
        SCOPED_TRACE(text);
        SaveData save;
        save.Coins = 77;
        LogCapture log;
        EXPECT_FALSE(JsonHelpers::ParseWithOverwrite(text, save));
        EXPECT_EQ(save, [] {
            SaveData expected;
            expected.Coins = 77;
            return expected;
        }());
        EXPECT_FALSE(log.Empty());
    }
}

// Outside text the JSON library alone would misread or not survive. A text is one document and nothing after
// it but white space; a refusal's log line gives the fault's position and never the text.
TEST(JsonHelpers, OutsideTextIsOneDocumentOfBoundedDepth) {
    // The text is 7 + 200000 + 11 = 200018 bytes long. The outer object is level 1, so the 128th
    // bracket opens level 129, at byte 7 + 128 = 135. Such depth could exhaust the stack of a
    // recursive parser.
    const std::string deepMember = "{\"Sub\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"Level\":9}";
    struct Case {
        std::string text;
        std::string logged;
    };
    // Byte positions count from 1. Texts with a NUL are built with an explicit length, because a
    // std::string made from a plain literal would end at the NUL. In the fifth row the first
    // object takes 11 bytes and the space one, so the second object starts at byte 13.
    const Case cases[] = {
        {std::string("123\0", 4), "a NUL byte at byte 4 of 4"},
        {std::string("[1]\0garbage", 11), "a NUL byte at byte 4 of 11"},
        {std::string("{\"Level\":5}\0{\"Level\":9,", 23), "a NUL byte at byte 12 of 23"},
        {std::string("{\"Level\":5} \n\0", 14), "a NUL byte at byte 14 of 14"},
        {"{\"Level\":5} {\"Level\":9}", "syntax error at byte 13 of 23"},
        {"{\"Level\":5,\"Sub\":" + std::string(128, '[') + std::string(128, ']') + "}",
         "nesting deeper than 128 levels at byte 145 of "},
        {deepMember, "nesting deeper than 128 levels at byte 135 of 200018"},
        // A text ending in an escaped backslash ends there: what follows is structure again.
        {R"({"y":"\\","z":)" + std::string(128, '[') + std::string(128, ']') + "}",
         "nesting deeper than 128 levels at byte 142 of 271"},
        {"{\"Level\":[1e400, x]}", "syntax error at byte 18 of 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        SaveData save;
        save.Level = 3;
        LogCapture log;
        EXPECT_FALSE(JsonHelpers::ParseWithOverwrite(c.text, save));
        EXPECT_EQ(save.Level, 3);
        // A refusal gives one log line, not one from each stage of the reading.
        ASSERT_EQ(log.sink().lines().size(), 1u);
        // find() returning 0 means the message starts with this text. The total length is left out
        // in one row, which a prefix comparison allows.
        EXPECT_EQ(log.sink().lines()[0].message.find("JSON: cannot parse text: " + c.logged), 0u)
            << log.sink().lines()[0].message;
    }
    // Up to the limit, and strings holding brackets, are ordinary text.
    const std::string atLimit = std::string(127, '[') + "{\"x\":\"[[[{{{\\\"\"}" + std::string(127, ']');
    // 127 arrays around one object make exactly 128 levels. The six brackets inside the string
    // would exceed that if they were counted, and so would an escaped quote that was taken for the
    // end of the string.
    EXPECT_TRUE(JsonHelpers::Parse(atLimit).has_value());
    EXPECT_TRUE(JsonHelpers::Parse("{\"Level\":5} \r\n\t").has_value());
}

// A number beyond a double is one more number beyond its field's range: that member is skipped (and an
// unknown one ignored) while the rest is read, as for 1e300 in a float.
TEST(JsonHelpers, NumbersBeyondADoubleAreSkippedLikeAnyNumberOutOfRange) {
    // Means 1e400 with 200 leading zeros in the exponent, so the size of the number cannot be
    // judged from the length of its exponent.
    const std::string longExponent = "1e" + std::string(200, '0') + "400";
    struct Case {
        std::string member;
        const char* logged;  // nullptr: nothing logged
    };
    // Covers both signs, both exponent letters, numbers nested in unknown members, and 400 nines,
    // which is too large without having an exponent at all.
    const Case cases[] = {
        {R"("MusicVolume":1e400)", R"(member "MusicVolume" value beyond a double is out of range)"},
        {R"("MusicVolume":1e300)", R"(member "MusicVolume" value 1e+300 is out of range)"},
        {R"("MusicVolume":-1E+400)", R"(member "MusicVolume" value beyond a double is out of range)"},
        {R"("Unknown":1e400)", nullptr},
        {R"("Unknown":[-1e400,{"a":)" + longExponent + "}]", nullptr},
        {R"("Level":1e400)", R"(member "Level" value beyond a double is out of range)"},
        {R"("Level":)" + std::string(400, '9'), R"(member "Level" value beyond a double is out of range)"},
        {R"("Level":)" + longExponent, R"(member "Level" value beyond a double is out of range)"},
        {R"("PlayersData":[{"isUnlocked":1e400},{"isUnlocked":true}])", R"(member "PlayersData[0].isUnlocked")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member.substr(0, 40));
        SaveData save;
        save.Level = 3;
        save.MusicVolume = 0.5f;
        LogCapture log;
        ASSERT_TRUE(JsonHelpers::ParseWithOverwrite("{" + c.member + R"(,"Coins":7})", save));
        EXPECT_EQ(save.Coins, 7);
        EXPECT_EQ(save.Level, 3);
        EXPECT_EQ(save.MusicVolume, 0.5f);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << (log.Empty() ? "nothing logged" : log.sink().lines()[0].message);
        } else {
            // An unknown member is dropped without a log line, even when its number could not be
            // represented.
            EXPECT_TRUE(log.Empty());
        }
        // The message says "beyond a double" and does not repeat the digits from the text; the
        // 1e+300 row has a value that can be printed.
        for (const auto& line : log.sink().lines()) EXPECT_EQ(line.message.find("400"), std::string::npos);
    }
    // Beyond a double, not below it: 1e-400 reads as zero, as before.
    OneFloat tiny{1.0f};
    ASSERT_TRUE(JsonHelpers::ParseWithOverwrite(R"({"value":1e-400})", tiny));
    // The field started at 1, so the zero was really read and not left over from a skipped member.
    EXPECT_EQ(tiny.value, 0.0f);
    // A raw value holds it as an infinity, which is written as null.
    std::optional<ordered_json> raw = JsonHelpers::Parse(R"([1e400, -1e400, 2, "1e400"])");
    ASSERT_TRUE(raw.has_value());
    // The quoted "1e400" is a string and has to come through unchanged, so treating large numbers
    // must not touch the inside of strings.
    EXPECT_EQ(JsonHelpers::Compact(*raw), R"([null,null,2,"1e400"])");
    EXPECT_TRUE(std::isinf((*raw)[0].get<double>()) && (*raw)[1].get<double>() < 0);
}

struct Text {
    std::string value;
    template <class V>
    void Visit(V& v) {
        v("value", value);
    }
};

TEST(JsonHelpers, BrokenUtf8IsReplacedNotFatal) {
    // Neither 0xff nor 0xfe can occur in UTF-8. Each becomes one replacement character, the three
    // bytes ef bf bd, and the text around them stays.
    EXPECT_EQ(JsonHelpers::ToJsonText(Text{"ok \xff\xfe end"}), "{\"value\":\"ok \xef\xbf\xbd\xef\xbf\xbd end\"}");
}

TEST(JsonHelpers, DataWrapperRoundTrips) {
    std::vector<PlayerData> players = {{true}, {false}};
    ordered_json wrapped = JsonHelpers::WrapArray(players);
    EXPECT_EQ(JsonHelpers::Compact(wrapped), R"({"Data":[{"isUnlocked":true},{"isUnlocked":false}]})");
    EXPECT_EQ(JsonHelpers::UnwrapArray<PlayerData>(JsonHelpers::PrettyPrint(wrapped)), players);
    // An empty array gives a list with no elements, which differs from the missing result that a
    // wrapper without an array gives.
    EXPECT_EQ(JsonHelpers::UnwrapArray<PlayerData>(R"({"Data": []})"), std::vector<PlayerData>{});
    EXPECT_EQ(JsonHelpers::UnwrapArray<int>(R"({"Other": 1, "Data": [3, 1, 2]})"), (std::vector<int>{3, 1, 2}));
    // Without an element type the array comes back as raw JSON, so elements of different kinds are
    // kept as they are.
    EXPECT_EQ(JsonHelpers::UnwrapArray(R"({"Data": ["x", 1]})"), ordered_json::parse(R"(["x", 1])"));
}

TEST(JsonHelpers, WrapperWithoutADataArrayGivesNothing) {
    // In turn: the name in the wrong case, Data that is an object, an array without a wrapper, an
    // object without members, and text that is not JSON.
    for (const char* text : {R"({"data": [1]})", R"({"Data": {"0": 1}})", R"([1, 2])", "{}", "garbage"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_FALSE(JsonHelpers::UnwrapArray<int>(text).has_value());
        EXPECT_FALSE(log.Empty());
    }
}

}  // namespace
}  // namespace engine
