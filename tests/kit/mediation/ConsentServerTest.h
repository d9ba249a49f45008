#pragma once
// Mediation tests against a real stand-in server: the server runs with the shipped demo data, and both the
// kit server's and the ad service's web bases point at it.
#include <filesystem>
#include <string>
#include <vector>

#include "kit/gdk/GDKSettings.h"
#include "tests/kit/mediation/MediationTestEnvironment.h"
#include "tests/support/KitServerProcess.h"

namespace mediationtest {

class ServerTest : public MediationTest {
protected:
    // Starts the server (region "other" unless `arguments` say otherwise) with a copy of the demo data.
    void StartServer(const std::vector<std::string>& arguments = {}) {
        ASSERT_TRUE(server.Start(arguments)) << server.startError();
        std::filesystem::copy(
            DemoDataFolder(), server.dataDir(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        web::WebSettings::SetBase("kit", server.baseUrl());
        web::WebSettings::SetBase("adservice", server.baseUrl());
        // The project identity the project sync would have published (project 17).
        OrvikInteractive::RozoVuvOze::GDKSettings::OverrideSharedData();
    }
    // The log so far, one line each, for failure messages.
    std::string LogText() {
        std::string text;
        for (const auto& line : log().lines()) text += line.message + "\n";
        return text;
    }
    // Every line logged so far, for secrets that must not be there.
    void ExpectNotLogged(const std::string& secret) {
        ASSERT_FALSE(secret.empty());
        for (const auto& line : log().lines()) EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
    }

public:
    testsupport::KitServerProcess server;
};

}  // namespace mediationtest
