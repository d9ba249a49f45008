/*
 * Runs the screen where a player is browsed, bought with coins and chosen for play. OnEnable syncs
 * the saved unlock flags with Players before GetPlayerInfo draws the view, because the lock check
 * reads those flags by index. Browsing and buying change currentPlayer or the save record and then
 * call GetPlayerInfo again, so that method is the one place that rebuilds the whole view. Coins
 * and flags live in the shared SaveData record, while the chosen index goes to the game bridge.
 */
#include "kit/gdk/GDK_PlayerSelection.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_AdsBridge.h"
#include "kit/gdk/GDK_GameBridge.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaturatingInt.h"
#include "kit/gdk/SaveData.h"
#include "kit/gdk/ScreenPlacements.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/AlertDialogs.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {
constexpr int kPurchaseListener = 1;

// The screen is reached from the menu, which has the record loaded; on its own it loads the record itself.
std::shared_ptr<SaveData> Record() {
    if (!SaveData::Instance()) {
        // LoadProgress is given no record, so a fresh one is installed as the shared instance
        // before the call.
        SaveData::SetInstance(std::make_shared<SaveData>());
        GDK_SaveSystem::LoadProgress();
    }
    return SaveData::Instance();
}
}  // namespace

std::string GDK_PlayerSelection::NotEnoughCoinsMessage(int price) {
    return " You need " + std::to_string(price) + " coins to buy this item.";
}

std::string GDK_PlayerSelection::UnlockedMessage(const std::string& playerName) {
    return " You have unlocked " + playerName + ".";
}

void GDK_PlayerSelection::OnEnable() {
    ShowAd();
    UpdateCoins();
    SyncPlayersData();
    GetPlayerInfo();
}

// Spaces the ads by counting openings in currentCounter. With AdCounter 3 the count goes 0, 1, 2
// and back to 0, so the ad is requested on openings 1, 4, 7 and so on. A missing placement still
// uses up its turn, with a warning instead of the ad.
void GDK_PlayerSelection::ShowAd() {
    const auto placement = GDKSettings::GetPlacementByName(Shared::PlacementNames::PlayerSelection);
    const int c = currentCounter;
    currentCounter = c + 1;
    if (c == 0) {
        if (placement)
            GDK_AdsBridge::Current().ShowAds(*placement);
        else
            ScreenPlacements::WarnMissing(Shared::PlacementNames::PlayerSelection);
    } else if (c + 1 == AdCounter) {
        currentCounter = 0;
    }
}

void GDK_PlayerSelection::SyncPlayersData() {
    GDKSettings::SetTotalPlayers(static_cast<int>(Players.size()));
    auto record = Record();
    auto& saved = record->PlayersData;
    // Flags match players by position, so reordering Players would hand an earned unlock to a
    // different character. A new record gets only player 0 unlocked; a record with 3 flags and 5
    // players gains two locked ones at the end. Surplus flags are kept.
    if (saved.empty()) {
        for (size_t i = 0; i < Players.size(); ++i) saved.emplace_back(i == 0);
    } else {
        // A game update that adds players appends them locked; the flags already earned stay.
        while (saved.size() < Players.size()) saved.emplace_back(false);
    }
    GDK_SaveSystem::SaveProgress();
}

// Decides by purchase type for the player in view. A coin-priced player needs its saved flag,
// while a level-based one is compared with the saved Level on each call, so LevelRequired 5 opens
// at Level 5 and its flag is not consulted. Other types are open to everyone. Without a record,
// the first two count as locked.
bool GDK_PlayerSelection::IsPlayerUnlocked() const {
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(Players.size())) return false;
    const PlayerAttributes& player = Players[static_cast<size_t>(currentPlayer)];
    auto record = SaveData::Instance();
    switch (player.PurchaseType) {
        case ItemPurchaseTypes::VirtualItem: {
            if (!record || currentPlayer >= static_cast<int>(record->PlayersData.size())) return false;
            return record->PlayersData[static_cast<size_t>(currentPlayer)].isUnlocked;
        }
        case ItemPurchaseTypes::LevelBased:
            return record && record->Level >= player.LevelRequired;
        default:
            return true;
    }
}

