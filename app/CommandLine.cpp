/*
 * Turns the process arguments into AppOptions with CLI11. Plain flags and options are bound
 * straight to fields, while sizes, clicks and stage pictures go through callbacks that parse the
 * text and raise a validation error on a bad form. A field whose option is absent keeps the value
 * the caller passed in, so the defaults live in the struct. All options are declared before the
 * one parse, and only after it can the code tell whether a seed was given. An empty result means
 * go on; a value is the exit code to stop with.
 */
#include "app/CommandLine.h"

#include <classday_build_info.h>

#include <CLI/CLI.hpp>

#include <cstdio>

namespace {

// "1280x720" into width and height, both 16..16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The last %c is there to catch leftovers: "1280x720" converts exactly three items,
    // "1280x720p" converts four and "1280x" only two, so both of those are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    // Written only once both numbers have passed, so a refused text leaves the caller's size as it
    // was.
    width = w;
    height = h;
    return true;
}

// "X,Y@SECONDS" into a scripted click.
bool ParseClick(const std::string& text, AppOptions::Click& click) {
    float x = 0, y = 0, t = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%f,%f@%f%c", &x, &y, &t, &extra) != 3) return false;
    // Zero is allowed for all three. There is no upper limit here, because the window does not
    // exist yet and its real size is unknown.
    if (x < 0 || y < 0 || t < 0) return false;
    click = {x, y, t};
    return true;
}

}  // namespace

