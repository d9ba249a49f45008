#pragma once
// GDK_PlayerSelection is the player-selection screen: the player browses the playable characters (in this
// game, the teacher models), sees which are locked and how each unlocks (reaching a day, or paying coins
// earned in class), buys a coin-priced one and selects an unlocked one for play. The selection goes to the
// game bridge's CurrentPlayer, which the gameplay frame reads when the next day starts. The unlocked flags
// live in the save record, one per player in the order of Players; every change is saved at once.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::RozoVuvOze {

enum class ItemPurchaseTypes { None = 0, LevelBased = 1, VirtualItem = 2 };

class GDK_PlayerSelection : public engine::Component {
public:
    static constexpr const char* kPurchaseFailed = "Purchase Failed";
    static constexpr const char* kPlayerUnlocked = "Player Unlocked";
    static constexpr const char* kOk = "Ok";

    // One playable character.
    struct PlayerAttributes {
        std::string PlayerName;
        engine::Ref<engine::GameObject> PlayerObject;
        std::string PlayerInfo;  // how to unlock it, shown while it is locked
        ItemPurchaseTypes PurchaseType = ItemPurchaseTypes::None;
        int VirtualItemPrice = 0;
        int LevelRequired = 0;

        const std::string& GetPlayerName() const { return PlayerName; }
        bool LevelBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::LevelBased; }
        bool VirtualItemBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::VirtualItem; }
    };

    bool EnablePlayerInfo = true;
    std::vector<PlayerAttributes> Players;
    engine::Ref<engine::Text> PlayerName;
    engine::Ref<engine::GameObject> PlayerInfoObject;
    engine::Ref<engine::Text> PlayerInfoText;
    engine::Ref<engine::Text> CoinsAmount;
    engine::Ref<engine::Button> PurchaseButton_Virtual;
    engine::Ref<engine::Text> PurchaseAmount_Virtual;
    engine::Ref<engine::Button> NextPlayer;
    engine::Ref<engine::Button> PreviousPlayer;
    engine::Ref<engine::GameObject> ChoosePlayer;
    // Shown in the select button's place while the player in view is the one chosen for play.
    engine::Ref<engine::GameObject> ChosenBadge;
    int AdCounter = 3;
    int currentPlayer = 0;
    int currentCounter = 0;

    void SelectNext();
    void SelectPrevious();
    void SelectPlayer();
    void BackButton();
    void PurchasePlayer(ItemPurchaseTypes purchaseType);
    void DecreaseCoins(int amount);
    void ButtonPressed();

    bool IsPlayerUnlocked() const;
    void GetPlayerInfo();
    void SetSelectionButtonsState();

    static std::string NotEnoughCoinsMessage(int price);
    static std::string UnlockedMessage(const std::string& playerName);

    void OnEnable() override;

private:
    void ShowAd();
    void SyncPlayersData();
    void UpdateCoins();
};

}  // namespace OrvikInteractive::RozoVuvOze