void GDK_PlayerSelection::GetPlayerInfo() {
    // The info panel tells how to unlock the player in view, so it shows only for a locked one: left up
    // under an unlocked player it would describe the one viewed before.
    if (PlayerInfoObject) PlayerInfoObject->SetActive(false);
    if (Players.empty()) {
        engine::Log::Error("GDK_PlayerSelection: no players to choose from");
        return;
    }
    // The empty list must be ruled out first: the upper bound would be -1, and std::clamp is
    // undefined when the upper bound is below the lower.
    currentPlayer = std::clamp(currentPlayer, 0, static_cast<int>(Players.size()) - 1);
    const PlayerAttributes& viewed = Players[static_cast<size_t>(currentPlayer)];
    for (size_t i = 0; i < Players.size(); ++i)
        if (engine::GameObject* go = Players[i].PlayerObject.get()) go->SetActive(static_cast<int>(i) == currentPlayer);
    if (PlayerName) PlayerName->text = viewed.PlayerName;

    if (engine::Button* purchase = PurchaseButton_Virtual.get()) {
        purchase->gameObject()->SetActive(false);
        // This method runs on every browse step and the button is shared by all players, so old
        // listeners are cleared first. Otherwise one click would run PurchasePlayer several times.
        purchase->onClick.RemoveAllListeners();
    }

    // With locking switched off everyone counts as unlocked, and the purchase button hidden above
    // stays hidden.
    const bool unlocked = !GDKSettings::GetLockPlayers() || IsPlayerUnlocked();
    if (ChosenBadge) ChosenBadge->SetActive(unlocked && currentPlayer == GDK_GameBridge::Current().CurrentPlayer());
    if (GDKSettings::GetLockPlayers()) {
        if (unlocked) {
            if (ChoosePlayer) ChoosePlayer->SetActive(currentPlayer != GDK_GameBridge::Current().CurrentPlayer());
        } else {
            if (ChoosePlayer) ChoosePlayer->SetActive(false);
            if (PlayerInfoObject && EnablePlayerInfo) PlayerInfoObject->SetActive(true);
            if (PlayerInfoText) PlayerInfoText->text = viewed.PlayerInfo;
            engine::Button* purchase = PurchaseButton_Virtual.get();
            if (viewed.VirtualItemBasedUnlock() && purchase) {
                purchase->onClick.AddListener(this, kPurchaseListener,
                                              [this] { PurchasePlayer(ItemPurchaseTypes::VirtualItem); });
                purchase->gameObject()->SetActive(true);
                if (PurchaseAmount_Virtual) PurchaseAmount_Virtual->text = std::to_string(viewed.VirtualItemPrice);
            }
        }
    }
    SetSelectionButtonsState();
}

void GDK_PlayerSelection::SetSelectionButtonsState() {
    if (PreviousPlayer) PreviousPlayer->interactable = currentPlayer > 0;
    if (NextPlayer) NextPlayer->interactable = currentPlayer < static_cast<int>(Players.size()) - 1;
}

void GDK_PlayerSelection::SelectNext() {
    ButtonPressed();
    if (currentPlayer < static_cast<int>(Players.size()) - 1) currentPlayer += 1;
    GetPlayerInfo();
}

void GDK_PlayerSelection::SelectPrevious() {
    ButtonPressed();
    if (currentPlayer > 0) currentPlayer -= 1;
    GetPlayerInfo();
}

void GDK_PlayerSelection::SelectPlayer() {
    ButtonPressed();
    // The select button is hidden on a locked player; a call past it must not hand over a locked one.
    if (GDKSettings::GetLockPlayers() && !IsPlayerUnlocked()) return;
    // CurrentPlayer() gives a reference, so this writes straight into the bridge. The two lines
    // below switch the button and badge to match without a full GetPlayerInfo.
    GDK_GameBridge::Current().CurrentPlayer() = currentPlayer;
    if (ChoosePlayer) ChoosePlayer->SetActive(false);
    if (ChosenBadge) ChosenBadge->SetActive(true);
}

void GDK_PlayerSelection::BackButton() {
    ButtonPressed();
}

void GDK_PlayerSelection::PurchasePlayer(ItemPurchaseTypes purchaseType) {
    if (purchaseType != ItemPurchaseTypes::VirtualItem) return;
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(Players.size())) return;
    const PlayerAttributes& viewed = Players[static_cast<size_t>(currentPlayer)];
    // Loading the record comes before the ownership check, because IsPlayerUnlocked does not load
    // it and reports a coin-priced player as locked when there is none.
    auto record = Record();
    // A player already owned is never paid for twice.
    if (!viewed.VirtualItemBasedUnlock() || IsPlayerUnlocked()) {
        GetPlayerInfo();
        return;
    }
    const int price = viewed.VirtualItemPrice;
    // Having exactly the price is enough: 200 coins buy a 200-coin player and leave 0, while 199
    // bring up the failure dialog and leave coins and flags unchanged.
    if (record->Coins < price) {
        engine::AlertDialogs::Show(kPurchaseFailed, NotEnoughCoinsMessage(price), {kOk});
    } else {
        record->Coins = SaturatedInt(static_cast<std::int64_t>(record->Coins) - price);
        if (currentPlayer < static_cast<int>(record->PlayersData.size()))
            record->PlayersData[static_cast<size_t>(currentPlayer)].isUnlocked = true;
        if (GDK_SFXController* audio = GDK_SFXController::Instance())
            audio->PlaySingleSFX(SoundType::VirtualItemPurchased);
        engine::AlertDialogs::Show(kPlayerUnlocked, UnlockedMessage(viewed.PlayerName), {kOk});
    }
    // Saving, the coin label and the view refresh run after both outcomes; after a purchase the
    // refresh removes the buy button and offers the select button instead.
    GDK_SaveSystem::SaveProgress();
    UpdateCoins();
    GetPlayerInfo();
}

void GDK_PlayerSelection::DecreaseCoins(int amount) {
    auto record = Record();
    // The subtraction is done in 64 bits so that it cannot overflow before SaturatedInt turns the
    // result back into an int.
    record->Coins = SaturatedInt(static_cast<std::int64_t>(record->Coins) - amount);
    UpdateCoins();
    GDK_SaveSystem::SaveProgress();
}

void GDK_PlayerSelection::UpdateCoins() {
    if (CoinsAmount) CoinsAmount->text = std::to_string(Record()->Coins);
}

void GDK_PlayerSelection::ButtonPressed() {
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->PlaySingleSFX(SoundType::ButtonPressed);
}

}  // namespace OrvikInteractive::RozoVuvOze
