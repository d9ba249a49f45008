// The mediation-data fetch against the stand-in server: the form it sends, the two-line reply applied to the
// settings and the SDK started with the server's key, and every kind of failed reply.
#include <gtest/gtest.h>

#include "kit/mediation/TDSettings.h"
#include "kit/mediation/TD_GameAnalytics.h"
#include "kit/mediation/Tandrel.h"
#include "platform/engine/Settings.h"
#include "tests/kit/mediation/ConsentServerTest.h"

namespace {

using OrvikInteractive::Shared::Platforms;
using OrvikInteractive::Tandrel::Tandrel;
using OrvikInteractive::Tandrel::TD_GameAnalytics;
using OrvikInteractive::Tandrel::TDSettings;

// Runs the mediation start against a local server and checks which key the ad SDK receives for
// each kind of reply. A readable two-line reply puts the server's key in place; an error, an
// unreadable body or a failed connection falls back to the shipped key; a one-line reply starts
// nothing. The fixture's Start notes the shipped key, starts the mediation and steps frames until
// the single request is answered, so the platform and the server's reply have to be arranged
// before it is called. The recording ad network and the log then show the outcome.
constexpr const char* kServerGoogleKey = "1c4e9d2b7";
// Both constants must equal the keys in the demo data and differ from the shipped ones; otherwise
// a test could not tell a fetched key from the fallback.
constexpr const char* kServerAppleKey = "1c4e9e6a3";

class MediationDataTest : public mediationtest::ServerTest {
protected:
    // Starts the mediation as the consent step does and waits until the fetch has been answered and the
    // start that follows it (if any) has run.
    Tandrel* Start() {
        // Read before the mediation starts, because a good reply overwrites this setting with the
        // server's key.
        shippedGoogleKey = TDSettings::GetMediationKey_Google();
        Tandrel* t = CreateTandrel();
        t->StartMediation();
        // The server can log the request before the client has finished with the answer, so the
        // transfer count must be back at zero as well. The log size is compared with exactly 1:
        // the log must be empty on entry, and a second request would make this wait time out.
        EXPECT_TRUE(StepUntil(
            [&] { return server.RequestLogLines().size() == 1 && web::WebClient::ActiveCount() == 0; }, 10.0));
        StepSeconds(0.5);
        return t;
    }
    std::string shippedGoogleKey;
};

TEST_F(MediationDataTest, TwoLineReplySetsTheKeysAndBannerAndStartsTheSdkWithTheServersKey) {
    StartServer();
    Tandrel* t = Start();
    EXPECT_TRUE(log().Contains("Brannock: Mediation data fetched from server !"));
    EXPECT_TRUE(t->IsInitialized);
    ASSERT_EQ(adNetwork->keys.size(), 1u);
    EXPECT_EQ(adNetwork->keys[0], kServerGoogleKey);
    EXPECT_EQ(TDSettings::Instance().Facebook_AppID, "4180273965512084");
    EXPECT_EQ(TDSettings::Instance().MEDKEY_Amazon, "1c4e9f0c8");

    const std::vector<std::string> requests = server.RequestLogLines();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find(R"("path":"/em/fetchServerAdIds.php")"), std::string::npos);
    // The closing bracket after the Platform field is part of the match, so a fourth form field
    // would fail the test.
    EXPECT_NE(requests[0].find(R"("fields":[{"name":"Signature","value":"***"},{"name":"ProjectId","value":"17"},)"
                               R"({"name":"Platform","value":"Google"}])"),
              std::string::npos)
        << requests[0];
    for (const std::string& secret : {std::string(kServerGoogleKey), shippedGoogleKey, TDSettings::GetSignature(),
                                      TDSettings::Instance().GameAnalyticsIDs_Google.SecretKey})
        ExpectNotLogged(secret);
}

TEST_F(MediationDataTest, AnAppleBuildStartsWithTheApplesKey) {
    StartServer();
    // Has to come before Start, since the form carries the current platform and the start uses
    // that store's key.
    TDSettings::SetPlatform(Platforms::Apple);
    Start();
    ASSERT_EQ(adNetwork->keys.size(), 1u);
    EXPECT_EQ(adNetwork->keys[0], kServerAppleKey);
    EXPECT_NE(server.RequestLogLines()[0].find(R"({"name":"Platform","value":"Apple"})"), std::string::npos);
}

