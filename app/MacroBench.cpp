/*
 * Measures the game from the outside by starting programs and timing them: this same executable
 * with autoplay options, and two micro benchmark programs when they sit in the build tree. The
 * children run strictly one after another, since RunChild returns only once its child has ended.
 * Their figures come back by three routes: captured standard output, a JSON report written into a
 * scratch folder, and the resource usage the kernel hands over at the wait. MacroBench::Run turns
 * these into table rows, goes on to the next measurement when one fails, deletes the scratch
 * folder and prints the table last.
 */
#include "app/MacroBench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "app/autoplay/ProcessUsage.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the children this
// process's environment, so a window run sees the same DISPLAY that Run tested.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    // Stays -1 when the pipe or the spawn fails, so a caller that tests for a nonzero exit code
    // catches a child that never started as well as one that failed.
    int exitCode = -1;
    std::string out;
    double startedAt = 0;  // ProcessUsage::MonotonicSeconds() just before the spawn
    double wallSeconds = 0;
    int64_t peakResidentKB = 0;  // the child's own peak, from the kernel
};

// Runs `args` (args[0] is the program) with its standard output captured and its errors discarded.
ChildRun RunChild(const std::vector<std::string>& args) {
    // Blocks until the child has closed its output and exited. The program must be given as a
    // path, because posix_spawn, unlike posix_spawnp, does not search PATH.
    ChildRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    // These actions run in the child, in the order added, before the program starts: the pipe's
    // write end becomes standard output, the read end is closed, and standard error goes to
    // /dev/null.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The pointers refer to the strings in `args`, which must outlive the spawn. The cast only
    // satisfies the char* signature, as the strings are not modified, and the null entry marks the
    // end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Read right before the spawn so that process creation and program loading count towards the
    // start time.
    run.startedAt = ProcessUsage::MonotonicSeconds();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent's copy of the write end is closed by now whether or not the spawn worked. While
    // it stayed open, the read loop below would never see end of file.
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return run;
    }
    // The pipe is drained before the wait. The other way round, a child that prints more than the
    // pipe can hold would block on its write while this process waited for it to exit.
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            // A signal can interrupt the read before any data arrives, which is no reason to lose
            // the rest of the output.
            if (errno == EINTR) continue;
            break;
        }
        run.out.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    // wait4 is used rather than waitpid because it also fills in the usage of this one child.
    // getrusage(RUSAGE_CHILDREN) would give the largest peak among all children waited for so far.
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.wallSeconds = ProcessUsage::MonotonicSeconds() - run.startedAt;
    // A child ended by a signal is reported the way a shell does it, as 128 plus the signal
    // number: signal 9 gives 137. The result is never 0, so it counts as a failure.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024 where it is shown in MB.
    run.peakResidentKB = usage.ru_maxrss;
    return run;
}

// Takes a copy so that sorting leaves the caller's order alone. An even count averages the two
// middle values: 10, 20, 30, 40 gives 0.5 * (20 + 30) = 25. An empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : 0.5 * (v[mid - 1] + v[mid]);
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct MenuFigure {
    // False by default, so an empty `{}` result means that the measurement failed. The fields are
    // filled by position, so their order must match the braces in ParseMenuLine and StartToMenu.
    bool ok = false;
    double ms = 0;           // spawn to an interactive menu
    double gameSeconds = 0;  // the game clock at that moment (the designed waits it stands for)
    double firstMs = 0;      // the first start, on a fresh data folder (nothing cached yet)
};

// The child's "main menu ready at monotonic X s, game clock Y s" line.
std::optional<MenuFigure> ParseMenuLine(const ChildRun& run) {
    // Searches for the line anywhere in the output, so other text may come before it. Its wording
    // must stay in step with what the game prints, since both the search and the sscanf format
    // depend on it.
    const size_t at = run.out.find("main menu ready at monotonic ");
    if (run.exitCode != 0 || at == std::string::npos) return std::nullopt;
    double when = 0, game = 0;
    if (std::sscanf(run.out.c_str() + at, "main menu ready at monotonic %lf s, game clock %lf s", &when, &game) != 2)
        return std::nullopt;
    // The child's reading and startedAt must come from the same system-wide clock for the
    // difference to mean anything. A spawn at 100.00 s and a menu at 100.85 s give 850 ms.
    return MenuFigure{true, (when - run.startedAt) * 1000.0, game};
}

