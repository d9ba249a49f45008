#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"Classday — a school day as a teacher. Runs in a window unless --headless is given."};
    cli.add_flag("--headless", o.headless, "Run without a window or audio device, with a fixed frame step");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", o.dtSeconds, "Frame step in seconds for headless runs")->check(CLI::Range(0.0001, 1.0));
    auto* seed = cli.add_option("--seed", o.seed, "Seed of the shared random generator (a whole run repeats)");
    cli.add_option("--data-dir", o.dataDir, "Persistent data folder (else $CLASSDAY_DATA_DIR, else XDG)");
    cli.add_option("--log-file", o.logFile, "Also write the log to this file");
    cli.add_option("--scene", o.scene, "Open this scene first");
    cli.add_option("--set", o.settings, "Override a setting: --set key=value (repeatable)")
        ->each([](const std::string& v) {
            if (v.find('=') == std::string::npos || v.front() == '=')
                throw CLI::ValidationError("--set", "expected key=value, got '" + v + "'");
        });
    cli.add_flag("--quiet", o.quiet, "Log warnings and errors only");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    o.seedGiven = seed->count() > 0;
    return std::nullopt;
}
