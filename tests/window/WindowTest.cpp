// The game in a real window: each test starts its own X server (Xvfb on a free display), runs `classday`
// on Mesa's software OpenGL with the dummy sound driver, lets it save a screenshot and checks the picture:
// not blank, the expected colours in the expected places, the crosshair at the centre, clicks reaching the
// interface through the pointer events, portrait and touch layouts. The real day (splash to classroom) is
// played by the autoplay player and pictured at its stages; its expected colours come from the school's
// layout data and the renderer's lighting, not from an earlier picture.
#include <gtest/gtest.h>
#include <stb_image.h>

#include "game/scenes/SchoolLayout.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

#ifndef CLASSDAY_KIT_SERVER
#define CLASSDAY_KIT_SERVER "classday-kit-server"
#endif

namespace {

namespace fs = std::filesystem;

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..255
};

double Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// The colours a lit surface of albedo `albedo` can take on screen, the way the renderer lights the school:
// linear albedo × (the ambient blend for the normal's height `ny` + the sun, from none — in shadow, facing
// away — to full), back to sRGB. With the renderer's gamma of 2 this is albedo × light^(1/2) per channel.
std::vector<Rgb> LitShades(const engine::Color& albedo, std::initializer_list<float> normalHeights) {
    const engine::RenderSettings look;  // the school keeps the renderer's default look
    const engine::Light sun;            // and a sun with the default colour and intensity
    auto lin = [](float v) { return std::max(v, 0.0f) * std::max(v, 0.0f); };
    std::vector<Rgb> shades;
    for (float ny : normalHeights) {
        const float up = ny * 0.5f + 0.5f;
        for (int step = 0; step <= 20; ++step) {
            const float k = static_cast<float>(step) / 20.0f * sun.intensity;
            auto channel = [&](float a, float ground, float sky, float light) {
                const float ambient = (lin(ground) + (lin(sky) - lin(ground)) * up) * look.ambientIntensity;
                return 255.0 *
                       std::min(1.0, static_cast<double>(a) * std::sqrt(static_cast<double>(ambient + lin(light) * k)));
            };
            shades.push_back({channel(albedo.r, look.ambientGroundColor.r, look.ambientSkyColor.r, sun.color.r),
                              channel(albedo.g, look.ambientGroundColor.g, look.ambientSkyColor.g, sun.color.g),
                              channel(albedo.b, look.ambientGroundColor.b, look.ambientSkyColor.b, sun.color.b)});
        }
    }
    return shades;
}
constexpr std::initializer_list<float> kFloor = {1.0f};
constexpr std::initializer_list<float> kUpright = {0.0f};
constexpr std::initializer_list<float> kAnyFace = {-1.0f, 0.0f, 1.0f};

// The demo scene's colours as they reach the screen (lit, so only roughly).
const Rgb kSkyBlue{140, 180, 230};
const Rgb kFloorWood{180, 135, 90};
const Rgb kWhite{255, 255, 255};
const Rgb kOrange{237, 148, 41};  // the Start Task button, drawn unlit
const Rgb kGrey{115, 115, 122};   // the status lamp before the click
const Rgb kGreen{51, 199, 82};    // and after

class Picture {
public:
    explicit Picture(const std::string& path) {
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &width_, &height_, &n, 3);
        if (data) pixels_.assign(data, data + static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
        stbi_image_free(data);
    }
    bool ok() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Pixel from the top-left, as image viewers count.
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
        return {static_cast<double>(pixels_[i]), static_cast<double>(pixels_[i + 1]),
                static_cast<double>(pixels_[i + 2])};
    }
    // The mean colour of a region given in fractions of the picture.
    Rgb Mean(double x0, double y0, double x1, double y1) const {
        Rgb sum;
        int n = 0;
        for (int y = static_cast<int>(y0 * height_); y < static_cast<int>(y1 * height_); ++y)
            for (int x = static_cast<int>(x0 * width_); x < static_cast<int>(x1 * width_); ++x, ++n) {
                const Rgb p = At(x, y);
                sum.r += p.r, sum.g += p.g, sum.b += p.b;
            }
        if (n) sum.r /= n, sum.g /= n, sum.b /= n;
        return sum;
    }
    // Share of the region's pixels within `tolerance` of `colour`.
    double Share(const Rgb& colour, double tolerance, double x0, double y0, double x1, double y1) const {
        int hits = 0, n = 0;
        for (int y = static_cast<int>(y0 * height_); y < static_cast<int>(y1 * height_); ++y)
            for (int x = static_cast<int>(x0 * width_); x < static_cast<int>(x1 * width_); ++x, ++n)
                if (Distance(At(x, y), colour) < tolerance) ++hits;
        return n ? static_cast<double>(hits) / n : 0.0;
    }
    // Share of the region's pixels within `tolerance` of any of `shades` (LitShades: a lit surface's colours).
    double ShareOf(const std::vector<Rgb>& shades, double tolerance, double x0, double y0, double x1, double y1) const {
        int hits = 0, n = 0;
        for (int y = static_cast<int>(y0 * height_); y < static_cast<int>(y1 * height_); ++y)
            for (int x = static_cast<int>(x0 * width_); x < static_cast<int>(x1 * width_); ++x, ++n) {
                const Rgb p = At(x, y);
                for (const Rgb& s : shades)
                    if (Distance(p, s) < tolerance) {
                        ++hits;
                        break;
                    }
            }
        return n ? static_cast<double>(hits) / n : 0.0;
    }
    // Distinct colours (quantised to 4 bits a channel): a blank or broken frame has very few.
    size_t DistinctColours() const {
        std::vector<bool> seen(4096, false);
        size_t n = 0;
        for (size_t i = 0; i + 2 < pixels_.size(); i += 3) {
            const size_t key = (pixels_[i] >> 4) << 8 | (pixels_[i + 1] >> 4) << 4 | (pixels_[i + 2] >> 4);
            if (!seen[key]) seen[key] = true, ++n;
        }
        return n;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
};

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& logPath,
            int keepFd = -1) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    (void)keepFd;  // inherited: pipes are made without close-on-exec
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child; kills it after `timeoutSeconds`. Returns its exit code, or nothing when it was killed.
std::optional<int> WaitFor(pid_t pid, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> BaseEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
        env.push_back(v);
    }
    return env;
}

