/*
 * Checks how the kit's settings are read from their JSON asset, changed in memory and handed on to
 * SharedUtils, along with the validators that judge a signature, a bundle identifier or a media
 * list. The settings are one shared instance: reset it and the next use reads the asset again, so
 * a test puts its asset in place first, then resets, then looks. A value that cannot be used falls
 * back to its default with a log line, and an asset that cannot be used does so as a whole.
 * Overrides last only until the next reset.
 */
#include "kit/gdk/GDKSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "kit/gdk/AdPlacementsServer.h"
#include "platform/engine/Resources.h"
#include "tests/kit/gdk/GdkTestEnvironment.h"

namespace {

using OrvikInteractive::RozoVuvOze::AdPlacements;
using OrvikInteractive::RozoVuvOze::AdPlacementsServer;
using OrvikInteractive::RozoVuvOze::CampaignType;
using OrvikInteractive::RozoVuvOze::GDKSettings;
using OrvikInteractive::Shared::Brands;
using OrvikInteractive::Shared::EnumName;
using OrvikInteractive::Shared::PlacementNames;
using OrvikInteractive::Shared::PlacementTypes;
using OrvikInteractive::Shared::Platforms;
using OrvikInteractive::Shared::ProjectCategory;
using OrvikInteractive::Shared::SharedUtils;

// Has to match the signature in the shipped asset. Its 44 characters lie within the 35 to 55 that
// ValidateSignature accepts.
constexpr const char* kShippedSignature = "pellgrove-classday-demo-4f1c8e27b9d03a65e2c7";

class GDKSettingsTest : public kittest::GdkTest {
protected:
    // Serves the settings asset from a folder of the test instead of the shipped resources.
    void UseAsset(const std::optional<std::string>& text) {
        // With no text the folder is made but no file is written, which is a different case from
        // an empty file. An earlier file is not removed here, so a test that uses several assets
        // deletes it between them.
        const std::string root = DataFile("resources");
        std::filesystem::create_directories(root + "/OrvikInteractive/RozoVuvOze");
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the settings are read.
        if (text) std::ofstream(root + "/OrvikInteractive/RozoVuvOze/GDKSettings.json") << *text;
        // The shipped root has to go first, or the shipped asset could still be found when the
        // test's own is absent. The reset comes last, so that the next Instance() reads from the
        // new root.
        engine::Resources::ClearRoots();
        engine::Resources::AddRoot(root);
        GDKSettings::ResetInstance();
    }
};

// Several defaults are not zero, such as ten playable levels, a fade speed of 1.5 and "Not
// Fetched" for the links, so an instance that was merely zeroed would not pass.
void ExpectDefaults(const GDKSettings& s) {
    EXPECT_EQ(s.UserSignature, "");
    EXPECT_EQ(s.ProjectID, 0);
    EXPECT_EQ(s.Brand, Brands::Tarnwick);
    EXPECT_EQ(s.Category, ProjectCategory::Action);
    EXPECT_EQ(s.Platform, Platforms::Google);
    EXPECT_FALSE(s.EnableAdvertisements);
    EXPECT_FALSE(s.EnableCrossPromo);
    EXPECT_FALSE(s.EnableLogs);
    EXPECT_EQ(s.CampaignType, CampaignType::LocalCampaign);
    EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::UniversalCampaign);
    EXPECT_EQ(s.RateUs_Google, "Not Fetched");
    EXPECT_EQ(s.SocialMedia_Youtube, "Not Fetched");
    EXPECT_TRUE(s.FadeTransition);
    EXPECT_FLOAT_EQ(s.FadeSpeed, 1.5f);
    EXPECT_FLOAT_EQ(s.DefaultTimeScale, 1.0f);
    EXPECT_FLOAT_EQ(s.PauseTimeScale, 0.01f);
    EXPECT_TRUE(s.LockLevels);
    EXPECT_EQ(s.PlayableLevels, 10);
    EXPECT_TRUE(s.LockPlayers);
    EXPECT_EQ(s.TotalPlayers, 3);
    EXPECT_TRUE(s.AdPlacement.empty());
}

