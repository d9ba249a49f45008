// Redirects, against a small in-process server that answers with whatever Location a case needs.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/WWWForm.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"
#include "tests/platform/web/ResultPrinter.h"

namespace {

using Result = web::WebRequest::Result;

// Runs the server on a thread of its own while the test thread drives the client. Each test gets a
// new server on a port the system picks.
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
        // Binding here and not on the thread makes the port known before any URL is built, and
        // lets a failure end SetUp.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind blocks until the server is stopped, hence the thread. The wait after
        // it keeps requests and stop() from coming before the server is listening.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    // The client lets go of its connections first, then stop() makes the listening call return so
    // that join() can finish. A std::thread destroyed while still joinable would end the process.
    void TearDown() override {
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
    EXPECT_EQ(request->downloadHandler().text(), "arrived");
}

TEST_F(WebRequestRedirectTest, RefusesRedirectsToOtherSchemes) {
    for (const char* path : {"/to-file", "/to-ftp"}) {
        auto request = Fetch(path);
        EXPECT_EQ(request->result(), Result::ConnectionError) << path;
        // "root:" is how /etc/passwd usually begins, so finding it would mean that the file
        // redirect had been followed.
        EXPECT_EQ(request->downloadHandler().text().find("root:"), std::string::npos);
    }
}

// A form is never sent on: whatever the redirect's status, the address it names gets no request, and the
// POST fails with the redirect's status line.
TEST_F(WebRequestRedirectTest, FormsFollowNoRedirect) {
    // A second server on its own port, so that any request the client sends on is seen and
    // recorded.
    httplib::Server elsewhere;
    std::mutex mutex;
    std::vector<std::string> received;
    elsewhere.set_logger([&](const httplib::Request& request, const httplib::Response&) {
        // The logger runs on the server's threads, so the list needs the lock while that server is
        // up.
        std::lock_guard lock(mutex);
        received.push_back(request.method + " " + request.path + " " + request.body);
    });
    elsewhere.Post("/collect", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("collected", "text/plain");
    });
    // Clients commonly turn a POST into a GET after 301, 302 or 303 and keep it a POST after 307
    // and 308, so both methods are answered and a followed redirect would succeed visibly.
    elsewhere.Get("/collect", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("collected", "text/plain");
    });
    const int otherPort = elsewhere.bind_to_any_port("127.0.0.1");
    ASSERT_GT(otherPort, 0);
    std::thread other([&] { elsewhere.listen_after_bind(); });
    while (!elsewhere.is_running()) std::this_thread::yield();
    const std::string target = "http://127.0.0.1:" + std::to_string(otherPort) + "/collect";
    server.Post("/form", [&](const httplib::Request& request, httplib::Response& response) {
        // The form itself says which status it wants back, so one route serves all five cases.
        response.status = std::stoi(request.get_param_value("status"));
        response.set_header("Location", target);
    });

    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        web::WWWForm form;
        form.AddField("status", status);
        form.AddField("Signature", "sig-0123456789");
        auto request = web::WebRequest::Post("http://127.0.0.1:" + std::to_string(port) + "/form", std::move(form));
        request->Send();
        ASSERT_TRUE(web::WebClient::WaitAll(10));
        EXPECT_EQ(request->result(), Result::ProtocolError);
        EXPECT_EQ(request->responseCode(), status);
        // Redirects of a form end as a ProtocolError that keeps the server's status, unlike the
        // refused schemes above, which end as a ConnectionError with no body.
        EXPECT_NE(request->error().find("Redirect of a form refused: HTTP/1.1 " + std::to_string(status)),
                  std::string::npos)
            << request->error();
    }
    elsewhere.stop();
    // Once the thread has been joined nothing else writes to the list, so it can be read without
    // the lock.
    other.join();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(received.empty()) << received.front();
}

}  // namespace