// What `classday --ui-script` wrote: per report, the open alert and each pressable element with its screen
// rectangle (pixels from the lower-left corner), what a pointer at its centre reaches instead ('-': the element
// itself) and what is drawn over it ('-': nothing).
struct UiElement {
    std::string path, blockedBy, drawnOver;
    double x = 0, y = 0, w = 0, h = 0;
    std::string name() const { return path.substr(path.rfind('/') + 1); }
    bool reachable() const { return blockedBy == "-"; }
};
struct UiReport {
    std::string label, alert, canvases;
    std::vector<UiElement> elements;
    const UiElement* Reachable(const std::string& name) const {
        for (const UiElement& e : elements)
            if (e.name() == name && e.reachable()) return &e;
        return nullptr;
    }
};
struct UiReports {
    std::map<std::string, UiReport> byLabel;
    static UiReports Read(const std::string& path) {
        UiReports out;
        std::istringstream in(ReadFile(path));
        std::string line;
        UiReport* current = nullptr;
        while (std::getline(in, line)) {
            if (line.rfind("report ", 0) == 0) {
                current = &out.byLabel[line.substr(7)];
                current->label = line.substr(7);
            } else if (current && line.rfind("alert ", 0) == 0) {
                current->alert = line.substr(6);
            } else if (current && line.rfind("canvases", 0) == 0) {
                current->canvases = line + " ";
            } else if (current && line != "end") {
                std::istringstream fields(line);
                UiElement e;
                std::string rect;
                std::getline(fields, e.path, '\t');
                std::getline(fields, rect, '\t');
                std::getline(fields, e.blockedBy, '\t');
                std::getline(fields, e.drawnOver, '\t');
                std::istringstream(rect) >> e.x >> e.y >> e.w >> e.h;
                current->elements.push_back(e);
            }
        }
        return out;
    }
};

// A private X server on a display it chooses itself (-displayfd), gone when the test is.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        dir_ = fs::temp_directory_path() / ("classday-window-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "2600x2000x24", "-nolisten", "tcp",
                      "-noreset"},
                     BaseEnvironment(), (dir_ / "xvfb.log").string(), fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        // Xvfb writes the display number and a newline once it accepts clients.
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            WaitFor(pid_, 5);
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string& display() const { return display_; }
    const fs::path& dir() const { return dir_; }
    std::string xvfbLog() const { return ReadFile((dir_ / "xvfb.log").string()); }