TEST_F(GDKSettingsTest, ShippedAssetCarriesThisGamesIdentityAndPassesTheKitsChecks) {
    const GDKSettings& s = GDKSettings::Instance();
    EXPECT_EQ(s.ProjectID, 17);
    EXPECT_EQ(s.Brand, Brands::Pellgrove);
    EXPECT_EQ(s.Platform, Platforms::Google);
    EXPECT_EQ(s.Category, ProjectCategory::Simulation);
    EXPECT_EQ(s.ProjectName, "Classday");
    // Compares the asset with the identifier of the running application, so the two cannot drift
    // apart unnoticed.
    EXPECT_EQ(s.BundleIdentifier, engine::Application::identifier());
    EXPECT_EQ(GDKSettings::GetSignature(), kShippedSignature);

    std::string message;
    EXPECT_TRUE(GDKSettings::ValidateSignature(GDKSettings::GetSignature(), message)) << message;
    EXPECT_TRUE(GDKSettings::ValidateBundleIdentifier(GDKSettings::GetBrand(), message)) << message;
    EXPECT_TRUE(GDKSettings::IsBundleIDValid());

    // The set drops repeated names. Seven different names among seven entries means that no
    // placement is listed twice, which matters because a lookup stops at the first match.
    std::set<PlacementNames> names;
    for (const AdPlacements& p : s.AdPlacement) names.insert(p.PlacementName);
    EXPECT_EQ(names.size(), 7u) << "every screen has a placement";
    EXPECT_EQ(s.AdPlacement.size(), 7u) << "and only one";
    EXPECT_FALSE(log().Contains("GDKSettings"));
}

TEST_F(GDKSettingsTest, SignatureSettingReplacesTheShippedOneAndIsNeverLogged) {
    const std::string secret = "override-signature-0123456789abcdefghij";
    // The setting is consulted when the signature is asked for and wins over the asset.
    // OverrideSharedData passes on the same result, so the requests use it too.
    engine::Settings::Set(GDKSettings::kSignatureSetting, secret);
    EXPECT_EQ(GDKSettings::GetSignature(), secret);
    GDKSettings::OverrideSharedData();
    EXPECT_EQ(*SharedUtils::Signature, secret);

    // A broken asset whose fault sits inside the signature must not quote it.
    UseAsset(R"({"ProjectID": 17, "UserSignature": "secret-in-the-asset-0123456789abcdef)");
    // The asset's string is never closed, so the whole file is refused. The setting still supplies
    // the signature, as it does not depend on the asset.
    EXPECT_EQ(GDKSettings::GetSignature(), secret);
    EXPECT_TRUE(log().Contains("not valid JSON"));
    // A JSON parser's error text usually quotes what it read last, which here would be the
    // signature. Neither the asset's value nor the setting's may appear in any line.
    for (const auto& line : log().lines()) {
        EXPECT_EQ(line.message.find("secret-in-the-asset"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
    }
}

TEST_F(GDKSettingsTest, MissingOrUnusableAssetGivesTheDefaultsAndSaysSo) {
    // In order: no file, an empty file, plain text, an array where an object is expected, a
    // cut-off object, an object followed by a zero byte and more text, and arrays nested 200 deep.
    // The sixth is given a length because a plain C string would end at the zero byte and leave a
    // valid object. The last has balanced brackets and is refused for its depth, so even its
    // ProjectID is not used.
    const std::optional<std::string> assets[] = {
        std::nullopt,
        "",
        "not json",
        "[1, 2]",
        "{\"ProjectID\": 17,",
        std::string("{\"ProjectID\": 17}\0{\"ProjectID\": 18}", 33),
        "{\"Icon\": " + std::string(200, '[') + std::string(200, ']') + ", \"ProjectID\": 17}"};
    for (const auto& asset : assets) {
        SCOPED_TRACE(asset.value_or("(no file)"));
        log().Clear();
        UseAsset(asset);
        // All the fields are back at their defaults: where an asset holds ProjectID 17, that value
        // must not get through either.
        ExpectDefaults(GDKSettings::Instance());
        EXPECT_TRUE(log().Contains("GDKSettings: ")) << "a log line names the problem";
        EXPECT_TRUE(log().Contains("using the defaults"));
        // Removed so that the next round cannot read this file by accident. For the round that
        // wrote none, remove() just returns false.
        std::filesystem::remove(DataFile("resources/OrvikInteractive/RozoVuvOze/GDKSettings.json"));
    }
}

TEST_F(GDKSettingsTest, BadValuesAreSkippedAndTheRestOfTheAssetIsUsed) {
    // Mixes good and bad members to show that each is judged alone. Enum members may be names or
    // numbers: "UDP" and 12 are taken, while the unknown name "Sparrow" and the number 9 are not.
    // A negative fade speed, 1e400, which is more than a double can hold, and a text where a count
    // belongs all leave the default in place.
    UseAsset(R"({
        "ProjectID": 42,
        "Brand": "Sparrow",
        "Category": 12,
        "Platform": "UDP",
        "CampaignType": 9,
        "ReceiveUniversalAds": "BrandCampaign",
        "FadeSpeed": -1.0,
        "PauseTimeScale": 0.05,
        "DefaultTimeScale": 1e400,
        "TotalPlayers": "three",
        "AdPlacement": [
            {"Use": true, "PlacementName": "MainMenu", "PlacementType": "Both"},
            {"Use": true, "PlacementName": "Credits", "PlacementType": "Both"},
            {"Use": true, "PlacementName": 5, "PlacementType": 1},
            {"Use": true, "PlacementName": "PauseScreen", "PlacementType": "Sometimes"},
            "LevelFailed",
            {"Use": true, "PlacementType": "Network"}
        ]
    })");
    const GDKSettings& s = GDKSettings::Instance();
    EXPECT_EQ(s.ProjectID, 42);
    EXPECT_EQ(s.Brand, Brands::Tarnwick);
    // Given as the number 12 in the asset, which is the value of this enumerator.
    EXPECT_EQ(s.Category, ProjectCategory::Simulation);
    EXPECT_EQ(s.Platform, Platforms::UDP);
    EXPECT_EQ(s.CampaignType, CampaignType::LocalCampaign);
    EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::BrandCampaign);
    EXPECT_FLOAT_EQ(s.FadeSpeed, 1.5f);
    EXPECT_FLOAT_EQ(s.PauseTimeScale, 0.05f);
    EXPECT_FLOAT_EQ(s.DefaultTimeScale, 1.0f);
    EXPECT_EQ(s.TotalPlayers, 3);
    // Entries 0 and 2 of the six survive, in their order. Entry 2 was written in numbers: name 5
    // is LevelComplete and type 1 is CrossPromo. A bad entry is dropped whole, so one with a good
    // name and an unknown type leaves nothing behind.
    const std::vector<AdPlacements> expected{
        {true, PlacementNames::MainMenu, PlacementTypes::Both},
        {true, PlacementNames::LevelComplete, PlacementTypes::CrossPromo},
    };
    EXPECT_EQ(s.AdPlacement, expected);
    // The log counts entries as they stand in the asset, not in the shortened result, so a reader
    // can find the bad one: indexes 1, 3, 4 and 5.
    for (const char* member : {"Brand", "CampaignType", "FadeSpeed", "DefaultTimeScale", "TotalPlayers",
                               "AdPlacement[1]", "AdPlacement[3]", "AdPlacement[4]", "AdPlacement[5]"})
        EXPECT_TRUE(log().Contains(member)) << member;
}