TEST_F(MediationDataTest, ErrorRepliesAreLoggedAndTheSdkStartsWithTheShippedKey) {
    struct Case {
        const char* name;
        std::function<void(mediationtest::ServerTest&)> arrange;
        std::string logged;
    } cases[] = {
        {"wrong signature",
         [](mediationtest::ServerTest&) {
             engine::Settings::Set("kit.developerSignature", "someone-elses-signature-of-enough-length-00");
         },
         "Brannock: Invalid Request! Signature mismatch."},
        {"Failed text",
         [](mediationtest::ServerTest& t) { t.server.WriteDataFile("em/adids/17.txt", "Id Fetch Failed for project"); },
         "Brannock: Id Fetch Failed for project"},
        {"No Data",
         [](mediationtest::ServerTest& t) { std::filesystem::remove(t.server.dataDir() / "em/adids/17.json"); },
         "Brannock: Mediation data is not available on the server for this project!"},
        {"HTTP error",
         [](mediationtest::ServerTest& t) { t.server.SetFault("/em/fetchServerAdIds.php", "status:500"); },
         "Brannock: HTTP/1.1 500"},
        {"unreadable lines",
         [](mediationtest::ServerTest& t) { t.server.WriteDataFile("em/adids/17.txt", "<html>\n<body>down</body>"); },
         "Brannock: The mediation data reply cannot be read; using the shipped settings"},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server state, settings, SDK and facade for each case.
        ASSERT_TRUE(server.Reset());
        // Copying with overwrite replaces files but deletes none, so a reply file written by an
        // earlier case would otherwise survive into this one. The copy in turn brings back the
        // 17.json that the "No Data" case removes.
        std::filesystem::remove(server.dataDir() / "em/adids/17.txt");
        std::filesystem::copy(
            mediationtest::DemoDataFolder(), server.dataDir(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        engine::Settings::Clear();
        adNetwork = std::make_shared<mediationtest::RecordingAdNetwork>();
        engine::Sdk::SetAdNetwork(adNetwork);
        c.arrange(*this);
        // Follows the case's own setup because the signature setting is taken up when the settings
        // object is built anew; an instance made earlier would still hold the old signature.
        TDSettings::ResetInstance();
        log().Clear();

        Tandrel* t = Start();
        EXPECT_TRUE(log().Contains(c.logged)) << LogText();
        EXPECT_FALSE(log().Contains("Mediation data fetched from server !"));
        EXPECT_TRUE(t->IsInitialized);
        ASSERT_EQ(adNetwork->keys.size(), 1u);
        EXPECT_EQ(adNetwork->keys[0], shippedGoogleKey);
        // The facade is initialized by now. If it lived on, the next case's IsInitialized check
        // would prove nothing.
        engine::Destroy(t->gameObject());
        harness.Step();
    }
}

TEST_F(MediationDataTest, NetworkFailureStartsTheSdkWithTheShippedKey) {
    web::WebSettings::SetBase("kit", kClosedPort);
    Tandrel* t = CreateTandrel();
    t->StartMediation();
    // Waits on the facade and not through Start, whose condition needs a request in the server's
    // log and no server runs here.
    ASSERT_TRUE(StepUntil([&] { return t->IsInitialized; }, 5.0));
    EXPECT_EQ(adNetwork->keys, std::vector<std::string>{TDSettings::GetMediationKey_Google()});
}

TEST_F(MediationDataTest, AReplyOfFewerThanTwoLinesStartsNothing) {
    StartServer();
    server.WriteDataFile("em/adids/17.txt", R"({"Data":[{"Platform":"Google","BannerSize":1,"BannerPosition":1}]})");
    Tandrel* t = Start();
    EXPECT_TRUE(log().Contains("Brannock: The mediation data reply has fewer than two lines; mediation not started"));
    EXPECT_FALSE(t->IsInitialized);
    EXPECT_TRUE(adNetwork->keys.empty());
    EXPECT_EQ(t->GetComponent<TD_GameAnalytics>(), nullptr);
    EXPECT_FALSE(log().Contains("Initializing Crosspromo!"));
    // The single line asks for size 1 at position 1, which would give LARGE at the top if it were
    // applied.
    EXPECT_EQ(TDSettings::GetBannerSize(), engine::AdBannerSize::SMART) << "nothing of the reply was applied";
}

TEST_F(MediationDataTest, RecordsThatMerelyContainAnErrorWordAreRefusedWithoutLoggingThem) {
    StartServer();
    server.WriteDataFile("em/adids/17.txt",
                         "{\"Data\":[]}\n{\"Data\":[{\"Platform\":\"Google\",\"Network\":\"ISKey\","
                         "\"AdKey\":\"keyInvalid42\"}]}");
    Start();
    // Both lines have the shape of real records, but the key contains "Invalid". A short error
    // text is logged word for word, as in the "Failed text" case, so this reply needs a fixed
    // message to keep its key out of the log.
    EXPECT_TRUE(log().Contains("The mediation data reply was refused"));
    ExpectNotLogged("keyInvalid42");
}

}  // namespace
