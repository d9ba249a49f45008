/*
 * Checks how named base addresses are accepted, tidied and joined with paths. A fixture holds an
 * engine and a memory log sink for each case. The parameterised suite built on it stores a good
 * address first and then offers a candidate over it, so a refusal must leave the earlier address
 * readable. A separate test covers joining and names that have no base.
 */
#include "platform/web/WebSettings.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

// The bases are the running engine's: each case starts with none.
class WebSettingsTest : public testing::Test {
protected:
    void SetUp() override { engine::Log::AddSink(log); }
    // Sinks are registered through static calls, so this case's sink is taken out before its
    // members are destroyed.
    void TearDown() override { engine::Log::RemoveSink(log); }
    engine::Engine engine;
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
};

struct BaseCase {
    const char* given;
    const char* stored;  // nullptr: refused
};

// GoogleTest finds this overload through the namespace of BaseCase and prints the address when a
// case fails, instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const BaseCase& c) {
    return out << "\"" << c.given << "\"";
}

class WebSettingsBaseTest : public WebSettingsTest, public testing::WithParamInterface<BaseCase> {};

TEST_P(WebSettingsBaseTest, AcceptsHttpAddressesAndKeepsPreviousOnRefusal) {
    ASSERT_TRUE(web::WebSettings::SetBase("kit", "http://127.0.0.1:1"));
    const bool accepted = web::WebSettings::SetBase("kit", GetParam().given);
    if (GetParam().stored) {
        EXPECT_TRUE(accepted);
        EXPECT_EQ(web::WebSettings::Base("kit"), GetParam().stored);
    } else {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(web::WebSettings::Base("kit"), "http://127.0.0.1:1");
        EXPECT_TRUE(log->Contains("refused base address"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WebSettingsBaseTest,
                         testing::Values(BaseCase{"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
                                         BaseCase{"https://kit.example.org/api/", "https://kit.example.org/api"},
                                         BaseCase{"http://localhost///", "http://localhost"},
                                         BaseCase{"ftp://127.0.0.1", nullptr}, BaseCase{"file:///etc", nullptr},
                                         BaseCase{"127.0.0.1:8080", nullptr}, BaseCase{"http://", nullptr},
                                         BaseCase{"http:///path", nullptr}, BaseCase{"http://host name", nullptr},
                                         BaseCase{"", nullptr}));

TEST_F(WebSettingsTest, JoinsPathsAndReportsMissingNames) {
    ASSERT_TRUE(web::WebSettings::SetBase("kit", "http://127.0.0.1:1234/"));
    // The base was given with a trailing slash and the path starts with one, yet the result has a
    // single slash between them.
    EXPECT_EQ(web::WebSettings::Url("kit", "/gdk/fetchproject.php"), "http://127.0.0.1:1234/gdk/fetchproject.php");
    EXPECT_TRUE(web::WebSettings::HasBase("kit"));
    EXPECT_FALSE(web::WebSettings::HasBase("adservice"));
    EXPECT_EQ(web::WebSettings::Url("adservice", "/getconfig/pubvendors"), "");
    EXPECT_TRUE(log->Contains("no base address set for \"adservice\""));
    EXPECT_FALSE(web::WebSettings::SetBase("", "http://127.0.0.1"));
}

}  // namespace
