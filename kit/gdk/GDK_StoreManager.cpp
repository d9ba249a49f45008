/*
 * Sells the virtual items of the store panel for coins held in the live save record. A click on an
 * item's button queues the purchase by list index; the price is tested and a prompt opens, and the
 * prompt's answer either completes the purchase or drops it. The pending purchase is held in
 * tempID, tempIdentifer and tempCurrency between the prompt and its answer, and an empty
 * tempIdentifer means that nothing is pending. A completed purchase takes the coins, saves the
 * record, refreshes the texts and then raises the event with the item's identifier. The button
 * texts and the click listeners are set up in Start, so items added later get neither.
 */
#include "kit/gdk/GDK_StoreManager.h"

#include <cstdint>
#include <string>

#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_SFXController.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/LiveInstance.h"
#include "kit/gdk/SaturatingInt.h"
#include "kit/gdk/SaveData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/services/AlertDialogs.h"
#include "platform/ui/Image.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {

// Gives null both when the button has no child of that name and when the child lacks the
// component, so an item's button may leave out parts. The button itself must not be null; callers
// test it first.
template <class T>
T* Child(engine::Button* button, const char* name) {
    engine::Transform* child = button->transform()->Find(name);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

std::string CurrencyName(CurrencyTypes currency) {
    return Shared::EnumText(currency);
}

}  // namespace

GDK_StoreManager* GDK_StoreManager::Instance() {
    return LiveInstance<GDK_StoreManager>::Get();
}

std::string GDK_StoreManager::NotEnoughMessage(CurrencyTypes currency) {
    return " You don't have enough " + CurrencyName(currency) + ".";
}

std::string GDK_StoreManager::ConfirmMessage(const std::string& itemName, const std::string& itemPrice,
                                             CurrencyTypes currency) {
    return "Do you want to buy " + itemName + " for " + itemPrice + " " + CurrencyName(currency) + "?";
}

std::string GDK_StoreManager::PurchasedMessage(const std::string& itemName) {
    return itemName + " Added to Your Inventory !";
}

void GDK_StoreManager::Awake() {
    if (!LiveInstance<GDK_StoreManager>::Claim(this)) return;
}

void GDK_StoreManager::OnDestroy() {
    LiveInstance<GDK_StoreManager>::Release(this);
}

void GDK_StoreManager::Start() {
    if (StorePanel) StorePanel->SetActive(false);
    for (size_t i = 0; i < VirtualItems.size(); ++i) {
        const VirtualItem& item = VirtualItems[i];
        engine::Button* button = item.ItemButton.get();
        // An item without a button keeps its place in the numbering: if item 0 has none, the
        // button of item 1 still queues id 1.
        if (!button) continue;
        if (auto* name = Child<engine::Text>(button, "Name")) name->text = item.Name;
        if (auto* price = Child<engine::Text>(button, "Price")) price->text = std::to_string(item.Price);
        if (auto* icon = Child<engine::Image>(button, "Icon")) icon->sprite = item.Icon;
        const int id = static_cast<int>(i);
        // The listener holds the index, not a reference into VirtualItems, which would dangle if
        // the vector grew. The item is looked up at the click, so reordering the list after Start
        // makes a button sell whatever now stands at its index.
        button->onClick.AddListener(this, id, [this, id] { QueuePurchaseVirtualItem(id); });
    }
    Invoke(&GDK_StoreManager::UpdateCoins, kCoinRefreshDelaySeconds);
}

void GDK_StoreManager::ButtonPressed() {
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->PlaySingleSFX(SoundType::ButtonPressed);
}

// The coin and state texts are refreshed before the panel is shown, so it does not open with old
// ones. With StopTime false the time scale stays as it is.
void GDK_StoreManager::OpenStore(bool StopTime) {
    UpdateCoins();
    if (StorePanel) StorePanel->SetActive(true);
    ButtonPressed();
    if (StopTime) engine::Time::SetTimeScale(GDKSettings::GetPauseTimeScale());
}

void GDK_StoreManager::CloseStore() {
    UpdateCoins();
    if (StorePanel) StorePanel->SetActive(false);
    engine::Time::SetTimeScale(GDKSettings::GetDefaultTimeScale());
    ButtonPressed();
}

// Holding exactly the price is enough: 50 coins buy an item at 50, 49 do not. A currency other
// than Coins is refused whatever the record holds, and so is a purchase while no record is live.
bool GDK_StoreManager::CurrencyCheck(int amount, CurrencyTypes currency) const {
    auto record = SaveData::Instance();
    return currency == CurrencyTypes::Coins && record && record->Coins >= amount;
}