private:
    pid_t pid_ = -1;
    std::string display_;
    fs::path dir_;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(x_.display().empty()) << "Xvfb did not start (scripts/setup installs xvfb):\n" << x_.xvfbLog();
    }

    // Runs a scene (the demo classroom unless `extra` names another) in a window and returns its screenshot.
    // The game on the test's display with software GL and no sound card, its output to log_.
    pid_t SpawnOnDisplay(const std::vector<std::string>& args) {
        std::vector<std::string> env = BaseEnvironment();
        env.push_back("DISPLAY=" + x_.display());
        env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
        env.push_back("SDL_AUDIODRIVER=dummy");
        return Spawn(args, env, log_);
    }
    Picture Shoot(const std::string& name, std::vector<std::string> extra, double afterSeconds = 2.0) {
        const std::string shot = (x_.dir() / (name + ".png")).string();
        log_ = (x_.dir() / (name + ".log")).string();
        const bool sceneGiven = std::find(extra.begin(), extra.end(), "--scene") != extra.end();
        std::vector<std::string> args = {CLASSDAY_BINARY,
                                         "--seed",
                                         "1",
                                         "--data-dir",
                                         (x_.dir() / "data").string(),
                                         "--screenshot",
                                         shot,
                                         "--after",
                                         std::to_string(afterSeconds),
                                         "--verbose"};  // the checks read the game's log from its output
        if (!sceneGiven) args.insert(args.end(), {"--scene", "WindowDemo"});
        args.insert(args.end(), extra.begin(), extra.end());
        const pid_t pid = SpawnOnDisplay(args);
        EXPECT_GT(pid, 0);
        const auto code = WaitFor(pid, 120);
        EXPECT_EQ(code, std::optional<int>(0)) << ReadFile(log_);
        Picture p(shot);
        EXPECT_TRUE(p.ok()) << "no screenshot at " << shot << "\n" << ReadFile(log_);
        Keep(shot, name + ".png");
        return p;
    }
    std::string log() const { return ReadFile(log_); }

    // Plays the real game from its first scene with the autoplay player, offline, and returns the pictures
    // taken at `stages` (--screenshot-at), in order.
    std::vector<Picture> Play(const std::string& name, const std::vector<std::string>& stages,
                              const std::vector<std::string>& extra) {
        log_ = (x_.dir() / (name + ".log")).string();
        std::vector<std::string> args = {
            CLASSDAY_BINARY, "--seed", "1", "--data-dir", (x_.dir() / (name + "-data")).string(),
            "--autoplay",    "--days", "1", "--no-audio", "--verbose"};
        std::vector<std::string> files;
        for (size_t i = 0; i < stages.size(); ++i) {
            files.push_back((x_.dir() / (name + "-" + std::to_string(i) + ".png")).string());
            args.insert(args.end(), {"--screenshot-at", stages[i], files.back()});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        const pid_t pid = SpawnOnDisplay(args);
        EXPECT_GT(pid, 0);
        EXPECT_EQ(WaitFor(pid, 240), std::optional<int>(0)) << ReadFile(log_);
        std::vector<Picture> pictures;
        for (size_t i = 0; i < files.size(); ++i) {
            pictures.emplace_back(files[i]);
            EXPECT_TRUE(pictures.back().ok()) << "no picture at stage " << stages[i];
            Keep(files[i], name + "-" + stages[i].substr(0, stages[i].find('+')) + ".png");
        }
        return pictures;
    }
    // Plays the real game from its first scene against the stand-in kit server with its demo data (so the
    // paid and house ads are there) and presses through the interface by `steps` (classday --ui-script).
    // Returns the reports; the pictures of "shot NAME" steps land in the test's folder as NAME.png.
    UiReports PressThrough(const std::string& name, const std::vector<std::string>& extra, const std::string& steps) {
        const fs::path dir = x_.dir() / name;
        fs::create_directories(dir);
        const std::string serverLog = (dir / "server.log").string();
        const pid_t server =
            Spawn({CLASSDAY_KIT_SERVER, "--port", "0", "--data", CLASSDAY_DEMO_DATA}, BaseEnvironment(), serverLog);
        std::string url;
        for (int i = 0; i < 200 && url.empty(); ++i) {
            const std::string out = ReadFile(serverLog);
            const size_t at = out.find("listening on ");
            if (at != std::string::npos && out.find('\n', at) != std::string::npos)
                url = out.substr(at + 13, out.find_first_of(" \n", at + 13) - at - 13);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_FALSE(url.empty()) << "the kit server did not start:\n" << ReadFile(serverLog);
        {
            // Pictures go to the test's folder.
            std::istringstream in(steps);
            std::ofstream out(dir / "steps.txt");
            for (std::string line; std::getline(in, line);)
                out << (line.rfind("shot ", 0) == 0 ? "shot " + (dir / line.substr(5)).string() : line) << '\n';
        }
        log_ = (dir / "game.log").string();
        std::vector<std::string> args = {CLASSDAY_BINARY,
                                         "--seed",
                                         "1",
                                         "--no-audio",
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--set",
                                         "web.kit=" + url,
                                         "--set",
                                         "web.adservice=" + url,
                                         "--set",
                                         "ads.autoCloseSeconds=1",
                                         "--ui-script",
                                         (dir / "steps.txt").string(),
                                         "--ui-report",
                                         (dir / "report.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const pid_t pid = SpawnOnDisplay(args);
        EXPECT_GT(pid, 0);
        EXPECT_EQ(WaitFor(pid, 240), std::optional<int>(0)) << ReadFile(log_);
        if (server > 0) {
            kill(server, SIGTERM);
            WaitFor(server, 5);
        }
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".png")
                Keep(entry.path().string(), name + "-" + entry.path().filename().string());
        return UiReports::Read((dir / "report.txt").string());
    }
    fs::path Folder(const std::string& name) const { return x_.dir() / name; }

    // CLASSDAY_KEEP_SCREENSHOTS=DIR keeps the pictures for a look.
    static void Keep(const std::string& file, const std::string& as) {
        const char* keep = std::getenv("CLASSDAY_KEEP_SCREENSHOTS");
        if (!keep) return;
        std::error_code ec;
        fs::create_directories(keep, ec);
        fs::copy_file(file, fs::path(keep) / as, fs::copy_options::overwrite_existing, ec);
    }

    XServer x_;
    std::string log_;
};

}  // namespace

TEST_F(WindowTest, DrawsTheClassroomWithTheInterfaceOnTop) {
    const Picture p = Shoot("landscape", {"--size", "1280x720"});
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.width(), 1280);
    EXPECT_EQ(p.height(), 720);
    EXPECT_GT(p.DistinctColours(), 200u) << "a blank or broken frame";
    // Sky above the walls, the wooden floor below the desks.
    EXPECT_LT(Distance(p.Mean(0.55, 0.2, 0.75, 0.3), kSkyBlue), 40);
    EXPECT_GT(p.Share(kFloorWood, 45, 0.3, 0.88, 0.7, 0.92), 0.6);
    // The crosshair: white at the centre, not a few pixels beside it.
    EXPECT_LT(Distance(p.At(640, 360), kWhite), 30);
    EXPECT_LT(Distance(p.At(651, 360), kWhite), 30) << "the crosshair's horizontal bar";
    EXPECT_GT(Distance(p.At(640 + 20, 360 + 20), kWhite), 60);
    // The title panel is dark with light text on it, from a real font.
    EXPECT_GT(p.Share(Rgb{38, 49, 65}, 30, 0.02, 0.04, 0.36, 0.15), 0.5) << "85% of (20, 26, 36) over the sky";
    EXPECT_GT(p.Share(kWhite, 60, 0.02, 0.04, 0.36, 0.15), 0.03);
    EXPECT_GT(p.Share(Rgb{255, 213, 74}, 60, 0.12, 0.04, 0.36, 0.1), 0.01) << "the <color=#FFD54A> run";
    // The Start Task button at the lower right, and the grey status lamp at the upper right.
    EXPECT_GT(p.Share(kOrange, 40, 0.8, 0.87, 0.97, 0.96), 0.5);
    EXPECT_LT(Distance(p.At(1150, 35), kGrey), 30);
    // Chalk on the green board: a line strip drawn unlit.
    EXPECT_GT(p.Share(Rgb{40, 75, 55}, 40, 0.42, 0.41, 0.58, 0.48), 0.5) << "the board";
    EXPECT_GT(p.Share(Rgb{240, 240, 235}, 50, 0.42, 0.41, 0.58, 0.48), 0.01) << "the chalk";
    // The monitor at the lower left shows what the board camera draws into its render texture: the top of
    // that picture is the camera's dark clear colour.
    EXPECT_GT(p.Share(Rgb{26, 26, 31}, 25, 0.04, 0.725, 0.25, 0.745), 0.6);
    EXPECT_NE(log().find("GlRenderBackend: "), std::string::npos);
}

