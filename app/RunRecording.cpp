/*
 * Turns a recorded run into one JSON object and back. Writing leaves out the parts of an input
 * sample that are empty or zero, and reading starts from a default sample and fills in only what
 * is present, so both sides must agree on the defaults. Read checks the format name, the format
 * version and the game version before it takes the rest. Errors in the members after the format
 * name travel as exceptions and end as one line in the caller's error string.
 */
#include "app/RunRecording.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/storage/AtomicFile.h"

namespace {

using nlohmann::json;

// A sample holds mostly nothing; only what is down, moved or non-zero is written.
json FrameToJson(const engine::InputFrame& f) {
    // Starts as an empty object because a default json value is null, which FrameFromJson refuses;
    // a frame without input is thus written as {}.
    json j = json::object();
    if (!f.axes.empty()) j["axes"] = f.axes;
    if (!f.buttons.empty()) j["buttons"] = f.buttons;
    // Keys and mouse buttons are stored as the indices of the entries that are down: with only 3
    // and 7 down the list is [3,7].
    json keys = json::array();
    for (size_t k = 0; k < f.keys.size(); ++k)
        if (f.keys[k]) keys.push_back(k);
    if (!keys.empty()) j["keys"] = std::move(keys);
    if (f.pointer.x != 0.0f || f.pointer.y != 0.0f) j["pointer"] = {f.pointer.x, f.pointer.y};
    json mouse = json::array();
    for (size_t b = 0; b < f.mouseButtons.size(); ++b)
        if (f.mouseButtons[b]) mouse.push_back(b);
    if (!mouse.empty()) j["mouse"] = std::move(mouse);
    if (f.scroll != 0.0f) j["scroll"] = f.scroll;
    if (!f.touches.empty()) {
        json touches = json::array();
        // A touch is an array without names, so the order of finger id, x, y and phase must stay
        // the same as the positions FrameFromJson reads.
        for (const engine::TouchPoint& t : f.touches)
            touches.push_back({t.fingerId, t.position.x, t.position.y, static_cast<int>(t.phase)});
        j["touches"] = std::move(touches);
    }
    if (f.touchUsed) j["touchUsed"] = true;
    return j;
}

// Throws json exceptions (type errors, missing members) and std::out_of_range, which Read turns into its
// error line.
engine::InputFrame FrameFromJson(const json& j) {
    engine::InputFrame f;
    if (!j.is_object()) throw std::out_of_range("a frame is not an object");
    if (j.contains("axes"))
        for (const auto& [name, value] : j.at("axes").items()) f.axes[name] = value.get<float>();
    if (j.contains("buttons"))
        for (const json& name : j.at("buttons")) f.buttons.insert(name.get<std::string>());
    // at() checks the index, so a key number beyond the table throws instead of writing outside
    // it; the mouse buttons below rely on the same check.
    if (j.contains("keys"))
        for (const json& key : j.at("keys")) f.keys.at(key.get<size_t>()) = true;
    if (j.contains("pointer")) f.pointer = {j.at("pointer").at(0).get<float>(), j.at("pointer").at(1).get<float>()};
    if (j.contains("mouse"))
        for (const json& b : j.at("mouse")) f.mouseButtons.at(b.get<size_t>()) = true;
    if (j.contains("scroll")) f.scroll = j.at("scroll").get<float>();
    if (j.contains("touches")) {
        for (const json& t : j.at("touches")) {
            engine::TouchPoint p;
            p.fingerId = t.at(0).get<int>();
            p.position = {t.at(1).get<float>(), t.at(2).get<float>()};
            // The range is checked before the cast, since a cast would let a number through that
            // names no phase. Ended has to stay the last enumerator for this test to hold.
            const int phase = t.at(3).get<int>();
            if (phase < 0 || phase > static_cast<int>(engine::TouchPoint::Phase::Ended))
                throw std::out_of_range("a touch has no such phase");
            p.phase = static_cast<engine::TouchPoint::Phase>(phase);
            f.touches.push_back(p);
        }
    }
    if (j.contains("touchUsed")) f.touchUsed = j.at("touchUsed").get<bool>();
    return f;
}

}  // namespace

