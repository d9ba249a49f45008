// The player-selection panel and the coin store of KitScreens.
#include <algorithm>
#include <utility>

#include "kit/gdk/KitScreens.h"
#include "kit/gdk/KitWidgets.h"
#include "kit/shared/EnumNames.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UI.h"

namespace OrvikInteractive::RozoVuvOze {

using engine::Vector2;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
// Dark and nearly opaque, so the light price and state texts stay readable on the button-coloured
// tile.
constexpr engine::Color kBand{0.08f, 0.1f, 0.16f, 0.9f};
}  // namespace

// Builds the panel hidden and hands its widgets to a GDK_PlayerSelection on the same object. The
// vertical layout is a chain: the model's place and size depend on the orientation, the name hangs
// below the model, and the info line and the action button hang below the name. Changing modelY or
// modelSize therefore moves everything under it.
KitScreens::PlayerSelectionPanel KitScreens::AddPlayerSelection(
    engine::RectTransform* parent, std::vector<GDK_PlayerSelection::PlayerAttributes> players,
    std::shared_ptr<engine::Texture> preview) {
    PlayerSelectionPanel out;
    const bool portrait = Shared::SharedUtils::GameOrientation() == Shared::Orientation::Portrait;
    engine::RectTransform* panel = KitWidgets::Backdrop("PlayerSelection", parent, {0.07f, 0.10f, 0.17f, 1.0f});
    out.root = panel->gameObject();
    // Switched off before the component is added, so the component comes to life on the first
    // showing, with its players and widgets already set.
    out.root->SetActive(false);
    GDK_PlayerSelection* selection = out.selection = out.root->AddComponent<GDK_PlayerSelection>();
    selection->Players = std::move(players);

    // From the top: back and coins, the title, the model between the arrows, its name, what unlocks it and
    // the select or buy button, all above the banner's strip along the bottom edge.
    out.back = KitWidgets::LabelledButton("Back", panel, "Back", kTopLeft, {120.0f, -45.0f}, {200.0f, 60.0f});
    KitWidgets::Label("Coins Caption", panel, "Coins", kTopRight, {-230.0f, -45.0f}, {120.0f, 56.0f}, 30);
    selection->CoinsAmount = KitWidgets::Label("Coins", panel, "", kTopRight, {-100.0f, -45.0f}, {140.0f, 56.0f}, 34);
    // In landscape the title fits between Back, which ends at x 220, and the coins, which start at
    // 990 of 1280. A portrait canvas is 720 wide and has no such gap, so the title drops below
    // that row.
    KitWidgets::Label("Title", panel, "Choose your teacher", kTop, {0.0f, portrait ? -130.0f : -50.0f},
                      {portrait ? 660.0f : 560.0f, 64.0f}, 44);

    const float modelY = portrait ? 190.0f : 100.0f;
    const float modelSize = portrait ? 340.0f : 270.0f;
    engine::RectTransform* model = KitWidgets::Box("Model", panel, kCentre, {0.0f, modelY}, {modelSize, modelSize});
    out.model = model->gameObject()->AddComponent<engine::RawImage>();
    out.model->texture = std::move(preview);
    // The picture is decoration and must not take presses.
    out.model->raycastTarget = false;
    // Tests the image's own texture because `preview` has just been moved from. A raw image
    // without a texture would draw as a plain filled square, so it is made transparent.
    if (!out.model->texture) out.model->color = engine::Color::clear();

    // Puts the arrows 35 beyond the model's edges. In landscape the edge is at 135 and the arrow's
    // centre at 215, so the 90 wide button starts at 170.
    const float arrowX = modelSize * 0.5f + 80.0f;
    out.previous = KitWidgets::LabelledButton("Previous", panel, "<", kCentre, {-arrowX, modelY}, {90.0f, 90.0f}, 44);
    out.next = KitWidgets::LabelledButton("Next", panel, ">", kCentre, {arrowX, modelY}, {90.0f, 90.0f}, 44);
    selection->PreviousPlayer = out.previous;
    selection->NextPlayer = out.next;
    out.previous->onClick.AddListener(selection, &GDK_PlayerSelection::SelectPrevious);
    out.next->onClick.AddListener(selection, &GDK_PlayerSelection::SelectNext);

    // In landscape this gives 100 - 135 - 35 = -70, which puts the info line at -132 and the
    // action button at -210. In portrait the three are at -15, -77 and -155.
    const float nameY = modelY - modelSize * 0.5f - 35.0f;
    selection->PlayerName = KitWidgets::Label("Name", panel, "", kCentre, {0.0f, nameY}, {640.0f, 56.0f}, 40);
    engine::RectTransform* info = KitWidgets::Panel("PlayerInfo", panel, kCentre, {0.0f, nameY - 62.0f},
                                                    {640.0f, 56.0f}, {0.2f, 0.24f, 0.32f, 1.0f});
    selection->PlayerInfoObject = info->gameObject();
    selection->PlayerInfoText = KitWidgets::Label("Text", info, "", kCentre, {0.0f, 0.0f}, {620.0f, 52.0f}, 26);

    const float actionY = nameY - 140.0f;
    out.select = KitWidgets::LabelledButton("Choose", panel, "Choose", kCentre, {0.0f, actionY}, {280.0f, 68.0f});
    selection->ChoosePlayer = out.select->gameObject();
    out.select->onClick.AddListener(selection, &GDK_PlayerSelection::SelectPlayer);

    // Choose, this badge and Buy share one position and size, as three states of a single slot.
    // The badge and Buy start hidden, and the selection holds all three to switch between them.
    engine::RectTransform* chosen =
        KitWidgets::Panel("Chosen", panel, kCentre, {0.0f, actionY}, {280.0f, 68.0f}, {0.2f, 0.24f, 0.32f, 1.0f});
    KitWidgets::Label("Text", chosen, "Chosen for class", kCentre, {0.0f, 0.0f}, {270.0f, 60.0f}, 26);
    selection->ChosenBadge = chosen->gameObject();
    chosen->gameObject()->SetActive(false);

    // "Buy" with the price in a label of its own beside it.
    out.purchase = KitWidgets::LabelledButton("Purchase", panel, "Buy", kCentre, {0.0f, actionY}, {280.0f, 68.0f});
    selection->PurchaseButton_Virtual = out.purchase;
    // Anchored to the button's right edge, the price takes the 90 units from 5 to 95 inside it.
    selection->PurchaseAmount_Virtual =
        KitWidgets::Label("Price", out.purchase->GetComponent<engine::RectTransform>(), "", {1.0f, 0.5f},
                          {-50.0f, 0.0f}, {90.0f, 60.0f}, 26, KitWidgets::kTextColor);
    // Shifts the caption left to make room for the price. This relies on LabelledButton naming its
    // caption child "Text"; if that name changes, the lookup here must change too.
    out.purchase->transform()->Find("Text")->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
        {-45.0f, 0.0f});
    out.purchase->gameObject()->SetActive(false);

    out.back->onClick.AddListener(selection, &GDK_PlayerSelection::BackButton);
    engine::Ref<engine::GameObject> root = out.root;
    // A second listener on the same button, told apart from the BackButton one by its number. This
    // one hides the panel, and does nothing if the panel no longer exists.
    out.back->onClick.AddListener(selection, 1, [root] {
        if (root) root->SetActive(false);
    });
    return out;
}

