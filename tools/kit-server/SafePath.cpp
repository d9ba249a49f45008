/*
 * Turns a requested path into a real file under a root folder, or gives the reason it cannot.
 * ForTarget screens the raw, still encoded text and hands the decoded path to ForRelative, which
 * checks the segments as text before asking the filesystem where the file really lies. Refused
 * marks a path that breaks a rule, Missing one that leads to no regular file.
 */
#include "tools/kit-server/SafePath.h"

#include <algorithm>
#include <cctype>

namespace kitserver {

namespace {
using Resolution = SafePath::Resolution;
using Verdict = SafePath::Verdict;

Resolution Refuse(std::string reason) {
    return {Verdict::Refused, {}, std::move(reason)};
}
Resolution Missing(std::string reason) {
    return {Verdict::Missing, {}, std::move(reason)};
}

// Compares whole path components, so for root /srv/data the file /srv/data-old/x is outside: the
// walk stops at "data" against "data-old" before the root is used up. Both paths must already be
// canonical.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& file) {
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return rootEnd == root.end();
}
}  // namespace

Resolution SafePath::ForTarget(const std::filesystem::path& root, std::string_view rawTarget,
                               std::string_view decodedPath) {
    // The query is cut off first, so an encoded slash in "?next=%2Fhome" does not get the request
    // refused.
    std::string rawPath(rawTarget.substr(0, rawTarget.find_first_of("?#")));
    std::transform(rawPath.begin(), rawPath.end(), rawPath.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* encoded : {"%2e", "%2f", "%5c", "%00"}) {
        if (rawPath.find(encoded) != std::string::npos)
            return Refuse("encoded dot, slash, backslash or NUL in the path");
    }
    if (!decodedPath.starts_with('/')) return Refuse("the path does not start with '/'");
    return ForRelative(root, decodedPath.substr(1));
}

Resolution SafePath::ForRelative(const std::filesystem::path& root, std::string_view relative) {
    if (relative.empty()) return Missing("no file named");
    if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos)
        return Refuse("backslash or NUL in the path");
    std::string_view rest = relative;
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        // An empty first segment means a leading slash, and joining an absolute path to realRoot
        // below would discard realRoot. A trailing slash, as in "a/", is refused here too.
        if (segment.empty()) return Refuse("empty segment or absolute path");
        if (segment == "." || segment == "..") return Refuse("dot segment in the path");
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    if (root.empty()) return Missing("no data folder");

    std::error_code error;
    const std::filesystem::path realRoot = std::filesystem::canonical(root, error);
    if (error) return Missing("data folder unavailable");
    const std::filesystem::path candidate = realRoot / std::filesystem::path(std::string(relative));
    // canonical resolves symlinks and fails when the file does not exist, so IsInside judges the
    // real location.
    const std::filesystem::path realFile = std::filesystem::canonical(candidate, error);
    if (error) return Missing("no such file");
    if (!IsInside(realRoot, realFile)) return Refuse("the path resolves outside the data folder");
    if (!std::filesystem::is_regular_file(realFile, error)) return Missing("not a file");
    return {Verdict::Ok, realFile, {}};
}

}  // namespace kitserver