TEST_F(GDKSettingsTest, PlacementLookupTakesTheFirstEntryOfTheNameWhetherInUseOrNot) {
    // The first entry is switched off and the second, of the same name, is in use. The lookup
    // returns the first and does not skip it, so a caller has to look at the in-use flag itself.
    GDKSettings::OverridePlacements({
        {false, PlacementNames::PauseScreen, PlacementTypes::Network},
        {true, PlacementNames::PauseScreen, PlacementTypes::Both},
        {true, PlacementNames::LevelComplete, PlacementTypes::CrossPromo},
    });
    EXPECT_EQ(GDKSettings::GetPlacementByName(PlacementNames::PauseScreen),
              AdPlacements(false, PlacementNames::PauseScreen, PlacementTypes::Network));
    EXPECT_EQ(GDKSettings::GetPlacementByName(PlacementNames::LevelComplete)->PlacementType,
              PlacementTypes::CrossPromo);
    // A name that is not in the list gives an empty optional, not an entry that is switched off,
    // so callers can tell the two apart.
    EXPECT_EQ(GDKSettings::GetPlacementByName(PlacementNames::MainMenu), std::nullopt);

    GDKSettings::OverridePlacements({});
    EXPECT_EQ(GDKSettings::GetPlacementByName(PlacementNames::LevelComplete), std::nullopt);
}

