/*
 * Checks that paths from requests and from endpoint handlers resolve only to files inside the data
 * folder. The fixture builds a real temporary tree with links pointing in and out of it, because
 * links can only be judged on disk. Targets are passed in raw and decoded form and end in one of
 * three verdicts: Ok with a file, Missing for a well-formed path with nothing to serve, or
 * Refused. Handlers read data files through EndpointRequest, which has to apply the same rules but
 * reports no reason.
 */
#include "tools/kit-server/SafePath.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>

#include "tools/kit-server/EndpointRegistry.h"

namespace kitserver {
namespace {

namespace fs = std::filesystem;
using Verdict = SafePath::Verdict;

// scratch/data is the served folder; scratch/outside.txt and scratch/outdir lie beyond it.
class SafePathTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string. The
        // unique name keeps parallel runs apart.
        std::string pattern = (fs::temp_directory_path() / "classday-safepath-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        data = scratch / "data";
        fs::create_directories(data / "orvikads" / "ads" / "7");
        fs::create_directories(scratch / "outdir");
        std::ofstream(data / "orvikads" / "ads" / "7" / "icon.png") << "icon";
        std::ofstream(data / "top.txt") << "top";
        std::ofstream(scratch / "outside.txt") << "secret";
        std::ofstream(scratch / "outdir" / "file.txt") << "secret";
        // Two links lead out, one to a file and one to a folder; the third points at a file
        // inside. That last one must be served, so being a link is not in itself a reason to
        // refuse.
        fs::create_symlink(scratch / "outside.txt", data / "link-out.txt");
        fs::create_directory_symlink(scratch / "outdir", data / "dir-out");
        fs::create_symlink(data / "top.txt", data / "link-in.txt");
    }
    // remove_all deletes the links themselves and does not follow them.
    void TearDown() override { fs::remove_all(scratch); }
    fs::path scratch, data;
};

// Both forms are needed because some targets look harmless once decoded: "/top%2etxt" becomes
// "/top.txt", and only the raw text shows the encoded dot.
struct TargetCase {
    const char* raw;
    const char* decoded;
    Verdict verdict;
};

std::ostream& operator<<(std::ostream& out, const TargetCase& c) {
    return out << c.raw;
}

class SafePathTargetTest : public SafePathTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(SafePathTargetTest, StaysInsideTheDataFolder) {
    const auto resolved = SafePath::ForTarget(data, GetParam().raw, GetParam().decoded);
    EXPECT_EQ(resolved.verdict, GetParam().verdict) << GetParam().raw << ": " << resolved.reason;
    if (resolved.verdict == Verdict::Ok) {
        // The folder is made canonical before comparing, since the temporary directory may itself
        // be reached through a link and the prefixes would then differ.
        EXPECT_TRUE(resolved.file.string().starts_with(fs::canonical(data).string()));
    }
}

// A query is cut off before the lookup, so "/top.txt?x=1" is Ok. Folders, the root included, are
// Missing and not listed. An empty or dot segment, a backslash, an encoded null or a missing
// leading slash is Refused even where the path would stay inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafePathTargetTest,
    testing::Values(TargetCase{"/orvikads/ads/7/icon.png", "/orvikads/ads/7/icon.png", Verdict::Ok},
                    TargetCase{"/top.txt?x=1", "/top.txt", Verdict::Ok},
                    TargetCase{"/link-in.txt", "/link-in.txt", Verdict::Ok},
                    TargetCase{"/../outside.txt", "/../outside.txt", Verdict::Refused},
                    TargetCase{"/orvikads/../../outside.txt", "/orvikads/../../outside.txt", Verdict::Refused},
                    TargetCase{"/orvikads/./ads/7/icon.png", "/orvikads/./ads/7/icon.png", Verdict::Refused},
                    TargetCase{"/%2e%2e/outside.txt", "/../outside.txt", Verdict::Refused},
                    TargetCase{"/%2E%2E%2Foutside.txt", "/../outside.txt", Verdict::Refused},
                    TargetCase{"/top%2etxt", "/top.txt", Verdict::Refused},
                    TargetCase{"/top.txt%00.png", "/top.txt", Verdict::Refused},
                    TargetCase{"//etc/passwd", "//etc/passwd", Verdict::Refused},
                    TargetCase{"/orvikads//ads", "/orvikads//ads", Verdict::Refused},
                    TargetCase{"/..\\outside.txt", "/..\\outside.txt", Verdict::Refused},
                    TargetCase{"/link-out.txt", "/link-out.txt", Verdict::Refused},
                    TargetCase{"/dir-out/file.txt", "/dir-out/file.txt", Verdict::Refused},
                    TargetCase{"top.txt", "top.txt", Verdict::Refused},
                    TargetCase{"/missing.png", "/missing.png", Verdict::Missing},
                    TargetCase{"/orvikads", "/orvikads", Verdict::Missing}, TargetCase{"/", "/", Verdict::Missing}));

// An empty path stands for no data folder. The form of the path is still judged, so a climbing
// path stays Refused and does not turn into Missing.
TEST_F(SafePathTest, WithoutDataFolderNothingIsFound) {
    EXPECT_EQ(SafePath::ForRelative({}, "top.txt").verdict, Verdict::Missing);
    EXPECT_EQ(SafePath::ForRelative({}, "../top.txt").verdict, Verdict::Refused);
}

// A handler gets an empty result for a refused path and for a missing file alike, so it cannot
// tell the two apart.
TEST_F(SafePathTest, EndpointDataFilesUseTheSameRules) {
    const EndpointRequest request{"/x", {}, data};
    EXPECT_EQ(request.ReadDataFile("orvikads/ads/7/icon.png"), "icon");
    EXPECT_FALSE(request.ReadDataFile("../outside.txt"));
    EXPECT_FALSE(request.ReadDataFile("link-out.txt"));
    // The absolute path names a file that exists. Joining it to the data folder with the path
    // operator would discard the folder, so it has to be refused.
    EXPECT_FALSE(request.ReadDataFile((scratch / "outside.txt").string()));
    EXPECT_FALSE(request.ReadDataFile("missing.json"));
}

}  // namespace
}  // namespace kitserver