// Start to menu: the first start on a fresh data folder, then the median of `tries` starts on the same folder
// (as a player's every later start finds it: the navigation mesh cached, the save and settings there).
MenuFigure StartToMenu(const std::string& exe, const fs::path& scratch, bool headless, uint64_t seed, int tries) {
    std::vector<double> ms, game;
    double first = 0;
    // The headless and window runs get separate folders, so that the first window start also finds
    // nothing cached by the headless ones.
    const fs::path data = scratch / (headless ? "menu-headless" : "menu-window");
    // The bound is inclusive because run 0 is the extra first start: with `tries` at 5, six
    // children run and five of them enter the median.
    for (int i = 0; i <= tries; ++i) {
        std::vector<std::string> args = {exe,      "--autoplay",         "--until-menu", "--quiet",
                                         "--seed", std::to_string(seed), "--data-dir",   data.string()};
        if (headless)
            args.push_back("--headless");
        else
            args.insert(args.end(), {"--no-audio", "--size", "1280x720"});
        const std::optional<MenuFigure> f = ParseMenuLine(RunChild(args));
        // One failed start discards the whole figure, so a median never rests on fewer starts than
        // its note claims.
        if (!f) return {};
        if (i == 0) {
            first = f->ms;
            continue;
        }
        ms.push_back(f->ms);
        game.push_back(f->gameSeconds);
    }
    return {true, Median(ms), Median(game), first};
}

// Gives an empty string when the file cannot be opened. The JSON parser rejects that, so a missing
// report ends up in the same failure branch as a broken one.
std::string ReadFile(const fs::path& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

struct Row {
    std::string figure, value, note;
};

void PrintTable(const std::vector<Row>& rows) {
    // The starting widths are the lengths of the headings "figure" and "value", so the columns
    // never get narrower than their titles. Names are aligned left and values right; the notes
    // come last and need no width.
    size_t w0 = 6, w1 = 5;
    for (const Row& r : rows) {
        w0 = std::max(w0, r.figure.size());
        w1 = std::max(w1, r.value.size());
    }
    auto line = [&](const std::string& a, const std::string& b, const std::string& c) {
        std::printf("%-*s  %*s  %s\n", static_cast<int>(w0), a.c_str(), static_cast<int>(w1), b.c_str(), c.c_str());
    };
    line("figure", "value", "how");
    line(std::string(w0, '-'), std::string(w1, '-'), "---");
    for (const Row& r : rows) line(r.figure, r.value, r.note);
    std::fflush(stdout);
}

}  // namespace