TEST_F(GDKSettingsTest, ServerPlacementsConvertByExactNames) {
    struct Case {
        AdPlacementsServer server;
        std::optional<AdPlacements> placement;
    };
    // The third value becomes the in-use flag: 0 is false and anything else is true, even -3. Both
    // names must match an enumerator letter for letter, so "levelfailed" and "Mixed" give no
    // placement at all.
    const Case cases[] = {
        {{"LevelFailed", "Both", 1}, AdPlacements(true, PlacementNames::LevelFailed, PlacementTypes::Both)},
        {{"MainMenu", "CrossPromo", 0}, AdPlacements(false, PlacementNames::MainMenu, PlacementTypes::CrossPromo)},
        {{"PauseScreen", "Network", -3}, AdPlacements(true, PlacementNames::PauseScreen, PlacementTypes::Network)},
        {{"levelfailed", "Both", 1}, std::nullopt},
        {{"MainMenu", "Mixed", 1}, std::nullopt},
        {{"", "", 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.Placement + "/" + c.server.PlacementType);
        EXPECT_EQ(c.server.ToAdPlacements(), c.placement);
    }
}

TEST_F(GDKSettingsTest, ServerOverridesStayInMemoryAndReachSharedUtils) {
    // The second argument is the only false one, and it is the switch for advertisements. The
    // shipped asset has that switch on, so its change can be seen here and again after the reset.
    GDKSettings::OverrideProjectSettings(true, false, true, true, CampaignType::CategoryCampaign,
                                         CampaignType::BrandCampaign);
    const GDKSettings& s = GDKSettings::Instance();
    EXPECT_TRUE(s.EnableTestAds);
    EXPECT_FALSE(GDKSettings::IsAdvertisementsEnabled());
    EXPECT_TRUE(GDKSettings::IsCrossPromoEnabled());
    EXPECT_TRUE(s.EnableLogs);
    EXPECT_EQ(s.CampaignType, CampaignType::CategoryCampaign);
    EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::BrandCampaign);

    // Set directly, as the call above has no argument for the platform.
    GDKSettings::Instance().Platform = Platforms::UDP;
    // SharedUtils holds its own copies, so changes to the settings reach it only when this is
    // called.
    GDKSettings::OverrideSharedData();
    EXPECT_EQ(*SharedUtils::ProjectID, 17);
    EXPECT_EQ(*SharedUtils::Signature, kShippedSignature);
    EXPECT_TRUE(*SharedUtils::EnableLogs);
    EXPECT_TRUE(*SharedUtils::TestAds);
    EXPECT_EQ(*SharedUtils::Brand, Brands::Pellgrove);
    EXPECT_EQ(*SharedUtils::Platform, Platforms::Google) << "UDP builds publish Google";
    EXPECT_EQ(*SharedUtils::Category, ProjectCategory::Simulation);

    // A fresh start reads the shipped values again.
    GDKSettings::ResetInstance();
    // The override above had turned this off. It is on again because the override was never
    // written to the asset.
    EXPECT_TRUE(GDKSettings::IsAdvertisementsEnabled());
    EXPECT_EQ(GDKSettings::GetPlatform(), Platforms::Google);
}

TEST_F(GDKSettingsTest, StoreLinksFollowThePlatform) {
    // A reference to the shared instance, so the links and the platform set through it are what
    // the static getters below read.
    GDKSettings& s = GDKSettings::Instance();
    s.RateUs_Google = "g-rate";
    s.RateUs_Apple = "a-rate";
    s.RateUs_Amazon = "z-rate";
    s.MoreGames_Google = "g-more";
    s.MoreGames_Apple = "a-more";
    s.MoreGames_Amazon = "z-more";
    struct Case {
        Platforms platform;
        const char* rateUs;
        std::optional<std::string> moreGames;
    };
    // UDP has no store link of its own: the rating link is a fixed text, and the link to more
    // games is an empty optional instead of an empty string.
    const Case cases[] = {
        {Platforms::Google, "g-rate", "g-more"},
        {Platforms::Apple, "a-rate", "a-more"},
        {Platforms::Amazon, "z-rate", "z-more"},
        {Platforms::UDP, "UPD RateUs", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.platform)));
        s.Platform = c.platform;
        EXPECT_EQ(GDKSettings::GetRateUsURL(), c.rateUs);
        EXPECT_EQ(GDKSettings::GetMoreGamesURL(), c.moreGames);
    }

    s.AppleID = "1234567890";
    // Builds the three links anew from the bundle identifier and, for Apple, the AppleID, and
    // writes them over the short test values set above. The AppleID must therefore be set first.
    GDKSettings::SetRateUsURLs();
    EXPECT_EQ(s.RateUs_Google, "market://details?id=com.pellgrove.classday");
    EXPECT_EQ(s.RateUs_Amazon, "amzn://apps/android?p=com.pellgrove.classday");
    EXPECT_EQ(s.RateUs_Apple, "https://apps.apple.com/us/app/id1234567890");
}

