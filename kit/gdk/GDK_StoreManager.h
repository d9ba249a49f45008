#pragma once
// GDK_StoreManager is the coin store: a panel of virtual items priced in coins, each sold after a
// confirmation prompt. There is one per run: the first becomes Instance() and survives scene loads (with
// the panel it carries), a later copy removes itself at once. At most one purchase is pending, the one the
// open prompt asks about.
//
// The price is tested when the prompt opens and again when it is confirmed, since coins may have been
// spent elsewhere in between; a completed or cancelled purchase leaves nothing pending, so a stray second
// "Purchase" answer buys nothing. The store keeps no inventory: OnVirtualItemPurchased tells the game the
// identifier of what was bought, for it to grant.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/gdk/RewardData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_StoreManager : public engine::Component {
public:
    static constexpr const char* kPurchaseFailed = "Purchase Failed";
    static constexpr const char* kConfirmTitle = "Confirm your purchase";
    static constexpr const char* kPurchase = "Purchase";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kItemPurchased = "Item Purchased";
    static constexpr const char* kOk = "Ok";
    static constexpr float kCoinRefreshDelaySeconds = 2.0f;
    // What an item's "State" text says: whether the coins held buy it now.
    static constexpr const char* kBuyState = "Buy";
    static constexpr const char* kShortState = "Need more";

    struct VirtualItem {
        std::string Name;
        std::string Description;
        std::string Identifier;
        CurrencyTypes Currency = CurrencyTypes::Coins;
        int Price = 0;
        std::shared_ptr<engine::Sprite> Icon;
        // Its children "Name" and "Price" (text) and "Icon" (image) are filled in when the store starts, and
        // "State" (text, when it has one) whenever the coins are shown.
        engine::Ref<engine::Button> ItemButton;
    };

    static GDK_StoreManager* Instance();

    std::vector<VirtualItem> VirtualItems;
    engine::Ref<engine::GameObject> StorePanel;
    engine::Ref<engine::Text> Coins;
    int tempID = 0;
    std::optional<std::string> tempIdentifer;
    CurrencyTypes tempCurrency = CurrencyTypes::Coins;

    // Raised with the item's identifier after each completed purchase.
    engine::Event<const std::string&> OnVirtualItemPurchased;

    void OpenStore(bool StopTime);
    void CloseStore();
    void QueuePurchaseVirtualItem(int id);
    void ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                const std::string& identifier, CurrencyTypes currency);
    void ConfirmItemPurchase(const std::string& buttonPressed);
    void PurchaseVirtualItem();
    bool CurrencyCheck(int amount, CurrencyTypes currency) const;
    void UpdateCoins();

    static std::string NotEnoughMessage(CurrencyTypes currency);
    static std::string ConfirmMessage(const std::string& itemName, const std::string& itemPrice,
                                      CurrencyTypes currency);
    static std::string PurchasedMessage(const std::string& itemName);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ClearPending();
    void ButtonPressed();
};

}  // namespace OrvikInteractive::RozoVuvOze
