// Redirects, against a small in-process server that answers with whatever Location a case needs.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"
#include "tests/platform/web/ResultPrinter.h"

namespace {

using Result = web::WebRequest::Result;

// Each test has its own server on a free loopback port, run by a thread because listening blocks.
class WebRequestRedirectTest : public testing::Test {
protected:
    void SetUp() override {
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd");
        });
        server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/");
        });
        server.Get("/moved",
                   [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/final"); });
        server.Get("/final", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("arrived", "text/plain");
        });
        // Binding comes first, on this thread, so the port is known before a request is built.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // SetUp waits until the server is running, so that no test sends a request or stops the
        // server too early.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        // The client drops its connections before the server stops. The thread must be joined
        // before the fixture goes, since destroying a joinable std::thread ends the process.
        web::WebClient::Shutdown();
        server.stop();
        thread.join();
    }
    std::shared_ptr<web::WebRequest> Fetch(const std::string& path) {
        auto request = web::WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + path);
        request->Send();
        EXPECT_TRUE(web::WebClient::WaitAll(10));
        return request;
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST_F(WebRequestRedirectTest, FollowsRedirectsWithinHttp) {
    auto request = Fetch("/moved");
    EXPECT_EQ(request->result(), Result::Success) << request->error();
    // The text comes from /final, so the relative Location was resolved against the same server.
    EXPECT_EQ(request->downloadHandler().text(), "arrived");
}

TEST_F(WebRequestRedirectTest, RefusesRedirectsToOtherSchemes) {
    for (const char* path : {"/to-file", "/to-ftp"}) {
        auto request = Fetch(path);
        EXPECT_EQ(request->result(), Result::ConnectionError) << path;
        // Had the file redirect been followed, the body would hold the password file, whose
        // entries include root.
        EXPECT_EQ(request->downloadHandler().text().find("root:"), std::string::npos);
    }
}

}  // namespace
