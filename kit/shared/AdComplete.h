#pragma once
// The synchronisation record of one kind of house-ad media in the project-meta file: like ProjectComplete,
// plus how often it was sent and which files went up.
#include <string>
#include <utility>
#include <vector>

namespace OrvikInteractive::Shared {

struct AdComplete {
    std::string Platform;
    std::string SyncType;
    bool IsSynced = false;
    int SyncCounter = 0;
    std::vector<std::string> FileName;

    AdComplete() = default;
    AdComplete(std::string platform, std::string syncType, bool isSynced)
        : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}

    template <class V>
    void Visit(V& v) {
        v("Platform", Platform);
        v("SyncType", SyncType);
        v("IsSynced", IsSynced);
        v("SyncCounter", SyncCounter);
        v("FileName", FileName);
    }
};

}  // namespace OrvikInteractive::Shared
