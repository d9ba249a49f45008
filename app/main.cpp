/*
 * Parses the command line, which may end the run, then runs either the benchmark or the game.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/MacroBench.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = ParseCommandLine(argc, argv, options)) return *exitCode;
    if (options.bench) return MacroBench(options).Run();
    return GameApp(std::move(options)).Run();
}