TEST_F(WindowTest, AClickReachesTheButtonThroughThePointerEvents) {
    // The button's centre, in pixels from the top-left: (1280 - 24 - 120, 720 - 24 - 36).
    const Picture p = Shoot("click", {"--size", "1280x720", "--click", "1136,660@0.8"}, 2.0);
    ASSERT_TRUE(p.ok());
    EXPECT_LT(Distance(p.At(1150, 35), kGreen), 40) << "the status lamp did not turn green";
}

TEST_F(WindowTest, APortraitWindowKeepsTheLayout) {
    const Picture p = Shoot("portrait", {"--portrait"});
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.width(), 720);
    EXPECT_EQ(p.height(), 1280);
    EXPECT_LT(Distance(p.At(360, 640), kWhite), 30) << "the crosshair at the centre";
    EXPECT_GT(p.Share(kOrange, 40, 0.6, 0.93, 0.97, 0.975), 0.4) << "the button still in its corner";
    EXPECT_GT(p.Share(kFloorWood, 45, 0.55, 0.8, 0.95, 0.9), 0.4);
}

TEST_F(WindowTest, TouchControlsShowWithTheTouchFlag) {
    const Picture plain = Shoot("no-touch", {"--size", "1280x720", "--set", "demo.monitor=false"});
    const Picture touch = Shoot("touch", {"--size", "1280x720", "--touch", "--set", "demo.monitor=false"});
    ASSERT_TRUE(plain.ok() && touch.ok());
    // The stick's base darkens the floor at the lower left, its light knob sits in the middle, and the green
    // action button is at the lower right.
    const Rgb before = plain.Mean(0.065, 0.74, 0.085, 0.79);
    const Rgb after = touch.Mean(0.065, 0.74, 0.085, 0.79);
    EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b - 60);
    EXPECT_LT(Distance(touch.At(170, 550), Rgb{198, 198, 201}), 30);
    EXPECT_GT(touch.Share(Rgb{109, 162, 109}, 40, 0.86, 0.74, 0.93, 0.84), 0.5);
    EXPECT_LT(plain.Share(Rgb{109, 162, 109}, 40, 0.86, 0.74, 0.93, 0.84), 0.1);
}

TEST_F(WindowTest, QualityLevelsChangeWhatIsDrawn) {
    const Picture low = Shoot("quality-low", {"--size", "1280x720", "--quality", "0", "--set", "demo.monitor=false"});
    const Picture high =
        Shoot("quality-high", {"--size", "1280x720", "--quality", "Ultra", "--set", "demo.monitor=false"});
    ASSERT_TRUE(low.ok() && high.ok());
    // Half resolution and no shadows against full resolution, shadows and anti-aliasing: the 3D view differs,
    // the interface (drawn at full size either way) does not.
    double differing = 0;
    for (int y = 300; y < 700; y += 4)
        for (int x = 100; x < 1180; x += 4) differing += Distance(low.At(x, y), high.At(x, y)) > 12 ? 1 : 0;
    EXPECT_GT(differing / (100.0 * 270.0), 0.05);
    EXPECT_LT(Distance(low.At(1210, 660), high.At(1210, 660)), 6);
}

