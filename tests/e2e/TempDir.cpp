/*
 * Makes a uniquely named folder and removes it on destruction; path_ stays empty when the folder
 * cannot be made.
 */
#include "tests/e2e/TempDir.h"

#include <stdlib.h>

#include <string>

namespace e2e {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "classday-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace e2e