void GDK_StoreManager::QueuePurchaseVirtualItem(int id) {
    if (id < 0 || id >= static_cast<int>(VirtualItems.size())) {
        engine::Log::Error("GDK_StoreManager: no virtual item " + std::to_string(id));
        return;
    }
    const VirtualItem& item = VirtualItems[static_cast<size_t>(id)];
    if (!CurrencyCheck(item.Price, item.Currency)) {
        engine::AlertDialogs::Show(kPurchaseFailed, NotEnoughMessage(item.Currency), {kOk});
        return;
    }
    // Set before the prompt opens, because PurchaseVirtualItem finds the item and its price
    // through this index.
    tempID = id;
    ShowItemPurchasePrompt(item.Name, std::to_string(item.Price), item.Identifier, item.Currency);
}

// Name and price serve the prompt's text alone; the amount charged later is the Price of
// VirtualItems[tempID]. A caller that comes here without QueuePurchaseVirtualItem has to set
// tempID first.
void GDK_StoreManager::ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                              const std::string& identifier, CurrencyTypes currency) {
    tempIdentifer = identifier;
    tempCurrency = currency;
    engine::AlertDialogs::Show(
        kConfirmTitle, ConfirmMessage(itemName, itemPrice, currency), {kPurchase, kCancel},
        [this](const engine::AlertResult& result) { ConfirmItemPurchase(result.buttonCaption); }, this);
}

// The answer is recognised by the button's caption, so the prompt must be built from the same two
// constants. Another caption leaves the purchase pending.
void GDK_StoreManager::ConfirmItemPurchase(const std::string& buttonPressed) {
    if (buttonPressed == kPurchase)
        PurchaseVirtualItem();
    else if (buttonPressed == kCancel)
        ClearPending();
}

// Resetting the identifier is what ends the pending state. An index of 0 could not mark it, since
// 0 is also the first item.
void GDK_StoreManager::ClearPending() {
    tempID = 0;
    tempIdentifer.reset();
}

void GDK_StoreManager::PurchaseVirtualItem() {
    if (!tempIdentifer) return;
    // The list is public and may have become shorter since the prompt opened, so the index is
    // tested again.
    if (tempID < 0 || tempID >= static_cast<int>(VirtualItems.size())) {
        ClearPending();
        return;
    }
    const VirtualItem& item = VirtualItems[static_cast<size_t>(tempID)];
    // The coins may have gone elsewhere while the prompt was open.
    if (!CurrencyCheck(item.Price, tempCurrency)) {
        ClearPending();
        engine::AlertDialogs::Show(kPurchaseFailed, NotEnoughMessage(tempCurrency), {kOk});
        UpdateCoins();
        return;
    }
    // Copied out because ClearPending destroys the stored identifier, which the event below still
    // needs. Clearing before the event also means that a listener which queues another purchase
    // does not have its new pending state wiped on return.
    const std::string identifier = *tempIdentifer;
    const std::string name = item.Name;
    ClearPending();
    // The subtraction is done in 64 bits, so it cannot overflow int before SaturatedInt gets the
    // result. With 120 coins and a price of 50 the record is left with 70.
    if (auto record = SaveData::Instance())
        record->Coins = SaturatedInt(static_cast<std::int64_t>(record->Coins) - item.Price);
    if (GDK_SFXController* audio = GDK_SFXController::Instance()) audio->PlaySingleSFX(SoundType::VirtualItemPurchased);
    GDK_SaveSystem::SaveProgress();
    engine::AlertDialogs::Show(kItemPurchased, PurchasedMessage(name), {kOk});
    UpdateCoins();
    // Raised last, when the coins are already taken and the save has been attempted; a listener
    // that changes the save record has to save again itself.
    OnVirtualItemPurchased.Invoke(identifier);
}

void GDK_StoreManager::UpdateCoins() {
    auto record = SaveData::Instance();
    if (Coins && record) Coins->text = std::to_string(record->Coins);
    // Without a live record the coin text keeps its old value, while the states read kShortState
    // because CurrencyCheck refuses.
    for (const VirtualItem& item : VirtualItems) {
        engine::Text* state = item.ItemButton ? Child<engine::Text>(item.ItemButton.get(), "State") : nullptr;
        if (state) state->text = CurrencyCheck(item.Price, item.Currency) ? kBuyState : kShortState;
    }
}

}  // namespace OrvikInteractive::RozoVuvOze