// Against the stand-in server (its region answer needs no consent dialog, whose slowed time would hold the
// opening fade part-way for as long as it stays open), once the menu's Play answers.
TEST_F(WindowTest, TheSchoolOpensAtTheTeacherSelection) {
    PressThrough("school", {"--size", "1280x720"}, "wait Play\nshot school.png\n");
    const Picture p((x_.dir() / "school" / "school.png").string());
    ASSERT_TRUE(p.ok());
    EXPECT_GT(p.DistinctColours(), 20u) << "a blank or broken frame";
    // The hall is drawn behind the menu: its ceiling above is not the tiled floor below (above the test banner).
    const Rgb ceiling = p.Mean(0, 0, 1, 0.05), floor = p.Mean(0, 0.8, 1, 0.9);
    EXPECT_GT(Distance(ceiling, floor), 20.0);
}

namespace {

// The school as the game builds it, from the same layout data.
SchoolLayout School() {
    SchoolLayout layout;
    std::string error;
    EXPECT_TRUE(
        SchoolLayout::Parse(ReadFile(std::string(CLASSDAY_RESOURCE_DIR) + "/Classday/School.json"), layout, error))
        << error;
    return layout;
}

// The classroom of the day, named in the player's "autoplay: stage classroom (Class 3C)" line.
const ClassroomLayout* TodaysRoom(const SchoolLayout& school, const std::string& log) {
    const std::string mark = "autoplay: stage classroom (";
    const size_t at = log.find(mark);
    if (at == std::string::npos) return nullptr;
    const size_t from = at + mark.size();
    const std::string name = log.substr(from, log.find(')', from) - from);
    for (const ClassroomLayout& r : school.classrooms)
        if (r.name == name) return &r;
    return nullptr;
}

// The crosshair (the detector's pointer: green, red over something it can pick) at the centre and only there.
void ExpectCrosshairAtTheCentre(const Picture& p) {
    const int cx = p.width() / 2, cy = p.height() / 2;
    auto isPointer = [&](int x, int y) {
        const Rgb c = p.At(x, y);
        return Distance(c, Rgb{0, 255, 0}) < 60 || Distance(c, Rgb{255, 0, 0}) < 60;
    };
    EXPECT_TRUE(isPointer(cx, cy) && isPointer(cx - 2, cy - 2) && isPointer(cx + 2, cy + 2))
        << "the crosshair is not at the centre";
    EXPECT_FALSE(isPointer(cx + 14, cy) || isPointer(cx, cy + 14)) << "the crosshair is too big or off-centre";
}

// Every classroom's board and door (SchoolSceneBuilderClassrooms' kBoardGreen and kDoorWood).
const engine::Color kBoardGreen{0.12f, 0.3f, 0.2f};
const engine::Color kDoorWood{0.55f, 0.38f, 0.22f};
// The corridor's locker paints (SchoolSceneBuilderDressing's kLockerColors).
const engine::Color kLockerPaints[] = {{0.25f, 0.45f, 0.7f}, {0.72f, 0.3f, 0.28f}, {0.85f, 0.66f, 0.3f}};

}  // namespace

