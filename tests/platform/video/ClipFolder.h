#pragma once
// Short test clips made on the spot with the ffmpeg command-line tool into a fresh temporary folder, which
// goes away with the object; no media is kept in the tree. H.264 when the tool has libx264, else MPEG-4.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace videotest {

class ClipFolder {
public:
    ClipFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "classday-video-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~ClipFolder() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    ClipFolder(const ClipFolder&) = delete;
    ClipFolder& operator=(const ClipFolder&) = delete;

    static bool ToolAvailable() { return std::system("ffmpeg -hide_banner -version >/dev/null 2>&1") == 0; }

    static const std::string& Encoder() {
        static const std::string encoder = [] {
            std::string out;
            if (FILE* p = popen("ffmpeg -hide_banner -encoders 2>/dev/null", "r")) {
                std::array<char, 4096> buf{};
                size_t n;
                while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
                pclose(p);
            }
            return out.find(" libx264 ") != std::string::npos ? std::string("libx264") : std::string("mpeg4");
        }();
        return encoder;
    }

    bool ok() const { return !dir_.empty(); }
    std::string PathFor(const std::string& name) const { return (std::filesystem::path(dir_) / name).string(); }

    // Renders `seconds` of the lavfi source (e.g. "testsrc=size=160x90:rate=10") with optional filters
    // into `name`; returns its path, or "" when the tool failed.
    std::string Make(const std::string& name, const std::string& source, double seconds,
                     const std::string& filters = "") const {
        const std::string path = PathFor(name);
        std::string cmd = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i '" + source + "'";
        if (!filters.empty()) cmd += " -vf '" + filters + "'";
        cmd += " -t " + std::to_string(seconds) + " -pix_fmt yuv420p -c:v " + Encoder() + " '" + path + "'";
        return std::system(cmd.c_str()) == 0 && std::filesystem::exists(path) ? path : std::string();
    }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = PathFor(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::string dir_;
};

}  // namespace videotest
