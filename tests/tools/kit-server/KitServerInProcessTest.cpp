// The server embedded in a test, the way an endpoint's own tests can run it: a registered handler receives
// the fields in order, and Stop() ends Run() promptly even with a delayed reply pending.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tools/kit-server/KitServer.h"

namespace kitserver {
namespace {

// libcurl may deliver one body in several pieces, so each is appended. Returning fewer bytes than
// were offered would make it abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Sends one blocking form post and returns the status with the body. A status of 0 means the
// transfer failed, for example by timing out, though the body may then hold a partial reply.
std::pair<long, std::string> Post(int port, const std::string& path, const std::string& body,
                                  const std::vector<std::string>& headers = {}) {
    CURL* easy = curl_easy_init();
    curl_slist* headerList = nullptr;
    for (const auto& header : headers) headerList = curl_slist_append(headerList, header.c_str());
    // libcurl keeps the pointer and not a copy, so the list is freed only after the transfer and
    // the handle's cleanup. With no extra headers the pointer is null and the defaults stand.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    std::string reply;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Setting the fields also turns the request into a POST. The bytes are not copied, so `body`
    // has to outlive the transfer.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    // Posts also run on a second thread, where signal-based timeouts would be unsafe.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
    long status = 0;
    if (curl_easy_perform(easy) == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
    return {status, reply};
}

TEST(KitServerInProcessTest, RegisteredEndpointSeesFieldsInOrder) {
    EndpointRegistry registry;
    ASSERT_TRUE(registry.Add("/gdk/fetchproject.php", "test", [](const EndpointRequest& request) {
        std::string names;
        for (const auto& field : request.fields) names += field.name + ",";
        if (request.Field("Signature") != "sig") return EndpointReply::Text("Signature mismatch");
        return EndpointReply::Json(R"({"names":")" + names + "\"}", 201);
    }));
    KitServer server({}, std::move(registry));
    // Port 0 lets the system pick a free one. Binding before the thread starts means the number is
    // known by the time a request is built.
    const int port = server.Bind(0);
    ASSERT_GT(port, 0);
    std::thread running([&] { EXPECT_TRUE(server.Run()); });

    const auto accepted = Post(port, "/gdk/fetchproject.php", "ProjectId=7&Signature=sig&Version=1&Platform=UDP");
    EXPECT_EQ(accepted.first, 201);
    EXPECT_EQ(accepted.second, R"({"names":"ProjectId,Signature,Version,Platform,"})");
    EXPECT_EQ(Post(port, "/gdk/fetchproject.php", "Signature=bad").second, "Signature mismatch");

    // The delay of 60 s is longer than the client's 20 s limit, so the third post cannot be
    // answered normally before the server is stopped. The loop below waits for its log entry,
    // which makes sure that Stop() comes after the request has reached the server.
    server.faults().Set("/gdk/fetchproject.php", *FaultSpec::Parse("latency:60000"));
    std::thread waiting([&] { Post(port, "/gdk/fetchproject.php", "Signature=sig"); });
    while (server.requests().entries().size() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.Stop();
    running.join();
    waiting.join();
    // Entry 0 is the first post, and its field 1 is Signature: the handler saw "sig", while the
    // log keeps only the mask.
    EXPECT_EQ(server.requests().entries()[0].fields[1].value, RequestLog::kMasked);
}

TEST(KitServerInProcessTest, ControlRequestsFromAnotherSiteOrNameAreRefused) {
    KitServer server({}, EndpointRegistry{});
    const int port = server.Bind(0);
    ASSERT_GT(port, 0);
    std::thread running([&] { EXPECT_TRUE(server.Run()); });
    // A post without extra headers carries this as its Host and sends no Origin, which is the
    // first case below. A Host given in the list replaces the one libcurl would send.
    const std::string own = "127.0.0.1:" + std::to_string(port);
    const struct {
        std::vector<std::string> headers;
        long status;
    } cases[] = {
        {{}, 200},
        {{"Origin: http://" + own}, 200},
        {{"Host: localhost:" + std::to_string(port), "Origin: http://localhost:" + std::to_string(port)}, 200},
        {{"Origin: http://ads.example"}, 403},                     // a form posted by another site's page
        {{"Origin: null"}, 403},                                   // a sandboxed page or a file
        {{"Host: rebound.example:" + std::to_string(port)}, 403},  // a name made to resolve to 127.0.0.1
    };
    for (const auto& c : cases) {
        // Without this, a fault stored by an earlier accepted case would still be found after a
        // refusal.
        server.faults().Clear();
        const auto reply = Post(port, "/__control/fault", "path=/x&fault=status:500", c.headers);
        EXPECT_EQ(reply.first, c.status) << (c.headers.empty() ? "no headers" : c.headers.back());
        // The status alone would not show that a refused request changed nothing, so the fault
        // table is checked too: the entry for /x must exist exactly when the reply was 200.
        EXPECT_EQ(server.faults().Find("/x").status.has_value(), c.status == 200);
    }
    server.Stop();
    running.join();
}

}  // namespace
}  // namespace kitserver