// The real day as far as a class at work: splash, loading, menu, teacher selection and the walk to school,
// then the corridor and the day's classroom, played by the autoplay player in one run. Three pictures: the
// corridor once the walk to the door begins, the classroom just inside the opened door, and the class before
// the teacher once the task has begun. Seed 1, offline, sends the teacher to a classroom down the corridor: the
// door of a room by the entrance is reached while the fade into the school still covers the screen, and such
// a day has no corridor picture.
TEST_F(WindowTest, TheRealDayReachesTheCorridorAndAFullClassroom) {
    const std::vector<Picture> shots =
        Play("day", {"corridor", "classroom", "task+1"}, {"--size", "800x450", "--quality", "Low"});
    ASSERT_EQ(shots.size(), 3u);
    for (const Picture& p : shots) ASSERT_TRUE(p.ok());
    const SchoolLayout school = School();
    const ClassroomLayout* room = TodaysRoom(school, log());
    ASSERT_NE(room, nullptr) << "no classroom named in the log:\n" << log();

    const Picture& corridor = shots[0];
    EXPECT_EQ(corridor.width(), 800);
    EXPECT_EQ(corridor.height(), 450);
    EXPECT_GT(corridor.DistinctColours(), 100u) << "a blank or broken frame";
    // The corridor's floor below the walk's arrow and marker, its walls on both sides above the lockers, and
    // the lockers below.
    const auto floor = LitShades(school.corridorFloorColor, kFloor);
    const auto walls = LitShades(school.corridorWallColor, kUpright);
    EXPECT_GT(corridor.ShareOf(floor, 20, 0.25, 0.93, 0.75, 1.0), 0.5) << "the corridor floor";
    EXPECT_GT(corridor.ShareOf(walls, 20, 0.02, 0.1, 0.3, 0.3), 0.6) << "the left wall (below the HUD's plates)";
    EXPECT_GT(corridor.ShareOf(walls, 20, 0.86, 0.2, 0.98, 0.4), 0.6) << "the right wall";
    std::vector<Rgb> lockers;
    for (const engine::Color& paint : kLockerPaints) {
        const auto shades = LitShades(paint, kUpright);
        lockers.insert(lockers.end(), shades.begin(), shades.end());
    }
    EXPECT_GT(corridor.ShareOf(lockers, 20, 0.0, 0.4, 0.3, 0.9), 0.4) << "the lockers on the left";
    EXPECT_GT(corridor.ShareOf(lockers, 20, 0.88, 0.45, 1.0, 0.9), 0.4) << "the lockers on the right";
    EXPECT_GT(corridor.ShareOf(LitShades(kDoorWood, kUpright), 20, 0.0, 0.3, 1.0, 0.8), 0.02)
        << "the classroom doors along the corridor";
    const auto board = LitShades(kBoardGreen, kUpright);
    EXPECT_LT(corridor.ShareOf(board, 20, 0.0, 0.0, 1.0, 1.0), 0.02) << "no board out in the corridor";
    ExpectCrosshairAtTheCentre(corridor);

    // Just inside: the board on the wall by the door (to the left on entering a room on the left of the
    // corridor, to the right otherwise), the class at its desks, the crosshair.
    const Picture& inside = shots[1];
    EXPECT_GT(inside.DistinctColours(), 100u) << "a blank or broken frame";
    const double boardLeft = inside.ShareOf(board, 20, 0.0, 0.2, 0.33, 0.8);
    const double boardRight = inside.ShareOf(board, 20, 0.67, 0.2, 1.0, 0.8);
    EXPECT_GT(room->leftSide ? boardLeft : boardRight, 0.3) << "the board of " << room->name;
    EXPECT_GT(inside.ShareOf(LitShades(room->deskColor, kAnyFace), 20, 0.0, 0.55, 1.0, 1.0), 0.08) << "the desks";
    EXPECT_GT(inside.ShareOf(LitShades(room->uniformColor, kAnyFace), 20, 0.0, 0.45, 1.0, 1.0), 0.05)
        << "the class in its uniform";
    ExpectCrosshairAtTheCentre(inside);

    // The task has begun: the whole class faces the teacher, in the room's uniform, behind its desks, with
    // the room's back wall above their heads.
    const Picture& task = shots[2];
    EXPECT_GT(task.DistinctColours(), 100u) << "a blank or broken frame";
    // Shirts in the room's uniform (the figures' trousers and skin tones blend with shadows and the floor, so
    // only the shirts tell one class from another).
    EXPECT_GT(task.ShareOf(LitShades(room->uniformColor, kAnyFace), 20, 0.0, 0.4, 1.0, 1.0), 0.06)
        << "the students' uniform";
    EXPECT_GT(task.ShareOf(LitShades(room->deskColor, kAnyFace), 20, 0.0, 0.55, 1.0, 1.0), 0.15) << "the desks";
    EXPECT_GT(task.ShareOf(LitShades(room->wallColor, kUpright), 20, 0.3, 0.25, 0.7, 0.38), 0.5)
        << "the back wall of " << room->name;
    // The day really was played into the task, not pictured on the way.
    EXPECT_NE(log().find("autoplay: stage task"), std::string::npos);
}

// --- Pressing through the menus and dialogs (classday --ui-script) ---

const std::vector<std::string> kMenuButtons = {"Play",     "Teachers", "Store",      "Settings", "Exit",
                                               "Share",    "Rate",     "More Games", "Privacy",  "Reset",
                                               "Facebook", "YouTube",  "Instagram"};
const Rgb kKitButton{245, 184, 51};  // the kit's button colour, drawn unlit
const Rgb kIconDisc{36, 42, 63};     // the disc behind the store's item pictures (StoreIcons)

// What every report must show: nothing drawn over an element the pointer can reach, and every such element
// inside the window.
void ExpectNothingCovered(const UiReports& reports, int width, int height) {
    for (const auto& [label, report] : reports.byLabel)
        for (const UiElement& e : report.elements) {
            if (!e.reachable()) continue;
            EXPECT_EQ(e.drawnOver, "-") << label << ": " << e.path << " is covered";
            EXPECT_TRUE(e.x >= 0 && e.y >= 0 && e.x + e.w <= width + 0.5 && e.y + e.h <= height + 0.5)
                << label << ": " << e.path << " leaves the window";
        }
}

// The fraction of an element's left strip (clear of its caption) in `colour` in a picture of the window.
double ShareOfStrip(const Picture& p, const UiElement& e, const Rgb& colour) {
    const double x0 = (e.x + 3) / p.width(), x1 = (e.x + 12) / p.width();
    const double y0 = (p.height() - (e.y + e.h) + 4) / p.height(), y1 = (p.height() - e.y - 4) / p.height();
    return p.Share(colour, 40, x0, y0, x1, y1);
}

struct PressCase {
    const char* name;
    int width, height;
    bool portrait;
    bool touch = false;
};

class MenuPressTest : public WindowTest, public ::testing::WithParamInterface<PressCase> {};

