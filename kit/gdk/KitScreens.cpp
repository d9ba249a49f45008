/*
 * Builds the kit's splash screen, loading screen and interface controller in code. Each of the two
 * screens gets a canvas with its widgets, and then a separate object whose component runs the
 * screen. The component's settings and widget references are filled in after it is added, and the
 * pieces are handed back to the caller in a struct. The interface controller gets no widgets of
 * its own, just the two layers passed in.
 */
#include "kit/gdk/KitScreens.h"

#include "kit/gdk/KitWidgets.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UI.h"

namespace OrvikInteractive::RozoVuvOze {

using engine::Vector2;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
// Top centre. Offsets from it have a negative y to come down into the screen.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr engine::Color kSplashColor{0.09f, 0.16f, 0.27f, 1.0f};
}  // namespace

// The subtitle's label is not part of the result, so its text has to be right when passed in.
KitScreens::Splash KitScreens::AddSplashScreen(const std::string& title, const std::string& subtitle,
                                               float waitSeconds) {
    Splash out;
    out.canvas = engine::UI::CreateCanvas("Splash Canvas");
    auto* root = out.canvas->GetComponent<engine::RectTransform>();
    KitWidgets::Backdrop("Backdrop", root, kSplashColor);
    out.title = KitWidgets::Label("Title", root, title, kCentre, {0.0f, 60.0f}, {900.0f, 140.0f}, 96);
    out.title->fontStyle = engine::FontStyle::Bold;
    KitWidgets::Label("Subtitle", root, subtitle, kCentre, {0.0f, -50.0f}, {900.0f, 60.0f}, 30);
    out.screen = engine::GameObject::Create("GDK_SplashScreen")->AddComponent<GDK_SplashScreen>();
    // Replaces the component's own default of 3 seconds.
    out.screen->WaitTime = waitSeconds;
    return out;
}

KitScreens::Loading KitScreens::AddLoadingScreen(LoadingTypes type, float delaySeconds) {
    Loading out;
    out.canvas = engine::UI::CreateCanvas("Loading Canvas");
    auto* root = out.canvas->GetComponent<engine::RectTransform>();
    KitWidgets::Backdrop("Backdrop", root, kSplashColor);
    // Above the place of the native house ad, a card in the screen's lower part.
    const bool portrait = Shared::SharedUtils::GameOrientation() == Shared::Orientation::Portrait;
    // The label, bar and icon all hang from this one value. In portrait they sit at -400, -470 and
    // -490, otherwise at -70, -140 and -160, so changing it moves the group together.
    const float top = portrait ? -400.0f : -70.0f;
    KitWidgets::Label("Loading", root, "Loading...", kTop, {0.0f, top}, {600.0f, 60.0f}, 40);

    engine::RectTransform* bar = KitWidgets::Panel("LoadingBar", root, kTop, {0.0f, top - 70.0f},
                                                   {portrait ? 560.0f : 640.0f, 28.0f}, {0.2f, 0.24f, 0.32f, 1.0f});
    out.bar = bar->gameObject();
    out.barFill = KitWidgets::FillImage("Fill", bar, engine::Image::FillMethod::Horizontal, KitWidgets::kButtonColor);
    // The bar starts empty; the loading screen gets this image as LoadingBarFill below.
    out.barFill->SetFillAmount(0.0f);

    // The icon takes nearly the same place as the bar, 20 units lower. Both are built whatever the
    // type, and the loading screen receives both together with LoadingType.
    engine::RectTransform* icon = KitWidgets::Box("LoadingIcon", root, kTop, {0.0f, top - 90.0f}, {96.0f, 96.0f});
    out.icon = icon->gameObject();
    KitWidgets::FillImage("Ring", icon, engine::Image::FillMethod::Radial360, KitWidgets::kButtonColor);

    out.screen = engine::GameObject::Create("GDK_LoadingScreen")->AddComponent<GDK_LoadingScreen>();
    out.screen->LoadingType = type;
    out.screen->DelayTime = delaySeconds;
    out.screen->LoadingBar = out.bar;
    out.screen->LoadingBarFill = out.barFill;
    out.screen->LoadingIcon = out.icon;
    return out;
}

// The two layers are not created or changed here; the controller just keeps references to what the
// caller built.
GDK_InterfaceController* KitScreens::AddInterfaceController(engine::GameObject* mainMenu,
                                                            engine::GameObject* gamePlay) {
    // Made inactive so that, outside a scene build too, it comes to life with its layers already set.
    engine::GameObject* go = engine::GameObject::Create("GDK_InterfaceController");
    go->SetActive(false);
    auto* controller = go->AddComponent<GDK_InterfaceController>();
    controller->MainMenu = mainMenu;
    controller->GamePlay = gamePlay;
    // Has to stay after the two assignments, since activation is the point at which the controller
    // first needs its layers.
    go->SetActive(true);
    return controller;
}

}  // namespace OrvikInteractive::RozoVuvOze
