#pragma once
// The game's start-up: the run-wide kit services, the splash and loading scenes in front of the school, and
// the kit's menu and gameplay layers laid over the school scene.
//
// The splash scene syncs the project with the kit server (GDK_Initializer) and brings up the game bridge,
// which creates the run-wide fader and mediation objects; after its wait the splash fades to "LoadingScreen",
// which loads "SchoolScene" in the background. The school opens on its main-menu layer; Play switches to
// the gameplay layer, whose frame starts the director's day.
struct SchoolScene;

namespace startup {

inline constexpr const char* kSplashScene = "SplashScreen";
inline constexpr const char* kLoadingScene = "LoadingScreen";
inline constexpr const char* kGameTitle = "Classday";
inline constexpr const char* kGameSubtitle = "A school day, every day";
inline constexpr const char* kShareMessage = "I teach a class every day in Classday. Come and teach one too!";
// Base pay of a won day before the gameplay frame's day multiplier.
inline constexpr int kWinRewardBase = 50;

// Once per engine: the cross-promotion templates and factory, the ads facade behind the kit's screens.
void InstallKitServices();
void RegisterStartupScenes();
// The menu and gameplay layers, the interface controller and the coin store over a built school.
void AddKitLayers(const SchoolScene& school);

}  // namespace startup
