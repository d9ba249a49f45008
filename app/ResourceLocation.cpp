/*
 * Resolves the resource folder from the real path of the running program, read through
 * /proc/self/exe, so the lookup beside the program depends neither on the working directory nor on
 * the link it was started by.
 */
#include "app/ResourceLocation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
bool Inside(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error) return false;
    // Compares whole path components, so /a/build2 is not inside /a/build; reaching the end of
    // base means that all of its components matched.
    const auto [end, unused] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    return end == base.end();
}
}  // namespace

std::string ResourceLocation::Root() {
    if (const char* env = std::getenv("CLASSDAY_RESOURCES"); env && *env) return env;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path beside = (program.parent_path() / CLASSDAY_RESOURCES_FROM_PROGRAM).lexically_normal();
        if (fs::is_directory(beside, error)) return beside.string();
        if (Inside(program, CLASSDAY_BUILD_DIR)) return CLASSDAY_RESOURCE_DIR;
    }
    return CLASSDAY_INSTALLED_RESOURCE_DIR;
}
