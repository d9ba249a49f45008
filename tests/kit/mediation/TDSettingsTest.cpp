// The mediation settings: the shipped asset, the defaults of a missing one, the application of the kit
// server's records, and the id-fetch validation.
#include "kit/mediation/TDSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Resources.h"
#include "platform/engine/Settings.h"
#include "tests/kit/mediation/MediationTestEnvironment.h"

namespace {

using OrvikInteractive::Shared::Brands;
using OrvikInteractive::Shared::Platforms;
using OrvikInteractive::Tandrel::AdIdData;
using OrvikInteractive::Tandrel::BannerData;
using OrvikInteractive::Tandrel::BannerSizes;
using OrvikInteractive::Tandrel::TDSettings;

// Checks how the mediation settings get their values and how they are validated before an id
// fetch. Values come first from the JSON asset, or from defaults when it is missing or unusable,
// then from engine settings that replace secrets, and last from server records applied to the live
// instance. The instance is shared and cached, so a test that changes the asset or an engine
// setting has to reset it before reading, and a reference taken earlier should not be used after
// that. Server records and platform changes act on the current instance and need no reset.
constexpr const char* kShippedSignature = "pellgrove-classday-demo-4f1c8e27b9d03a65e2c7";

class TDSettingsTest : public mediationtest::MediationTest {
protected:
    // Points the resources at a private folder and forces a reload. Without a text it writes no
    // file, but it does not delete one written earlier in the same test, so a missing asset has to
    // be tried before any other.
    void UseAsset(const std::optional<std::string>& text) {
        const std::string root = DataFile("resources");
        std::filesystem::create_directories(root + "/OrvikInteractive/Tandrel");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the settings are loaded from it.
        if (text) std::ofstream(root + "/OrvikInteractive/Tandrel/TDSettings.json") << *text;
        // Without this the shipped asset would still be among the roots and could be found in
        // place of the test's own.
        engine::Resources::ClearRoots();
        engine::Resources::AddRoot(root);
        TDSettings::ResetInstance();
    }
};

TEST_F(TDSettingsTest, ShippedAssetCarriesThisGamesIdentityAndPassesTheIdFetchValidation) {
    TDSettings& s = TDSettings::Instance();
    EXPECT_EQ(s.UserSignature, kShippedSignature);
    EXPECT_EQ(s.Brand, Brands::Pellgrove);
    EXPECT_EQ(s.Platform, Platforms::Google);
    EXPECT_FLOAT_EQ(TDSettings::GetAdTimer(), 30.0f);
    EXPECT_FALSE(TDSettings::GetMediationKey_Google().empty());
    EXPECT_FALSE(TDSettings::GetMediationKey_Apple().empty());
    EXPECT_EQ(TDSettings::GetAttributionApiKey(), "QZ7RWM2KD9HVPLC4TNBX8GFJ6YSA3EU5");
    EXPECT_TRUE(s.CanSyncMediationKey());
    // The shipped signature has 44 characters, inside the accepted 35 to 55, and the brand is
    // Pellgrove, so both checks pass.
    EXPECT_TRUE(s.CanGetIDs()) << s.error;
    EXPECT_EQ(TDSettings::GetBannerSize(), engine::AdBannerSize::SMART);
    EXPECT_EQ(TDSettings::GetBannerPosition(), engine::AdBannerPosition::BOTTOM);
}

TEST_F(TDSettingsTest, SettingsReplaceTheSecretsWithoutLoggingThem) {
    engine::Settings::Set("kit.developerSignature", "another-signature-of-enough-length-0123456789");
    engine::Settings::Set("td.attributionApiKey", "AAAABBBBCCCCDDDDEEEEFFFFGGGGHHHH");
    // The constructor of the fixture only resets the settings, but a cached instance would not see
    // the two values set above; the reset makes the next read build one that does.
    TDSettings::ResetInstance();
    EXPECT_EQ(TDSettings::GetSignature(), "another-signature-of-enough-length-0123456789");
    EXPECT_EQ(TDSettings::GetAttributionApiKey(), "AAAABBBBCCCCDDDDEEEEFFFFGGGGHHHH");
    // The getters above have already triggered the load, so its log lines are present. Searching
    // for just the start of each secret also catches one that was logged in shortened form.
    for (const auto& line : log().lines()) {
        EXPECT_EQ(line.message.find("another-signature"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("AAAABBBB"), std::string::npos) << line.message;
    }
}

TEST_F(TDSettingsTest, MissingOrUnusableAssetGivesTheDefaults) {
    // Four ways to have no usable asset: no file, valid JSON that is an array and not an object,
    // broken JSON, and a number beyond the range of a double. The missing file comes first because
    // UseAsset leaves earlier files in place.
    for (const std::optional<std::string>& asset :
         {std::optional<std::string>{}, std::optional<std::string>{"[1, 2]"}, std::optional<std::string>{"{ not json"},
          std::optional<std::string>{R"({"AdDelay": 1e400})"}}) {
        UseAsset(asset);
        const TDSettings& s = TDSettings::Instance();
        EXPECT_EQ(s.UserSignature, "");
        EXPECT_EQ(s.Brand, Brands::Tarnwick);
        EXPECT_EQ(s.Platform, Platforms::Google);
        // Also shows that the oversized AdDelay of the last case does not get through as infinity.
        EXPECT_FLOAT_EQ(s.AdDelay, 30.0f);
        EXPECT_EQ(s.BannerSize, BannerSizes::SMART);
        EXPECT_EQ(s.BannerPosition, 2);
        EXPECT_FALSE(s.enableIconAd);
        EXPECT_FALSE(s.enableBannerAd);
        EXPECT_TRUE(s.enableInterstitialAd && s.enableIntersitialVideoAd && s.enableVideoAd && s.enableNativeAd &&
                    s.enableNativeVideoAd);
        EXPECT_FALSE(s.Validation);
        EXPECT_FALSE(s.CanSyncMediationKey());
        EXPECT_EQ(TDSettings::GetAttributionApiKey(), "");
    }
}

TEST_F(TDSettingsTest, AssetEnumerationsByNameOrNumberAndBadMembersKeepTheirValue) {
    UseAsset(R"({"Brand": 2, "Platform": "Apple", "BannerSize": "LARGE", "MEDKEY_Apple": "k-apple"})");
    EXPECT_EQ(TDSettings::GetBrand(), Brands::Quelmark);
    EXPECT_EQ(TDSettings::GetPlatform(), Platforms::Apple);
    EXPECT_EQ(TDSettings::GetBannerSize(), engine::AdBannerSize::LARGE);

    log().Clear();
    // A bad member costs only itself: Brand and Platform fall back to Tarnwick and Google while
    // loading goes on.
    UseAsset(R"({"Brand": "Nobody", "Platform": 9, "BannerSize": 0, "MEDKEY_Google": "secret-google-key"})");
    EXPECT_EQ(TDSettings::GetBrand(), Brands::Tarnwick);
    EXPECT_EQ(TDSettings::GetPlatform(), Platforms::Google);
    EXPECT_EQ(TDSettings::Instance().BannerSize, BannerSizes::SMART);
    EXPECT_TRUE(log().Contains("Brand is no member"));
    // The message names the member but not its value, so text from the asset does not reach the
    // log.
    EXPECT_FALSE(log().Contains("Nobody"));
}

TEST_F(TDSettingsTest, AdmobAppIdAndAnalyticsKeysFollowTheStore) {
    TDSettings& s = TDSettings::Instance();
    s.AdmobIDs_Google.AppID = "admob-google";
    s.AdmobIDs_Apple.AppID = "admob-apple";
    // Amazon's ids are given values of their own so that the cases can show they are not the ones
    // returned.
    s.AdmobIDs_Amazon.AppID = "admob-amazon";
    s.GameAnalyticsIDs_Google = {"g-game", "g-secret"};
    s.GameAnalyticsIDs_Apple = {"a-game", "a-secret"};
    s.GameAnalyticsIDs_Amazon = {"z-game", "z-secret"};
    // Amazon shares Google's AdMob id and analytics keys. UDP shares the analytics keys too but
    // gets an empty AdMob id, so the two getters do not group the stores alike.
    struct Case {
        Platforms platform;
        std::string admob;
        std::string gameKey;
    } cases[] = {{Platforms::Google, "admob-google", "g-game"},
                 {Platforms::Amazon, "admob-google", "g-game"},
                 {Platforms::Apple, "admob-apple", "a-game"},
                 {Platforms::UDP, "", "g-game"}};
    for (const Case& c : cases) {
        TDSettings::SetPlatform(c.platform);
        EXPECT_EQ(TDSettings::GetAdmobAppID(), c.admob);
        EXPECT_EQ(TDSettings::GetGameAnalyticsIDs().GameKey, c.gameKey);
    }
}

TEST_F(TDSettingsTest, ServerRecordsAreStoredPerStoreTrimmedAndTheLastOneWins) {
    TDSettings& s = TDSettings::Instance();
    s.Facebook_AppID = "shipped-fb";
    // Records are applied in order. For Google's ISKey, "first" is replaced by "second", stripped
    // of its spaces and tab; "iskey" comes later still but is ignored because names are matched by
    // case, and the unknown store Windows is passed over.
    TDSettings::SetMediationDataFromServer({}, {{"Google", "ISKey", "first"},
                                                {"Google", "ISKey", "  second\t"},
                                                {"UDP", "ISKey", "udp-key"},
                                                {"Apple", "ISKey", " apple-key "},
                                                {"Google", "FBAppId", "fb-google"},
                                                {"Apple", "FBAppId", "fb-apple"},
                                                {"Google", "GAGameKey", " ga-g "},
                                                {"Google", "GASecretKey", "ga-s"},
                                                {"Amazon", "FPGameId", "fp-game"},
                                                {"Amazon", "FPAPIKey", "fp-key"},
                                                {"Google", "iskey", "wrong case"},
                                                {"Windows", "ISKey", "no such store"},
                                                {"Apple", "AdmobAppId", "admob-apple"}});
    EXPECT_EQ(s.MEDKEY_Google, "second");
    // A UDP record is stored in Amazon's place, both in the mediation key and in Amazon's id set.
    EXPECT_EQ(s.MEDKEY_Amazon, "udp-key");
    EXPECT_EQ(s.MEDKEY_Apple, "apple-key");
    EXPECT_EQ(s.Amazon_IDs.ISKey, "udp-key");
    // There is one Facebook id for all the stores, so Apple's record, coming after Google's, wins
    // even though the current platform is Google.
    EXPECT_EQ(s.Facebook_AppID, "fb-apple");
    EXPECT_EQ(s.FramePlay_GameID, "fp-game");
    EXPECT_EQ(s.FramePlay_APIKey, "fp-key");
    EXPECT_EQ(s.GameAnalyticsIDs_Google.GameKey, "ga-g");
    EXPECT_EQ(s.GameAnalyticsIDs_Google.SecretKey, "ga-s");
    EXPECT_EQ(s.AdmobIDs_Apple.AppID, "admob-apple");
    EXPECT_EQ(s.AdmobIDs_Google.AppID, "");

    // A reply without any key for a store leaves that store without a mediation key.
    TDSettings::SetMediationDataFromServer({}, {{"Google", "ISKey", "only-google"}});
    EXPECT_EQ(s.MEDKEY_Google, "only-google");
    EXPECT_EQ(s.MEDKEY_Apple, "");
    EXPECT_EQ(s.Facebook_AppID, "fb-apple") << "no store sent one: the last value stays";
}

TEST_F(TDSettingsTest, BannerRecordsOfTheCurrentStoreSetTheBanner) {
    // The cases show the codes: sizes 0 to 3 are SMART, LARGE, RECTANGLE and BANNER, and positions
    // 1 and 2 are top and bottom. With two Google records the second wins, giving BANNER at the
    // bottom. Size 5 and position 7 are outside the codes and end as SMART at the bottom.
    struct Case {
        Platforms platform;
        std::vector<BannerData> banners;
        engine::AdBannerSize size;
        engine::AdBannerPosition position;
    } cases[] = {
        {Platforms::Google, {{"Google", 1, 1}}, engine::AdBannerSize::LARGE, engine::AdBannerPosition::TOP},
        {Platforms::Google,
         {{"Google", 1, 1}, {"Google", 3, 2}},
         engine::AdBannerSize::BANNER,
         engine::AdBannerPosition::BOTTOM},
        {Platforms::Apple,
         {{"Google", 1, 1}, {"Apple", 2, 1}},
         engine::AdBannerSize::RECTANGLE,
         engine::AdBannerPosition::TOP},
        {Platforms::Amazon, {{"Amazon", 0, 1}}, engine::AdBannerSize::SMART, engine::AdBannerPosition::TOP},
        {Platforms::Amazon, {{"Amazon", 5, 7}}, engine::AdBannerSize::SMART, engine::AdBannerPosition::BOTTOM},
        // No record for the store, or a UDP build: the shipped banner (SMART, bottom) stays.
        {Platforms::Apple, {{"Google", 1, 1}}, engine::AdBannerSize::SMART, engine::AdBannerPosition::BOTTOM},
        {Platforms::UDP, {{"Google", 1, 1}}, engine::AdBannerSize::SMART, engine::AdBannerPosition::BOTTOM},
    };
    for (const Case& c : cases) {
        // The instance is rebuilt for each case because a banner set earlier would stay, and the
        // cases without a matching record expect the shipped one.
        TDSettings::ResetInstance();
        // Goes between the reset, which would undo it, and the records, which are matched against
        // the current store when they are applied.
        TDSettings::SetPlatform(c.platform);
        TDSettings::SetMediationDataFromServer(c.banners, {});
        EXPECT_EQ(TDSettings::GetBannerSize(), c.size);
        EXPECT_EQ(TDSettings::GetBannerPosition(), c.position);
    }
}

TEST_F(TDSettingsTest, MediationKeysOverrideByStoreName) {
    TDSettings::OverrideMediationKeys({{"g", "Google"}, {"a", "Apple"}, {"z", "Amazon"}, {"u", "UDP"}});
    EXPECT_EQ(TDSettings::GetMediationKey_Google(), "g");
    EXPECT_EQ(TDSettings::GetMediationKey_Apple(), "a");
    // The UDP entry comes last yet leaves Amazon's key at "z". This differs from server records,
    // where a UDP key is stored as Amazon's.
    EXPECT_EQ(TDSettings::Instance().MEDKEY_Amazon, "z");
}

TEST_F(TDSettingsTest, IdFetchValidationChecksSignatureLengthThenBrand) {
    TDSettings& s = TDSettings::Instance();
    struct Case {
        size_t signatureLength;
        Brands brand;
        bool valid;
        std::string error;
    } cases[] = {
        {35, Brands::Pellgrove, true, ""},       {55, Brands::Pellgrove, true, ""},
        {34, Brands::Pellgrove, false, ""},      {56, Brands::Pellgrove, false, ""},
        {0, Brands::Pellgrove, false, ""},       {40, Brands::Quelmark, false, TDSettings::kWrongBrandMessage},
        {40, static_cast<Brands>(9), false, ""},
    };
    for (const Case& c : cases) {
        s.UserSignature = std::string(c.signatureLength, 's');
        s.Brand = c.brand;
        // A failure without a text does not write one, so the message of the wrong-brand case
        // would otherwise still be there for the case after it.
        s.error.clear();
        EXPECT_EQ(s.CanGetIDs(), c.valid) << c.signatureLength;
        EXPECT_EQ(s.error, c.error) << c.signatureLength;
    }

    std::string message;
    // An absent signature and an empty one are told apart, each with its own message, which goes
    // to the argument and not to the error member.
    EXPECT_FALSE(s.ValidateSignature(std::nullopt, message));
    EXPECT_EQ(message, TDSettings::kNoSignatureMessage);
    EXPECT_FALSE(s.ValidateSignature("", message));
    EXPECT_EQ(message, TDSettings::kInvalidSignatureMessage);
    // Emptied so that the check after the next call shows that a valid signature adds no message.
    message.clear();
    EXPECT_TRUE(s.ValidateSignature(std::string(35, 'x'), message));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(s.ValidateBrand(Brands::Pellgrove, message));
    EXPECT_FALSE(s.ValidateBrand(Brands::Tarnwick, message));
    EXPECT_EQ(message, TDSettings::kWrongBrandMessage);
}

}  // namespace