// The callbacks below hold `o` by reference and run inside the parse. What they throw is a
// ValidationError, a kind of ParseError, so it ends in the same catch as the library's own errors.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"Classday — a school day as a teacher. Runs in a window unless --headless is given."};
    // The version text is joined by the compiler from adjacent literals, so both build macros must
    // expand to string literals.
    cli.set_version_flag("--version", "classday " CLASSDAY_VERSION " (commit " CLASSDAY_BUILD_COMMIT ")",
                         "Print the version and the build's commit");
    cli.add_flag("--headless", o.headless, "Run without a window or audio device, with a fixed frame step");
    cli.add_flag("--realtime-workers", o.realtimeWorkers,
                 "Headless: let web transfers and video preparation run on real time beside the frames instead "
                 "of joining them on a fixed frame (a seed then no longer repeats exactly)");
    // The check refuses -1, so running without a limit is had only by leaving the option out.
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", o.dtSeconds, "Frame step in seconds for headless runs")->check(CLI::Range(0.0001, 1.0));
    // The option's handle is kept because 0 is a valid seed and also the field's default; only the
    // option's count can tell the two cases apart.
    auto* seed = cli.add_option("--seed", o.seed, "Seed of the shared random generator (a whole run repeats)");
    cli.add_option("--data-dir", o.dataDir, "Persistent data folder (else $CLASSDAY_DATA_DIR, else XDG)");
    cli.add_option("--log-file", o.logFile, "Write the whole log to this file (the console shows errors only)");
    cli.add_option("--scene", o.scene, "Open this scene first");
    cli.add_option("--set", o.settings, "Override a setting: --set key=value (repeatable)")
        ->each([](const std::string& v) {
            // A key is required but a value is not: "a=" passes and "=5" is refused. An empty text
            // has no '=' and fails the first test, so front() is not reached on it.
            if (v.find('=') == std::string::npos || v.front() == '=')
                throw CLI::ValidationError("--set", "expected key=value, got '" + v + "'");
        });
    cli.add_flag("--quiet", o.quiet, "Log warnings and errors only");
    cli.add_flag("--verbose", o.verbose, "Print every log line on the console, not only errors");
    auto* record = cli.add_option("--record", o.recordPath,
                                  "Write what this run needs to repeat itself (seed, settings, clock, input) to FILE");
    // Giving this together with --record is a parse error, and so is a path with no file behind
    // it; both stop the run before a recording is read.
    cli.add_option("--replay", o.replayPath,
                   "Play a --record file back headless with its seed, settings and input; --data-dir, --log-file and "
                   "--report still say where things go")
        ->check(CLI::ExistingFile)
        ->excludes(record);
    cli.add_flag("--validate-data", o.validateData,
                 "Check the quiz and homework data sets, report and exit (1: broken)");

    // A callback rather than a bound field, because one text fills two fields.
    cli.add_option_function<std::string>(
           "--size",
           [&o](const std::string& v) {
               if (!ParseSize(v, o.windowWidth, o.windowHeight))
                   throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT (16..16384), got '" + v + "'");
           },
           "Window size in pixels, e.g. 1280x720")
        ->type_name("WxH");
    cli.add_flag("--portrait", o.portrait, "Open a portrait (tall) window; the portrait layouts are used");
    cli.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
    cli.add_flag("--touch", o.touchControls, "Show the on-screen touch controls from the start");
    cli.add_option("--quality", o.quality, "Graphics quality level, by index (0 = Very Low) or name");
    cli.add_flag("--no-audio", o.noAudio, "Do not open a sound device");
    cli.add_flag("--no-frame-cap", o.noFrameCap, "Do not wait for the target frame rate (for measuring)");
    cli.add_flag("--frame-stats", o.frameStats, "Print frames per second and CPU time per frame");
    cli.add_option("--screenshot", o.screenshot, "Save the window to this PNG file after --after seconds, then quit");
    cli.add_option("--after", o.screenshotAfterSeconds, "Seconds before the --screenshot is taken (default 2)")
        ->check(CLI::Range(0.0, 3600.0));
    cli.add_option_function<std::vector<std::pair<std::string, std::string>>>(
           "--screenshot-at",
           [&o](const std::vector<std::pair<std::string, std::string>>& values) {
               // Each use takes two words, a stage and a file, and the requests are kept in the
               // order they were given.
               for (const auto& [stage, file] : values) {
                   std::optional<StageShots::Request> r = StageShots::Parse(stage, file);
                   if (!r)
                       throw CLI::ValidationError("--screenshot-at",
                                                  "expected STAGE[+SECONDS] FILE, got '" + stage + "' '" + file + "'");
                   o.stageShots.push_back(*r);
               }
           },
           "Save the window to FILE once the run is at STAGE (a scene's name, or with --autoplay the player's "
           "stage: menu, selection, travel, corridor, door, doorway, entering, classroom, task, win; never while "
           "a fade covers the screen), after it has held SECONDS; quit after the last one (repeatable)")
        ->type_name("STAGE[+SECONDS] FILE");
    cli.add_option_function<std::vector<std::string>>(
           "--click",
           [&o](const std::vector<std::string>& values) {
               for (const std::string& v : values) {
                   AppOptions::Click c;
                   if (!ParseClick(v, c))
                       throw CLI::ValidationError("--click", "expected X,Y@SECONDS, got '" + v + "'");
                   o.clicks.push_back(c);
               }
           },
           "Click the window at X,Y (pixels from the top-left) after SECONDS, through the scripted input "
           "(repeatable; for tests and demonstrations)")
        ->type_name("X,Y@SECONDS");
    cli.add_option("--ui-script", o.uiScript,
                   "Press through the interface by the steps in FILE (wait/click NAME, key KEY, report LABEL, shot "
                   "FILE), then quit (for tests)")
        ->type_name("FILE");
    cli.add_option("--ui-report", o.uiReport, "Where --ui-script writes what the interface shows")->type_name("FILE");
    cli.add_flag("--autoplay", o.autoplay, "Play by itself through the scripted input (with --headless)");
    cli.add_option("--days", o.autoplayOptions.days, "Autoplay: school days to play (default 3)")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--report", o.autoplayOptions.reportPath, "Autoplay: write the JSON report of the days to FILE");
    cli.add_option("--skill", o.autoplayOptions.skill, "Autoplay: chance of judging right, 0..1 (default 1)")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_option("--watchdog", o.autoplayOptions.watchdogSeconds,
                   "Autoplay: fail after this many game seconds without progress (default 120)")
        ->check(CLI::Range(1.0, 1.0e6));
    cli.add_flag("--until-menu", o.autoplayOptions.stopAtMenu,
                 "Autoplay: stop as soon as the main menu can be clicked (the start-up figure of --bench)");
    cli.add_flag("--bench", o.bench,
                 "Measure the whole game (start to menu, autoplay speed, memory over days), print a table, exit");
    cli.add_option("--bench-days", o.benchDays, "--bench: days of the autoplay run (default 10)")
        ->check(CLI::Range(2, 1000));
    cli.add_option("--bench-soak-days", o.benchSoakDays,
                   "--bench: days of the memory soak run in one process, 0 for none (default 1000)")
        ->check(CLI::Range(0, 100000));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help, version or error text and gives the matching code: zero for help and
        // version, nonzero for bad input. A returned 0 therefore still means stop, which is why
        // the result is an optional and not a plain int.
        return cli.exit(e);
    }
    // Has to follow the parse, since the count is zero until then.
    o.seedGiven = seed->count() > 0;
    return std::nullopt;
}
