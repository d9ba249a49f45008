// A kit server whose error text echoes the form it received, with line breaks that would start lines of
// their own: the kit logs it as one line, with the developer signature masked as sent and as encoded.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "platform/engine/LogText.h"
#include "tests/kit/crosspromo/CrossPromoTestEnvironment.h"

namespace crosspromotest {
namespace {

// Runs the cross-promotion component against a local HTTP server and checks how the kit logs a
// hostile-looking reply. The first route hands out one project, Id 7, which leads the kit to post
// its form to the second route, and that route returns the form as plain text. The test steps
// frames until the reply shows up in the log, then searches the logged messages for line breaks
// and for the signature.
class EchoedFormLog : public CrossPromoTest {
protected:
    void SetUp() override {
        server.Post("/orvikads/scripts/fetchcpproject.php", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{\"Data\":[{\"Id\":7}]}\n{\"Data\":[]}", "text/plain");
        });
        server.Post("/orvikads/scripts/fetchcpadurl.php",
                    [](const httplib::Request& request, httplib::Response& response) {
                        // The body still holds the form percent-encoded, while the loop below adds
                        // the decoded parameters, so a single reply carries the signature in both
                        // spellings.
                        std::string echoed = "Invalid request: " + request.body + "\nBrannock: Resetting progress";
                        for (const auto& [name, value] : request.params) echoed += "\n" + name + " = " + value;
                        response.set_content(echoed + "\nBrannock: 99 of 99 days", "text/plain");
                    });
        // Binding before the thread starts makes the port known here, ready for the base address
        // set below.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        ASSERT_TRUE(web::WebSettings::SetBase("kit", "http://127.0.0.1:" + std::to_string(port)));
    }
    void TearDown() override {
        web::WebClient::Shutdown();
        // The stop must come before the join, because the thread ends only once listen_after_bind
        // returns.
        server.stop();
        thread.join();
        engine::LogText::ClearSecrets();
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST_F(EchoedFormLog, TheErrorTextIsOneLineWithoutTheSignature) {
    // The slash, plus and equals signs make the raw and encoded forms differ: the plus is sent as
    // %2B.
    SharedUtils::Signature = "demo/signature+0123456789=abcdefghij";
    OrvikAds* ads = nullptr;
    harness.Build([&] { ads = engine::GameObject::Create("CrossPromo")->AddComponent<OrvikAds>(); });
    ads->Initialize();
    for (int frame = 0; frame < 2000 && !log().Contains("Brannock: Invalid request"); ++frame) {
        harness.Step();
        web::WebClient::WaitAll(0.002);
    }
    ASSERT_TRUE(log().Contains("Brannock: Invalid request: ProjectId1=7&Signature=[secret]&Platform="));
    // The doubled backslash looks for a backslash followed by the letter n, the visible text that
    // replaces a real line break.
    EXPECT_TRUE(log().Contains("\\nBrannock: Resetting progress\\n"));
    EXPECT_TRUE(log().Contains("\\nSignature = [secret]\\n"));
    for (const auto& line : log().lines()) {
        EXPECT_EQ(line.message.find('\n'), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("signature+0123"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("signature%2B0123"), std::string::npos) << line.message;
    }
}

}  // namespace
}  // namespace crosspromotest