// Builds the store while its canvas is inactive: the manager on the root, a full-screen panel
// below it, then one tile per item, each recorded in VirtualItems with its button. The canvas is
// activated as the last step.
GDK_StoreManager* KitScreens::AddStore(const std::vector<StoreItem>& items) {
    engine::Canvas* canvas = engine::UI::CreateCanvas("GDK_StoreManager");
    canvas->sortingOrder = kStoreSortingOrder;
    engine::GameObject* go = canvas->gameObject();
    // Made inactive so that, outside a scene build too, it comes to life with its items set.
    go->SetActive(false);
    auto* root = canvas->GetComponent<engine::RectTransform>();
    auto* store = go->AddComponent<GDK_StoreManager>();
    const bool portrait = Shared::SharedUtils::GameOrientation() == Shared::Orientation::Portrait;

    // The panel is a child of the canvas that carries the manager, so it can be hidden without
    // switching the manager off.
    engine::RectTransform* panel = KitWidgets::Backdrop("StorePanel", root, {0.07f, 0.10f, 0.17f, 1.0f});
    store->StorePanel = panel->gameObject();
    KitWidgets::Label("Title", panel, "Store", kTop, {0.0f, portrait ? -130.0f : -50.0f}, {400.0f, 70.0f}, 52);
    KitWidgets::Label("Coins Caption", panel, "Coins", kTopRight, {-230.0f, -45.0f}, {120.0f, 56.0f}, 30);
    store->Coins = KitWidgets::Label("Coins", panel, "", kTopRight, {-100.0f, -45.0f}, {140.0f, 56.0f}, 34);

    const int itemsPerRow = portrait ? 2 : 3;
    const int count = static_cast<int>(items.size());
    // Division rounded up: 5 items at 3 per row give (5 + 2) / 3 = 2 rows. An empty list gives 0
    // rows and the loop does not run.
    const int rows = (count + itemsPerRow - 1) / itemsPerRow;
    for (size_t i = 0; i < items.size(); ++i) {
        const int column = static_cast<int>(i) % itemsPerRow;
        const int row = static_cast<int>(i) / itemsPerRow;
        // Each row centred on its own items, the rows centred as a block.
        const int inRow = std::min(itemsPerRow, count - row * itemsPerRow);
        // With 5 items in landscape the first row has three tiles at -320, 0 and 320, and the
        // second has two at -160 and 160. Tiles are 280 wide, so the step leaves a gap of 40, or
        // 30 in portrait.
        const float x =
            (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * (portrait ? 310.0f : 320.0f);
        // Row 0 is the top one. Two rows land at 120 and -80, the block's middle being raised by
        // 20.
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * 200.0f + 20.0f;
        engine::RectTransform* itemRect = KitWidgets::Panel("Item " + std::to_string(i), panel, kCentre, {x, y},
                                                            {280.0f, 170.0f}, KitWidgets::kButtonColor);
        // The button sits on the tile itself, so the whole tile can be pressed; the icon and the
        // band are kept from taking presses.
        auto* button = itemRect->gameObject()->AddComponent<engine::Button>();
        // The item's picture, its name, and along the bottom its price and whether the coins buy it now.
        engine::RectTransform* icon = KitWidgets::Box("Icon", itemRect, {0.5f, 1.0f}, {0.0f, -46.0f}, {76.0f, 76.0f});
        auto* iconImage = icon->gameObject()->AddComponent<engine::Image>();
        iconImage->raycastTarget = false;
        iconImage->preserveAspect = true;
        // The sprite is not assigned to this image here; it travels in the item's Icon field.
        if (!items[i].Icon) iconImage->color = engine::Color::clear();  // no picture, no blank square
        // Name, Price and State start empty and no field keeps them, so they can be reached only
        // as named children of the tile. Treat those names as fixed.
        KitWidgets::Label("Name", itemRect, "", kCentre, {0.0f, -12.0f}, {264.0f, 34.0f}, 24, KitWidgets::kTextColor);
        engine::RectTransform* band =
            KitWidgets::Panel("Band", itemRect, {0.5f, 0.0f}, {0.0f, 22.0f}, {280.0f, 44.0f}, kBand);
        band->GetComponent<engine::Image>()->raycastTarget = false;
        // The price is right-aligned and ends at x -50, and the currency is left-aligned from -46,
        // so the two read as one phrase however many digits the price has.
        KitWidgets::Label("Price", itemRect, "", {0.5f, 0.0f}, {-92.0f, 22.0f}, {84.0f, 40.0f}, 26,
                          KitWidgets::kButtonColor, engine::TextAnchor::MiddleRight);
        KitWidgets::Label("Currency", itemRect, Shared::EnumText(items[i].Currency), {0.5f, 0.0f}, {-18.0f, 22.0f},
                          {56.0f, 40.0f}, 18, KitWidgets::kLightTextColor, engine::TextAnchor::MiddleLeft);
        KitWidgets::Label("State", itemRect, "", {0.5f, 0.0f}, {72.0f, 22.0f}, {130.0f, 40.0f}, 20,
                          KitWidgets::kLightTextColor)
            ->fontStyle = engine::FontStyle::Bold;

        // One entry is added per tile in the same order, so the index in VirtualItems matches the
        // number in the tile's name.
        GDK_StoreManager::VirtualItem item;
        item.Name = items[i].Name;
        item.Description = items[i].Description;
        item.Identifier = items[i].Identifier;
        item.Currency = items[i].Currency;
        item.Price = items[i].Price;
        item.Icon = items[i].Icon;
        item.ItemButton = button;
        store->VirtualItems.push_back(std::move(item));
    }

    engine::Button* close =
        KitWidgets::LabelledButton("Close", panel, "Close", kTopLeft, {120.0f, -45.0f}, {200.0f, 60.0f});
    close->onClick.AddListener(store, &GDK_StoreManager::CloseStore);
    // Has to stay last: the manager comes to life here and must find its panel and items in place.
    go->SetActive(true);
    return store;
}

}  // namespace OrvikInteractive::RozoVuvOze
