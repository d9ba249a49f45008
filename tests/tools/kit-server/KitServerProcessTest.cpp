// classday-kit-server as a process: its start line, routing, refusals, faults, log and clean stop.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/support/KitServerProcess.h"

namespace {

using testsupport::KitServerProcess;

// Blank lines are skipped. A line that is not JSON makes parse throw, which fails the calling
// test, so this also checks that the output holds nothing but log entries.
std::vector<nlohmann::json> ParseLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// gtest builds a new fixture for each test, so no data files, faults or log lines carry over. The
// process runs only after Start, which leaves room to prepare files and options first.
class KitServerProcessTest : public testing::Test {
protected:
    KitServerProcess server;
};

// Refused requests are logged like served ones: the four requests below must give four lines in
// the order they were sent. An unknown POST path gives 404, while an unsupported method gives 405
// even on a file that exists.
TEST_F(KitServerProcessTest, ServesDataFilesAndLogsEachRequestAsJsonOnStdout) {
    server.WriteDataFile("orvikads/ads/7/icon.png", "PNG bytes");
    ASSERT_TRUE(server.Start()) << server.startError();
    // The query plays no part in finding the file, yet it must still reach the log.
    const auto reply = server.Request("GET", "/orvikads/ads/7/icon.png?v=2");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "PNG bytes");
    EXPECT_EQ(server.Request("GET", "/orvikads/ads/7/missing.png").status, 404);
    EXPECT_EQ(server.Request("POST", "/gdk/unknown.php", "a=1").status, 404);
    EXPECT_EQ(server.Request("DELETE", "/orvikads/ads/7/icon.png").status, 405);
    // Stopping comes before Output is read, so the process has ended and can add no more lines.
    EXPECT_EQ(server.Stop(), 0);

    const auto lines = ParseLines(server.Output());
    ASSERT_EQ(lines.size(), 4u) << server.Output();
    EXPECT_EQ(lines[0]["path"], "/orvikads/ads/7/icon.png");
    EXPECT_EQ(lines[0]["query"][0]["value"], "2");
    EXPECT_EQ(lines[1]["status"], 404);
    EXPECT_EQ(lines[2]["fields"][0]["name"], "a");
    EXPECT_EQ(lines[3]["method"], "DELETE");
    EXPECT_EQ(lines[3]["status"], 405);
}

// The files beyond the data folder all contain the word "secret", which lets one search of the
// reply body detect a leak by any route.
TEST_F(KitServerProcessTest, RefusesEveryWayOutOfTheDataFolder) {
    std::ofstream(server.scratchDir() / "secret.txt") << "secret";
    std::filesystem::create_directories(server.scratchDir() / "outdir");
    std::ofstream(server.scratchDir() / "outdir" / "secret.txt") << "secret";
    // These two links lie inside the data folder and point out of it. Their request paths look
    // harmless, so only resolving the links can reveal the escape.
    std::filesystem::create_symlink(server.scratchDir() / "secret.txt", server.dataDir() / "link.txt");
    std::filesystem::create_directory_symlink(server.scratchDir() / "outdir", server.dataDir() / "outdir");
    server.WriteDataFile("orvikads/ads/7/icon.png", "icon");
    ASSERT_TRUE(server.Start()) << server.startError();

    // The targets cover plain and percent-encoded dot segments, an encoded slash and backslash, a
    // null byte, a doubled slash and both links. The last one names a file inside the folder and
    // is still refused, because dot segments are rejected and not normalised away.
    for (const char* target :
         {"/../secret.txt", "/orvikads/../../secret.txt", "/orvikads/ads/7/../../../../secret.txt",
          "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt", "/orvikads/%2e%2e/%2e%2e/secret.txt", "/..%5csecret.txt",
          "/secret.txt%00", "//etc/passwd", "/link.txt", "/outdir/secret.txt", "/./orvikads/ads/7/icon.png"}) {
        const auto reply = server.Request("GET", target);
        // Either refusal status will do, but 404 will not: the target has to be recognised as bad,
        // not merely fail to match a file.
        EXPECT_TRUE(reply.status == 403 || reply.status == 400) << target << " -> " << reply.status;
        EXPECT_EQ(reply.body.find("secret"), std::string::npos) << target;
    }
    // The same icon is served under its plain path, so the refusal of the dotted form above was
    // not caused by a missing file.
    EXPECT_EQ(server.Request("GET", "/orvikads/ads/7/icon.png").body, "icon");
}

struct RegionCase {
    const char* region;
    const char* body;
};

std::ostream& operator<<(std::ostream& out, const RegionCase& c) {
    return out << c.region;
}

