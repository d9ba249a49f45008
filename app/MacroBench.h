#pragma once
// MacroBench is `classday --bench`: the whole-game figures that no micro benchmark gives, each measured on
// this very executable run as a child process, printed as one table.
//
//   - start to menu, headless: from just before the child is started to the first frame at which the main
//     menu's play button can be clicked (the autoplay player's --until-menu). The splash and loading waits
//     are game-time waits, stepped on the headless virtual clock as fast as the frames run, so they count
//     only for the frames they take; the game-clock seconds they stand for are shown beside it.
//   - start to menu, in a window (only where a display is there): the same in a real window; there the
//     designed waits pass in real time, so the time beyond them (wall minus the game clock at the menu) is
//     shown as well.
//   - autoplay speed: game seconds per wall second of whole days played headless (each day from its start
//     to its win dialog: travel, walk, door, task), and of the whole run with its menus and scene loads.
//   - memory: resident memory at the end of each day of an N-day headless run, its peak, and its growth from
//     day 2 on.
//   - memory soak: resident memory at days 10, 100 and 1000 of one long headless run (--bench-soak-days).
//   - the cross-promotion catalogue built from 1,000, 10,000 and 100,000 games, from bench_kit, and the
//     busiest gameplay frame's median, from bench_game, when they were built beside this executable.
#include <string>

#include "app/AppOptions.h"

class MacroBench {
public:
    explicit MacroBench(const AppOptions& options) : options_(options) {}
    // Runs every figure and prints the table; 0 when every run it needed worked.
    int Run();

private:
    AppOptions options_;
};
