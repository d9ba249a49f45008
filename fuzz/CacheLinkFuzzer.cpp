// The cross-promotion cache's link rule: a `FileLink` from the kit server becomes a path only when that
// path stays inside the cache root. The root used here holds the traps a hostile folder could hold: a
// folder link and a file link leading out, a dangling link leading out, and a harmless link inside. Each
// accepted link is followed part by part, links resolved independently of the code under test, and must
// never step outside the root.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kit/crosspromo/OrvikAdsCache.h"

namespace fs = std::filesystem;
using OrvikInteractive::OrvikAds::OrvikAdsCache;

namespace {

fs::path scratch;
fs::path root;

bool Inside(const fs::path& base, const fs::path& path, bool allowEqual) {
    auto b = base.begin();
    auto p = path.begin();
    for (; b != base.end(); ++b, ++p)
        if (p == path.end() || *b != *p) return false;
    return allowEqual || p != path.end();
}

// Walks `relative` from the root, following every symbolic link met on the way (dangling ones included)
// by reading it, and reports whether any point of the walk leaves the root.
bool WalkStaysInside(const fs::path& relative) {
    fs::path at = root;
    for (const fs::path& part : relative) {
        at = (at / part).lexically_normal();
        std::error_code error;
        for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(at, error)); ++hops) {
            const fs::path target = fs::read_symlink(at, error);
            if (error) return false;
            at = (target.is_absolute() ? target : at.parent_path() / target).lexically_normal();
        }
        if (!Inside(root, at, true)) return false;
    }
    return Inside(root, at, false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Setup();
    char pattern[] = "/tmp/classday-fuzz-cache-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    scratch = fs::weakly_canonical(pattern);
    root = scratch / "root";
    fs::create_directories(root / "21" / "sub");
    fs::create_directories(scratch / "outside");
    std::ofstream(scratch / "outside" / "secret.png") << "x";
    std::ofstream(root / "21" / "icon.png") << "x";
    fs::create_directory_symlink(scratch / "outside", root / "escape");
    fs::create_directory_symlink(root / "21", root / "alias");
    fs::create_symlink(scratch / "outside" / "secret.png", root / "21" / "linked.png");
    fs::create_symlink(scratch / "outside" / "missing", root / "dangling");
    fs::create_symlink(scratch / "outside" / "gone.png", root / "21" / "dangling.png");
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string link = fuzzsupport::Text(data, size);
    std::string reason;
    const std::optional<fs::path> path = OrvikAdsCache::ResolveLink(root, link, &reason);
    if (!path) {
        fuzzsupport::Require(!reason.empty(), "a refusal without a reason", link);
        return 0;
    }
    fuzzsupport::Require(link.find('\0') == std::string::npos, "a link with a NUL accepted", link);
    fuzzsupport::Require(*path == root / link, "the path is not the root joined with the link", link);
    const fs::path relative(link);
    fuzzsupport::Require(!relative.is_absolute() && !relative.has_root_directory(), "an absolute link accepted", link);
    fuzzsupport::Require(WalkStaysInside(relative), "an accepted link leads out of the cache root", link);
    return 0;
}