// Only the parameter interface is added here, because the process fixture already derives from
// testing::Test and TestWithParam would bring in a second copy of that base.
class KitServerRegionTest : public KitServerProcessTest, public testing::WithParamInterface<RegionCase> {};

TEST_P(KitServerRegionTest, AnswersTheConfiguredRegion) {
    ASSERT_TRUE(server.Start({"--region", GetParam().region})) << server.startError();
    const auto reply = server.Request("GET", "/getconfig/pubvendors");
    EXPECT_EQ(reply.status, 200);
    // The body is compared as text, not as parsed JSON, so even a change in spacing fails the
    // test.
    EXPECT_EQ(reply.body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(Regions, KitServerRegionTest,
                         testing::Values(RegionCase{"eea", R"({"is_request_in_eea_or_unknown":true})"},
                                         RegionCase{"other", R"({"is_request_in_eea_or_unknown":false})"},
                                         RegionCase{"unknown", "null"}));

// Reset goes back to the region given on the command line, here "other", after a run-time change
// to "eea". An unknown region name is refused.
TEST_F(KitServerProcessTest, RegionCanChangeWhileRunningAndResetRestoresIt) {
    ASSERT_TRUE(server.Start({"--region", "other"})) << server.startError();
    ASSERT_TRUE(server.SetRegion("eea"));
    EXPECT_EQ(server.Request("GET", "/getconfig/pubvendors").body, R"({"is_request_in_eea_or_unknown":true})");
    EXPECT_FALSE(server.SetRegion("mars"));
    ASSERT_TRUE(server.Reset());
    EXPECT_EQ(server.Request("GET", "/getconfig/pubvendors").body, R"({"is_request_in_eea_or_unknown":false})");
}

// Faults can be set at start and changed while the server runs. The steps build on each other, so
// their order matters.
TEST_F(KitServerProcessTest, FaultsFromTheCommandLineAndTheControlEndpoint) {
    server.WriteDataFile("a.json", R"({"a":1})");
    server.WriteDataFile("b.json", R"({"b":2})");
    // The option may be repeated. Here /a.json has its own fault and the wildcard covers the other
    // paths.
    ASSERT_TRUE(server.Start({"--fault", "/a.json=status:500", "--fault", "*=error-text"})) << server.startError();
    EXPECT_EQ(server.Request("GET", "/a.json").status, 500);
    const auto wildcard = server.Request("GET", "/b.json");
    // This fault keeps status 200 and replaces only the body, so a client that checks just the
    // status would take it for a good reply.
    EXPECT_EQ(wildcard.status, 200);
    EXPECT_EQ(wildcard.body, "Invalid Request! Signature mismatch.");

    ASSERT_TRUE(server.SetFault("/a.json", "none"));
    EXPECT_EQ(server.Request("GET", "/a.json").body, "Invalid Request! Signature mismatch.");  // "*" again
    // With both entries gone the real file is served again.
    ASSERT_TRUE(server.SetFault("*", "none"));
    EXPECT_EQ(server.Request("GET", "/a.json").body, R"({"a":1})");
    // Two faults can be combined in one spec; the status can still be read although the body is
    // truncated.
    ASSERT_TRUE(server.SetFault("/a.json", "status:503,truncate"));
    EXPECT_EQ(server.Request("GET", "/a.json").status, 503);

    // The first is refused for a status that is not a number, the second for a path without its
    // leading slash.
    EXPECT_FALSE(server.SetFault("/a.json", "status:abc"));
    EXPECT_FALSE(server.SetFault("a.json", "drop"));
    EXPECT_EQ(server.Request("GET", "/a.json").status, 503);  // a refused change keeps the fault in force

    const auto dropped = server.Request("GET", "/b.json");  // "*" is gone; no fault on b
    EXPECT_EQ(dropped.body, R"({"b":2})");
    ASSERT_TRUE(server.SetFault("/b.json", "drop"));
    const auto cut = server.Request("GET", "/b.json");
    // Status 0 is how Request reports that no reply arrived, with the reason in its error text.
    EXPECT_EQ(cut.status, 0);
    EXPECT_FALSE(cut.error.empty());
}

TEST_F(KitServerProcessTest, LatencyAndTrickleSlowTheReplyButKeepItWhole) {
    server.WriteDataFile("slow.txt", std::string(300, 's'));
    ASSERT_TRUE(server.Start({"--fault", "/slow.txt=latency:300,trickle:1000"})) << server.startError();
    // The limit of 0.1 s runs out well within the 300 ms latency, so the client leaves first. The
    // next request shows that the server survives this and still sends all 300 bytes.
    const auto slow = server.Request("GET", "/slow.txt", {}, 0.1);
    EXPECT_EQ(slow.status, 0);  // gave up before the reply
    const auto whole = server.Request("GET", "/slow.txt");
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, std::string(300, 's'));
}

// A fault that cannot be parsed has to prevent the start altogether, not be skipped, or a test
// would run without the fault it asked for.
TEST_F(KitServerProcessTest, BadFaultOnTheCommandLineStopsTheStart) {
    EXPECT_FALSE(server.Start({"--fault", "/x=explode"}));
    EXPECT_FALSE(server.running());
}

TEST_F(KitServerProcessTest, RequestLogKeepsFieldOrderMasksSecretsAndGoesToTheLogFile) {
    const auto logFile = server.scratchDir() / "requests.log";
    ASSERT_TRUE(server.Start({"--log", logFile.string()})) << server.startError();
    // The log holds decoded values: "a+b%26c" is recorded as "a b&c", and the encoded ampersand
    // does not start a new field. Signature and GAGameKey must come out masked.
    const std::string body = "ProjectId=7&Signature=s3cr3t&Version=1.0&Platform=Google&GAGameKey=k%20k&Note=a+b%26c";
    EXPECT_EQ(server.Request("POST", "/__echo", body).status, 200);
    EXPECT_EQ(server.Request("GET", "/getconfig/pubvendors").status, 200);

    const auto lines = server.RequestLogLines();
    // Exactly two lines are expected, so reading the log back must not add a line to it.
    ASSERT_EQ(lines.size(), 2u);
    const auto post = nlohmann::json::parse(lines[0]);
    const std::vector<std::pair<std::string, std::string>> expected = {{"ProjectId", "7"},   {"Signature", "***"},
                                                                       {"Version", "1.0"},   {"Platform", "Google"},
                                                                       {"GAGameKey", "***"}, {"Note", "a b&c"}};
    // Fatal on a mismatch, because the loop below indexes the logged fields by the expected count.
    ASSERT_EQ(post["fields"].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(post["fields"][i]["name"], expected[i].first);
        EXPECT_EQ(post["fields"][i]["value"], expected[i].second);
    }
    EXPECT_EQ(nlohmann::json::parse(lines[1])["path"], "/getconfig/pubvendors");

    // The process is ended before the file is opened, so both lines have been written by then.
    EXPECT_EQ(server.Stop(), 0);
    std::ifstream in(logFile);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ParseLines(logged).size(), 2u);
    EXPECT_EQ(logged.find("s3cr3t"), std::string::npos);
    EXPECT_EQ(server.Output(), "");  // stdout held only the listening line
}