bool RunRecording::Write(const std::string& path, std::string& error) const {
    json j;
    j["format"] = kFormat;
    j["formatVersion"] = kFormatVersion;
    j["gameVersion"] = gameVersion;
    j["seed"] = seed;
    j["window"] = window;
    j["lockstep"] = lockstep;
    j["settings"] = settings;
    j["scene"] = scene;
    j["quality"] = quality;
    // The key is written only for an autoplay run, and Read takes its absence to mean that there
    // was none. The player's seed is left out because Read restores it from the run's seed.
    if (autoplay) {
        j["autoplay"] = {{"days", autoplay->days},
                         {"skill", autoplay->skill},
                         {"watchdogSeconds", autoplay->watchdogSeconds},
                         {"stopAtMenu", autoplay->stopAtMenu}};
    }
    j["clock"] = clockReadings;
    json list = json::array();
    for (const engine::InputFrame& f : frames) list.push_back(FrameToJson(f));
    j["frames"] = std::move(list);
    json changes = json::array();
    for (const ScreenChange& s : screens) changes.push_back({s.frame, s.width, s.height});
    j["orientation"] = orientation;
    j["screens"] = std::move(changes);
    j["autoplaySteps"] = autoplaySteps;
    j["landings"] = {{"web", webLandings}, {"video", videoLandings}};
    if (engine::AtomicFile::Write(path, j.dump() + "\n")) return true;
    error = "cannot write " + path;
    return false;
}

std::optional<RunRecording> RunRecording::Read(const std::string& path, const std::string& expectedGameVersion,
                                               std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns the parser's exceptions off, so broken text comes back as a
    // discarded value that the next test can catch.
    const json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path + " is not a recording (not a JSON object; damaged or cut short?)";
        return std::nullopt;
    }
    if (j.value("format", std::string()) != kFormat) {
        error = path + " is not a recording (no \"format\": \"" + kFormat + "\")";
        return std::nullopt;
    }
    RunRecording r;
    // One handler covers wrong types, missing members and indices out of range, whether they are
    // thrown here or in FrameFromJson. The two version checks return from inside the block with
    // messages of their own.
    try {
        const int version = j.at("formatVersion").get<int>();
        // Tested for equality, so an older format is refused just as a newer one is.
        if (version != kFormatVersion) {
            error = path + " is a recording of format " + std::to_string(version) + "; this game reads format " +
                    std::to_string(kFormatVersion);
            return std::nullopt;
        }
        r.gameVersion = j.at("gameVersion").get<std::string>();
        if (r.gameVersion != expectedGameVersion) {
            error = path + " was recorded by game version " + r.gameVersion + "; this is version " +
                    expectedGameVersion + ", which would not play it the same way";
            return std::nullopt;
        }
        r.seed = j.at("seed").get<uint64_t>();
        r.window = j.at("window").get<bool>();
        r.lockstep = j.at("lockstep").get<bool>();
        r.settings = j.at("settings").get<std::vector<std::string>>();
        r.scene = j.at("scene").get<std::string>();
        r.quality = j.at("quality").get<std::string>();
        if (j.contains("autoplay")) {
            const json& a = j.at("autoplay");
            AutoplayOptions o;
            o.days = a.at("days").get<int>();
            o.skill = a.at("skill").get<float>();
            o.watchdogSeconds = a.at("watchdogSeconds").get<float>();
            o.stopAtMenu = a.at("stopAtMenu").get<bool>();
            // The player draws its judgements from this seed, so without the copy a replay would
            // judge differently from the recorded run.
            o.seed = r.seed;
            r.autoplay = o;
        }
        r.clockReadings = j.at("clock").get<std::vector<double>>();
        for (const json& f : j.at("frames")) r.frames.push_back(FrameFromJson(f));
        r.orientation = j.at("orientation").get<int>();
        for (const json& s : j.at("screens"))
            r.screens.push_back({s.at(0).get<int64_t>(), s.at(1).get<int>(), s.at(2).get<int>()});
        r.autoplaySteps = j.at("autoplaySteps").get<int64_t>();
        r.webLandings = j.at("landings").at("web").get<std::vector<int64_t>>();
        r.videoLandings = j.at("landings").at("video").get<std::vector<int64_t>>();
    } catch (const std::exception& e) {
        error = path + " is a damaged recording: " + e.what();
        return std::nullopt;
    }
    // A file can pass all the checks above and still hold empty lists; a recording needs at least
    // one frame and one clock reading.
    if (r.frames.empty() || r.clockReadings.empty()) {
        error = path + " is a damaged recording: it holds no frames";
        return std::nullopt;
    }
    return r;
}