// Each button of the menu answers on screen: a panel, a native alert drawn by the window, the store, the
// teacher panel with its model; the back key offers the way out; in play the pause dialog lies over the day.
// No ad or label lies on anything pressable, and the touch controls show on the way to school, not in menus.
TEST_P(MenuPressTest, EveryButtonAnswersAndNothingCoversWhatMustBePressed) {
    const PressCase& c = GetParam();
    std::vector<std::string> extra = {"--size", std::to_string(c.width) + "x" + std::to_string(c.height)};
    if (c.portrait) extra.push_back("--portrait");
    if (c.touch) extra.push_back("--touch");
    const UiReports reports = PressThrough(c.name, extra, R"(wait Play
wait VideoFrame
report menu
shot menu.png
click Settings
wait Discard
report settings
click Discard
click Exit
wait No
report exit
click No
click Reset
wait Button Cancel
report reset
shot reset.png
click Button Cancel
click Share
wait Button Cancel
report share
click Button Copy and Share
wait Button Ok
report shared
click Button Ok
click Rate
wait Button Not Now
report rate
click Button Not Now
click Store
wait Item 0
report store
shot store.png
click Item 0
wait Button Ok
report store-alert
click Button Ok
click Close
click Teachers
wait Back
report teachers
click Next
wait Previous
report next-teacher
click Back
wait Play
key Escape
wait No
report back-key
click No
click Play
wait Pause
report play
click Pause
wait Resume
report pause
click Resume
key Escape
wait Resume
report pause-key
shot pause.png
click Resume
click GoButton
wait Pause
report travel
)");
    ASSERT_EQ(reports.byLabel.size(), 16u) << log();
    const bool touchInMenu = reports.byLabel.at("menu").canvases.find(" OnScreenControls ") != std::string::npos;
    const bool touchOnTheWay = reports.byLabel.at("travel").canvases.find(" OnScreenControls ") != std::string::npos;
    EXPECT_FALSE(touchInMenu) << "touch controls over the menu";
    EXPECT_EQ(touchOnTheWay, c.touch) << reports.byLabel.at("travel").canvases;
    ExpectNothingCovered(reports, c.width, c.height);

    const UiReport& menu = reports.byLabel.at("menu");
    for (const std::string& b : kMenuButtons) EXPECT_TRUE(menu.Reachable(b)) << b << " cannot be pressed";
    const struct {
        const char* report;
        const char* alert;
        std::vector<std::string> answers;  // what must be pressable then
        const char* hidden;                // a menu button out of reach behind it
    } expected[] = {
        {"settings", "-", {"Save", "Discard", "MusicSlider", "SFXSlider"}, "Play"},
        {"exit", "-", {"Yes", "No"}, "Store"},
        {"reset", "Reset Progress", {"Button Reset", "Button Cancel"}, "Reset"},
        {"share", "Share", {"Button Copy and Share", "Button Cancel"}, "Share"},
        {"shared", "Share Successfull", {"Button Ok"}, "Share"},
        {"rate", "Rate this game", {"Button 5 Stars", "Button Not Now"}, "Rate"},
        {"store", "-", {"Item 0", "Item 4", "Close"}, "Store"},
        {"store-alert", "Purchase Failed", {"Button Ok"}, "Item 0"},
        {"teachers", "-", {"Back", "Next"}, "Teachers"},
        {"next-teacher", "-", {"Back", "Previous"}, "Teachers"},
        {"back-key", "-", {"Yes", "No"}, "Exit"},
        // In play the pause dialog lies over the day's own buttons (the selection stage's here).
        {"play", "-", {"Pause", "GoButton"}, "Play"},
        {"pause", "-", {"Resume", "Main Menu"}, "GoButton"},
        {"pause-key", "-", {"Resume", "Main Menu"}, "GoButton"},
    };
    for (const auto& e : expected) {
        const UiReport& r = reports.byLabel.at(e.report);
        EXPECT_EQ(r.alert, e.alert) << e.report;
        for (const std::string& a : e.answers) EXPECT_TRUE(r.Reachable(a)) << e.report << ": no " << a;
        EXPECT_FALSE(r.Reachable(e.hidden)) << e.report << ": " << e.hidden << " still answers behind the dialog";
    }

    // The pictures agree with the rectangles: the buttons are drawn where they are, on top.
    const Picture menuShot((Folder(c.name) / "menu.png").string());
    const Picture resetShot((Folder(c.name) / "reset.png").string());
    ASSERT_TRUE(menuShot.ok() && resetShot.ok());
    for (const char* b : {"Store", "Exit", "Facebook", "Settings"})
        EXPECT_GT(ShareOfStrip(menuShot, *menu.Reachable(b), kKitButton), 0.9) << b << " is not drawn on top";
    EXPECT_GT(ShareOfStrip(resetShot, *reports.byLabel.at("reset").Reachable("Button Cancel"), kKitButton), 0.9);
    EXPECT_LT(ShareOfStrip(resetShot, *menu.Reachable("Store"), kKitButton), 0.1) << "the menu is not dimmed";
    const Picture pauseShot((Folder(c.name) / "pause.png").string());
    ASSERT_TRUE(pauseShot.ok());
    EXPECT_GT(ShareOfStrip(pauseShot, *reports.byLabel.at("pause-key").Reachable("Resume"), kKitButton), 0.9);

    // Each store item shows its picture on the item's card: the chalk box's dark disc, upper left of the box
    // itself (the icon is 76 units wide, 46 below the card's top; the card is 280 wide).
    const Picture storeShot((Folder(c.name) / "store.png").string());
    ASSERT_TRUE(storeShot.ok());
    const UiElement& item = *reports.byLabel.at("store").Reachable("Item 0");
    const double unit = item.w / 280.0;
    const double x = item.x + item.w / 2 - 22 * unit,
                 y = storeShot.height() - (item.y + item.h - 46 * unit + 22 * unit);
    EXPECT_GT(storeShot.Share(kIconDisc, 30, (x - 3) / storeShot.width(), (y - 3) / storeShot.height(),
                              (x + 3) / storeShot.width(), (y + 3) / storeShot.height()),
              0.9)
        << "no picture on the store's first item";
}