class KitServerStopTest : public KitServerProcessTest, public testing::WithParamInterface<int> {};

// The parameter is the signal to send. A request still sleeping in its latency must not hold up
// the exit.
TEST_P(KitServerStopTest, StopsCleanlyEvenWithARequestWaitingOnLatency) {
    ASSERT_TRUE(server.Start({"--fault", "/slow=latency:60000"})) << server.startError();
    // The request blocks its caller, so it runs on a second thread while the test sends the
    // signal.
    std::thread waiting([this] { server.Request("GET", "/slow", {}, 30); });
    // Waits up to 200 times 10 ms, about two seconds, for the request to show up in the log.
    // Without this the signal could arrive before the request does. It works because the line is
    // logged before the 60 s latency has passed.
    for (int i = 0; i < 200 && server.RequestLogLines().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.RequestLogLines().size(), 1u);
    EXPECT_EQ(server.Stop(GetParam()), 0);  // a kill after the 5 s grace would read 128 + 9
    // The thread uses the fixture's server, so it has to finish before the fixture is destroyed.
    waiting.join();
}

INSTANTIATE_TEST_SUITE_P(Signals, KitServerStopTest, testing::Values(SIGTERM, SIGINT));

TEST(KitServerHelpTest, DocumentsOptionsLayoutFaultsAndEndpoints) {
    const std::string command = KitServerProcess::ServerBinary() + " --help";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string help;
    // fread returns zero at the end of the output, which ends the loop. The count is passed to
    // append because the buffer has no terminating null.
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) help.append(buffer, count);
    // pclose returns the wait status; zero means a normal exit with code 0.
    EXPECT_EQ(pclose(pipe), 0);
    // Help has to mention each option, fault form and endpoint listed here, so renaming one means
    // changing both the help text and this list.
    for (const char* needle :
         {"--port", "--data", "--log", "--region", "--fault", "Data folder", "/orvikads/ads/", "latency:MS",
          "trickle:BPS", "/__control/fault", "/__control/requests", "/__echo", "/getconfig/pubvendors", "SIGTERM"}) {
        EXPECT_NE(help.find(needle), std::string::npos) << needle;
    }
}

}  // namespace