// Returns 2 when the setup fails before anything is measured, and 1 when the headless start, the
// autoplay days or the soak fails. Failures of the window figure and the micro benchmarks show
// only in the table.
int MacroBench::Run() {
    std::error_code ec;
    const std::string exe = fs::read_symlink("/proc/self/exe", ec).string();
    if (exe.empty()) {
        std::fprintf(stderr, "--bench: cannot find this executable\n");
        return 2;
    }
    // mkdtemp replaces the six X characters in place, so the string must be writable and `scratch`
    // may be taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "classday-macrobench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "--bench: cannot make a scratch folder\n");
        return 2;
    }
    const fs::path scratch = pattern;
    const uint64_t seed = options_.seedGiven ? options_.seed : 3;
    // At least two days are needed, because the memory figures below take day 2 as their baseline.
    const int days = std::max(2, options_.benchDays);
    std::vector<Row> rows;
    int code = 0;
    std::printf("classday --bench: seed %llu, %d days, one process per figure (this may take a while)\n",
                static_cast<unsigned long long>(seed), days);
    // Shows the banner before the long wait even when standard output goes to a file or a pipe and
    // is fully buffered.
    std::fflush(stdout);

    // Start to menu, headless.
    const MenuFigure headless = StartToMenu(exe, scratch, true, seed, 5);
    if (headless.ok) {
        rows.push_back({"start to menu, headless (ms)", Fixed(headless.ms, 1),
                        "median of 5 later starts (first start, nothing cached: " + Fixed(headless.firstMs, 1) +
                            " ms); spawn to the play button answering; the designed waits are " +
                            Fixed(headless.gameSeconds, 2) + " game s on the virtual clock"});
    } else {
        rows.push_back({"start to menu, headless (ms)", "failed", "the child did not reach the main menu"});
        code = 1;
    }

    // Start to menu in a window, only where there is a display (measured, not a target of the headless runs).
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        const MenuFigure window = StartToMenu(exe, scratch, false, seed, 3);
        if (window.ok)
            rows.push_back({"start to menu, window (ms)", Fixed(window.ms, 1),
                            "median of 3 later starts (first: " + Fixed(window.firstMs, 0) + " ms); of it " +
                                Fixed(window.gameSeconds * 1000.0, 0) +
                                " ms are the designed waits on the real clock; beyond them: " +
                                Fixed(window.ms - window.gameSeconds * 1000.0, 1) + " ms"});
        else
            rows.push_back({"start to menu, window (ms)", "failed", "no window, or the menu was not reached"});
    } else {
        rows.push_back({"start to menu, window (ms)", "n/a", "no DISPLAY (run under xvfb-run to measure it)"});
    }

    // Days of autoplay: speed and memory.
    const fs::path data = scratch / "days";
    const fs::path reportPath = data / "report.json";
    const ChildRun run = RunChild({exe, "--headless", "--autoplay", "--quiet", "--days", std::to_string(days), "--seed",
                                   std::to_string(seed), "--data-dir", data.string(), "--report", reportPath.string()});
    // With the last argument false the parser does not throw on bad input but returns a discarded
    // value, which is_object() then rejects.
    const nlohmann::json report = nlohmann::json::parse(ReadFile(reportPath), nullptr, false);
    if (run.exitCode != 0 || !report.is_object() || !report.contains("days")) {
        rows.push_back({"autoplay days", "failed", "exit " + std::to_string(run.exitCode) + ", no usable report"});
        code = 1;
    } else {
        const auto& totals = report["totals"];
        std::vector<double> speeds;
        std::string perDay;
        int64_t day2 = 0, last = 0, lowest = 0, highest = 0;
        for (size_t i = 0; i < report["days"].size(); ++i) {
            const auto& d = report["days"][i];
            speeds.push_back(d.value("speed", 0.0));
            const int64_t rss = d.value("residentKB", int64_t{0});
            if (!perDay.empty()) perDay += " ";
            perDay += std::to_string(rss / 1024);
            // Index 1 is day 2. Day 1 is left out of the spread, so memory still growing during
            // the first day does not count. For 210, 230, 228 and 236 MB the baseline is 230, the
            // last is 236 and the spread is 236 - 228 = 8.
            if (i == 1) day2 = lowest = highest = rss;
            if (i >= 1) {
                lowest = std::min(lowest, rss);
                highest = std::max(highest, rss);
            }
            last = rss;
        }
        // Covers the whole process and not just the days played: 3000 game seconds in 12 wall
        // seconds give 250. A missing or zero wall time gives 0 instead of a division by zero.
        const double runSpeed = totals.value("runWallSeconds", 0.0) > 0
                                    ? totals.value("runGameSeconds", 0.0) / totals.value("runWallSeconds", 0.0)
                                    : 0.0;
        rows.push_back({"autoplay day speed (x real time)", Fixed(totals.value("speed", 0.0), 0),
                        "game s / wall s over " + std::to_string(speeds.size()) + " days (" +
                            Fixed(totals.value("gameSeconds", 0.0), 1) +
                            " game s), day start to win dialog; slowest day " +
                            Fixed(speeds.empty() ? 0 : *std::min_element(speeds.begin(), speeds.end()), 0) + "x"});
        rows.push_back(
            {"whole run speed (x real time)", Fixed(runSpeed, 0),
             "the same with splash, loading, menus and scene loads: " + Fixed(totals.value("runGameSeconds", 0.0), 1) +
                 " game s in " + Fixed(totals.value("runWallSeconds", 0.0), 2) + " wall s"});
        rows.push_back({"peak resident memory (MB)", Fixed(static_cast<double>(run.peakResidentKB) / 1024.0, 1),
                        "the " + std::to_string(days) + "-day run's peak, from the kernel"});
        rows.push_back(
            {"resident memory day 2 -> last (MB)",
             Fixed(static_cast<double>(day2) / 1024.0, 1) + " -> " + Fixed(static_cast<double>(last) / 1024.0, 1),
             "spread from day 2 on: " + Fixed(static_cast<double>(highest - lowest) / 1024.0, 1) +
                 " MB; per day (MB): " + perDay});
    }

    // Memory soak: one process playing many days; resident memory at days 10, 100 and 1000.
    if (options_.benchSoakDays > 0) {
        const fs::path soak = scratch / "soak";
        const fs::path soakReport = soak / "report.json";
        const ChildRun s =
            RunChild({exe, "--headless", "--autoplay", "--quiet", "--days", std::to_string(options_.benchSoakDays),
                      "--seed", std::to_string(seed), "--data-dir", soak.string(), "--report", soakReport.string()});
        const nlohmann::json r = nlohmann::json::parse(ReadFile(soakReport), nullptr, false);
        if (s.exitCode != 0 || !r.is_object() || !r.contains("days") || r["days"].empty()) {
            rows.push_back({"soak resident memory (MB)", "failed", "exit " + std::to_string(s.exitCode)});
            code = 1;
        } else {
            const auto& d = r["days"];
            std::string at;
            for (size_t day : {size_t{10}, size_t{100}, size_t{1000}}) {
                // The marks rise, so the first one beyond the run ends the list. A soak of 250
                // days shows days 10 and 100, and its last day is reported as the row's value.
                if (day > d.size()) break;
                if (!at.empty()) at += " ";
                at += "day " + std::to_string(day) + ": " +
                      Fixed(static_cast<double>(d[day - 1].value("residentKB", int64_t{0})) / 1024.0, 1);
            }
            const double last = static_cast<double>(d.back().value("residentKB", int64_t{0})) / 1024.0;
            rows.push_back({"soak resident memory (MB)", Fixed(last, 1),
                            "after " + std::to_string(d.size()) + " days in one process; " + at + "; peak " +
                                Fixed(static_cast<double>(s.peakResidentKB) / 1024.0, 1) + " MB"});
        }
    }

    // Goes up two levels from the executable, so a program at build/app/game looks for its
    // benchmarks under build/bench.
    const fs::path benchDir = fs::path(exe).parent_path().parent_path() / "bench";
    // The cross-promotion catalogue at three sizes, from the kit's micro benchmark.
    const fs::path benchKit = benchDir / "kit" / "bench_kit";
    if (fs::exists(benchKit, ec)) {
        const ChildRun b = RunChild({benchKit.string(), "--benchmark_format=json",
                                     "--benchmark_filter=BM_CrossPromoCatalogue/", "--benchmark_min_time=0.2"});
        // These results come from the child's standard output, not from a report file, which is
        // why the JSON format is asked for on the command line.
        const nlohmann::json j = nlohmann::json::parse(b.out, nullptr, false);
        std::string sizes;
        if (b.exitCode == 0 && j.is_object() && j.contains("benchmarks"))
            for (const auto& m : j["benchmarks"]) {
                if (!sizes.empty()) sizes += ", ";
                sizes += Fixed(m.value("games", 0.0), 0) + " games " + Fixed(m.value("real_time", 0.0), 1) + " ms";
            }
        rows.push_back({"cross-promotion catalogue", sizes.empty() ? "failed" : "ms",
                        sizes.empty() ? "bench_kit did not report" : sizes});
    } else {
        rows.push_back({"cross-promotion catalogue", "n/a", "bench_kit is not built beside this executable"});
    }

    // The busiest frame, from the micro benchmark when it sits in the same build tree.
    const fs::path benchGame = benchDir / "game" / "bench_game";
    if (fs::exists(benchGame, ec)) {
        const ChildRun b = RunChild({benchGame.string(), "--benchmark_format=json", "--benchmark_filter=BusiestFrame",
                                     "--benchmark_min_time=1"});
        const nlohmann::json j = nlohmann::json::parse(b.out, nullptr, false);
        if (b.exitCode == 0 && j.is_object() && j.contains("benchmarks") && !j["benchmarks"].empty() &&
            j["benchmarks"][0].contains("median_us"))
            rows.push_back({"busiest frame median (us)", Fixed(j["benchmarks"][0]["median_us"].get<double>(), 0),
                            "bench_game BM_BusiestFrame_ExamIn4D (exam in Class 4D with the crowd)"});
        else
            rows.push_back({"busiest frame median (us)", "failed", "bench_game did not report"});
    } else {
        rows.push_back({"busiest frame median (us)", "n/a", "bench_game is not built beside this executable"});
    }

    // Every child has been waited for by now, so none still uses the folder. The error code
    // overload keeps a failed removal from throwing and losing the table.
    fs::remove_all(scratch, ec);
    PrintTable(rows);
    return code;
}
