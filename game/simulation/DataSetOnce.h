#pragma once
// The data set a component reads from: the one set on it (a test's, an editor's), else the game's own,
// loaded through Asset::Load() on first use. A file that is missing or refused is tried once (`tried`), so
// its log line is not repeated on every question drawn.
#include <memory>

template <class Asset>
const Asset* DataSetOnce(std::shared_ptr<const Asset>& set, bool& tried) {
    if (!set && !tried) {
        tried = true;
        set = Asset::Load();
    }
    return set.get();
}