TEST_F(GDKSettingsTest, SignatureMustBe35To55Characters) {
    struct Case {
        std::string signature;
        bool valid;
        const char* message;
    };
    // Both limits are included: 35 and 55 pass, 34 and 56 do not. An empty signature has its own
    // message, and success leaves the message empty.
    const Case cases[] = {
        {"", false, "Please provide your user signature !"},
        {std::string(34, 's'), false, "Please provide a valid user signature !"},
        {std::string(35, 's'), true, ""},
        {std::string(55, 's'), true, ""},
        {std::string(56, 's'), false, "Please provide a valid user signature !"},
        // Characters, not bytes: 35 two-byte letters are 35 characters.
        {[] {
             // Each round adds one two-byte UTF-8 letter, which makes 70 bytes. Counted as bytes
             // that would be above 55 and refused.
             std::string s;
             for (int i = 0; i < 35; ++i) s += "\xc3\xa9";
             return s;
         }(),
         true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.signature.size()) + " bytes");
        std::string message;
        EXPECT_EQ(GDKSettings::ValidateSignature(c.signature, message), c.valid);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(GDKSettingsTest, BundleIdentifierMustNameTheBrandInLowerCase) {
    struct Case {
        Brands brand;
        const char* identifier;
        bool valid;
    };
    // The brand's name in lower case may stand anywhere in the identifier, so dots are not needed,
    // but a capital letter or another brand's name fails. A brand value outside the enum has no
    // name to look for and is refused.
    const Case cases[] = {
        {Brands::Pellgrove, "com.pellgrove.classday", true},       {Brands::Pellgrove, "pellgroveclassday", true},
        {Brands::Pellgrove, "com.Pellgrove.classday", false},      {Brands::Pellgrove, "", false},
        {Brands::Quelmark, "com.pellgrove.classday", false},       {Brands::Tarnwick, "io.tarnwick.games", true},
        {static_cast<Brands>(7), "com.pellgrove.classday", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(GDKSettings::IsBundleIDValid(c.brand, c.identifier), c.valid);
    }
    // This form takes no identifier and checks the one of the running application, which names
    // Pellgrove and not the brand given here.
    std::string message;
    EXPECT_FALSE(GDKSettings::ValidateBundleIdentifier(Brands::Brisdune, message));
    EXPECT_EQ(message, "Please enter a valid bundle identifier in PlayerSettings !");
}

TEST_F(GDKSettingsTest, EditorChecksOfMediaAndTexts) {
    std::string msg;
    // Two different faults with their own messages: nothing chosen, and a placeholder still in
    // place, which is recognised by "Blank" in the name.
    EXPECT_FALSE(GDKSettings::VerifyIcon("", msg));
    EXPECT_EQ(msg, "Please copy this game's Icon in Assets/_Meta/Icon");
    EXPECT_FALSE(GDKSettings::VerifyIcon("Images/BlankIcon", msg));
    EXPECT_EQ(msg, "Please delete Blank file and copy this game's Icon in Assets/_Meta/Icon");
    EXPECT_TRUE(GDKSettings::VerifyIcon("Images/ClassdayIcon", msg));

    EXPECT_FALSE(GDKSettings::VerifyInterstitialAds({}, msg));
    EXPECT_EQ(msg, "Please copy this game's Interstitial Ads in Assets/_Meta/Interstitial");
    // One placeholder is enough to refuse the whole list, even next to a real picture.
    EXPECT_FALSE(GDKSettings::VerifyInterstitialAds({"ad1", "Blank2"}, msg));
    EXPECT_EQ(msg, "Please delete Blank files and copy this game's Interstitial Ads in Assets/_Meta/Interstitial");
    EXPECT_TRUE(GDKSettings::VerifyInterstitialAds({"ad1", ""}, msg)) << "empty entries are skipped";

    EXPECT_FALSE(GDKSettings::VerifyVideoAds({}, msg));
    EXPECT_EQ(msg, "Please copy this game's Video in Assets/_Meta/Video");
    // An empty entry counts as a placeholder in the video lists, while the picture list above
    // skips it.
    EXPECT_FALSE(GDKSettings::VerifyInterstitialVideoAds({"clip", ""}, msg));
    EXPECT_EQ(msg, "Please delete Blank files and copy this game's Video in Assets/_Meta/Video");
    EXPECT_TRUE(GDKSettings::VerifyVideoAds({"clip"}, msg));

    EXPECT_FALSE(GDKSettings::VerifyStatements("", msg));
    EXPECT_EQ(msg, "Promo text statement cannot be empty !");
    EXPECT_FALSE(GDKSettings::ValidateAppleID("", msg));
    EXPECT_NE(msg.find("Store Identifier"), std::string::npos);
    EXPECT_TRUE(GDKSettings::ValidateAppleID("1234567890", msg));
    // The text of the failure before it is cleared on success, so a caller can reuse one string
    // for several checks.
    EXPECT_EQ(msg, "");
}

}  // namespace
