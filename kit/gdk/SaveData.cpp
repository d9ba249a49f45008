/*
 * Keeps the live progress record in one shared pointer per engine and makes the reduced copy that
 * the digest is taken over.
 */
#include "kit/gdk/SaveData.h"

#include <utility>

#include "platform/engine/PerEngine.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {
// Returns a reference to the slot itself, so SetInstance can assign through it.
std::shared_ptr<SaveData>& Live() {
    static engine::PerEngine<std::shared_ptr<SaveData>> record;
    return *record;
}
}  // namespace

SaveData::SaveData(int level, int sublevel, int coins, std::vector<PlayerData> playersData, int orvikAdsCounter,
                   int orvikAdsConditionalCounter)
    : Level(level),
      SubLevel(sublevel),
      Coins(coins),
      PlayersData(std::move(playersData)),
      OrvikAdsCounter(orvikAdsCounter),
      OrvikAdsConditionalCounter(orvikAdsConditionalCounter) {}

// A record with Coins 300 and MusicVolume 0.2 gives a copy with Coins 300 and MusicVolume 1.
SaveData SaveData::SaveObjectCreator() const {
    return SaveData(Level, SubLevel, Coins, PlayersData, OrvikAdsCounter, OrvikAdsConditionalCounter);
}

std::shared_ptr<SaveData> SaveData::Instance() {
    return Live();
}

void SaveData::SetInstance(std::shared_ptr<SaveData> record) {
    Live() = std::move(record);
}

}  // namespace OrvikInteractive::RozoVuvOze
