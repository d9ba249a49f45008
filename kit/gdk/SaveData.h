#pragma once
// SaveData is the player's whole progress: volumes, the school day, coins, unlocked players and the ad
// counters. Exactly one live record exists while the game runs (Instance()); whoever changes progress
// changes that record and calls GDK_SaveSystem::SaveProgress(). A reset replaces the record, never merges
// into it: a pointer kept from before a reset still reads, but it reads the old record, so ask Instance()
// again after anything that may reset.
//
// Members are listed in Visit in the save file's order, which is also the digest's input order.
#include <memory>
#include <string>
#include <vector>

#include "kit/gdk/PlayerData.h"

namespace OrvikInteractive::RozoVuvOze {

struct SaveData {
    float MusicVolume = 1.0f;
    float SFXVolume = 1.0f;
    int Level = 1;
    int SubLevel = 0;
    int Coins = 0;
    int RateCounter = 0;
    std::vector<PlayerData> PlayersData;
    int OrvikAdsCounter = 0;
    int OrvikAdsConditionalCounter = 0;
    std::string hashOfSaveData;

    SaveData() = default;
    // The defaults, then the six members the digest covers.
    SaveData(int level, int sublevel, int coins, std::vector<PlayerData> playersData, int orvikAdsCounter,
             int orvikAdsConditionalCounter);

    // The digest copy: this record's six progress members over the defaults. Volumes, RateCounter and the
    // digest itself are left out, so they may change in the file without failing the check.
    SaveData SaveObjectCreator() const;

    // The live record; null until the game bridge creates the first one.
    static std::shared_ptr<SaveData> Instance();
    // Replaces the live record (null clears it).
    static void SetInstance(std::shared_ptr<SaveData> record);

    bool operator==(const SaveData&) const = default;

    template <class V>
    void Visit(V& v) {
        v("MusicVolume", MusicVolume);
        v("SFXVolume", SFXVolume);
        v("Level", Level);
        v("SubLevel", SubLevel);
        v("Coins", Coins);
        v("RateCounter", RateCounter);
        v("PlayersData", PlayersData);
        v("OrvikAdsCounter", OrvikAdsCounter);
        v("OrvikAdsConditionalCounter", OrvikAdsConditionalCounter);
        v("hashOfSaveData", hashOfSaveData);
    }
};

}  // namespace OrvikInteractive::RozoVuvOze