INSTANTIATE_TEST_SUITE_P(Orientations, MenuPressTest,
                         ::testing::Values(PressCase{"landscape_touch", 1280, 720, false, true},
                                           PressCase{"portrait", 720, 1280, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class MenuFitTest : public WindowTest, public ::testing::WithParamInterface<PressCase> {};

// The menu keeps every button on screen and clear of the house ads (the video ad is waited for) on other
// screen shapes and sizes.
TEST_P(MenuFitTest, TheMenuFitsAndNothingCoversItsButtons) {
    const PressCase& c = GetParam();
    std::vector<std::string> extra = {"--size", std::to_string(c.width) + "x" + std::to_string(c.height)};
    if (c.portrait) extra.push_back("--portrait");
    const UiReports reports = PressThrough(c.name, extra, "wait Play\nwait VideoFrame\nreport menu\n");
    ASSERT_EQ(reports.byLabel.count("menu"), 1u) << log();
    ExpectNothingCovered(reports, c.width, c.height);
    for (const std::string& b : kMenuButtons)
        EXPECT_TRUE(reports.byLabel.at("menu").Reachable(b)) << b << " cannot be pressed";
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuFitTest,
                         ::testing::Values(PressCase{"small", 800, 450, false},
                                           PressCase{"four_three", 1024, 768, false},
                                           PressCase{"wide", 2560, 1080, false}, PressCase{"large", 2560, 1440, false},
                                           PressCase{"tall_portrait", 1080, 1920, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessTest, RunsWithoutADisplayOrSdl) {
    const auto dir = fs::temp_directory_path() / ("classday-headless-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string logPath = (dir / "run.log").string();
    std::vector<std::string> env = BaseEnvironment();  // without DISPLAY
    // A video driver that does not exist: any attempt to open SDL's video would fail loudly.
    env.push_back("SDL_VIDEODRIVER=none-at-all");
    const pid_t pid = Spawn({CLASSDAY_BINARY, "--headless", "--frames", "30", "--scene", "WindowDemo", "--data-dir",
                             (dir / "data").string(), "--verbose"},
                            env, logPath);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitFor(pid, 60), std::optional<int>(0)) << ReadFile(logPath);
    const std::string log = ReadFile(logPath);
    EXPECT_EQ(log.find("WindowHost"), std::string::npos) << log;
    EXPECT_EQ(log.find("SdlAudioBackend"), std::string::npos) << log;
    fs::remove_all(dir);
}

namespace {

// The lines that say where the game and the player were: scenes and the player's stages, in order.
std::vector<std::string> StageLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find("] scene ") != std::string::npos || line.find("] autoplay: stage ") != std::string::npos ||
            line.find("] autoplay: day ") != std::string::npos)
            lines.push_back(line);
    return lines;
}

}  // namespace

// A session played in a window on real time (here by the autoplay player, as a player would, through the
// window's input) and recorded is replayed headless to the same scenes and stages, frame for frame.
TEST_F(WindowTest, ARecordedWindowSessionReplaysHeadless) {
    const std::string recording = (x_.dir() / "session.rec").string();
    const std::vector<Picture> shots =
        Play("session", {"travel"}, {"--size", "320x180", "--quality", "0", "--record", recording});
    ASSERT_EQ(shots.size(), 1u);
    const std::vector<std::string> played = StageLines(log());
    ASSERT_FALSE(played.empty()) << log();

    const std::string replayLog = (x_.dir() / "replay.log").string();
    const pid_t pid =
        Spawn({CLASSDAY_BINARY, "--replay", recording, "--verbose", "--data-dir", (x_.dir() / "replay-data").string()},
              BaseEnvironment(), replayLog);
    ASSERT_GT(pid, 0);
    // The recording ends with the picture, inside the day: the replayed player reports the day unfinished.
    ASSERT_EQ(WaitFor(pid, 120), std::optional<int>(1)) << ReadFile(replayLog);
    const std::string replayed = ReadFile(replayLog);
    EXPECT_NE(replayed.find("replaying "), std::string::npos) << replayed;
    EXPECT_EQ(StageLines(replayed), played);
    EXPECT_EQ(replayed.find("it no longer follows the recording"), std::string::npos) << replayed;
}
