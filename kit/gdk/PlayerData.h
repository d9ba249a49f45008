#pragma once
// The saved state of one selectable player: whether it may be chosen. SaveData keeps one per player, in the
// order of the player list of the selection screen.
namespace OrvikInteractive::RozoVuvOze {

struct PlayerData {
    bool isUnlocked = false;

    PlayerData() = default;
    explicit PlayerData(bool isUnlocked) : isUnlocked(isUnlocked) {}

    bool operator==(const PlayerData&) const = default;

    template <class V>
    void Visit(V& v) {
        v("isUnlocked", isUnlocked);
    }
};

}  // namespace OrvikInteractive::RozoVuvOze
