#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = ParseCommandLine(argc, argv, options)) return *exitCode;
    return GameApp(std::move(options)).Run();
}
