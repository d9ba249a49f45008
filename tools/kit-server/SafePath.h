#pragma once
// Maps request paths to files of the data folder without ever leaving it.
//
// Refused: a raw target with percent-encoded dots, slashes, backslashes or NUL bytes (no honest client
// encodes those, and decoding them late is the classic way past a ".." check); a decoded path with a
// backslash, a NUL, an empty segment (so "//etc/passwd" is not an absolute path), "." or ".."; and any
// file whose real location, symlinks resolved, lies outside the real data folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace kitserver {

class SafePath {
public:
    enum class Verdict { Ok, Refused, Missing };
    struct Resolution {
        Verdict verdict = Verdict::Missing;
        std::filesystem::path file;  // the resolved regular file when Ok
        std::string reason;          // why it was refused or not found
    };

    // `rawTarget` is the request target as received (query included), `decodedPath` its decoded path.
    static Resolution ForTarget(const std::filesystem::path& root, std::string_view rawTarget,
                                std::string_view decodedPath);
    // A path relative to the data folder, as endpoint handlers name their data files.
    static Resolution ForRelative(const std::filesystem::path& root, std::string_view relative);
};

}  // namespace kitserver
