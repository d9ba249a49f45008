/*
 * Loads the sound clips from a folder and finds them by sound type. Two tables of member pointers
 * drive the work: one pairs file names with clip members for loading, the other pairs sound types
 * with the same members for lookup. The footsteps are a numbered list outside both tables and have
 * their own branch in each step. Loading leaves null where a clip is unusable, and the
 * completeness check finds such gaps afterwards through the lookup.
 */
#include "kit/gdk/GameSounds.h"

#include <string>

#include "kit/gdk/GDK_SFXController.h"

namespace OrvikInteractive::RozoVuvOze {

namespace {

using engine::AudioClipPtr;

// Each clip's file stem; the sound maker writes the same names.
struct ClipFile {
    const char* stem;
    AudioClipPtr GameSounds::*member;
};
// A clip member without a row here is not loaded and stays null. The stem must match the file name
// without its extension.
constexpr ClipFile kFiles[] = {
    {"SplashScreen", &GameSounds::SplashScreen},
    {"MenusMusic", &GameSounds::MenusMusic},
    {"GamePlayMusic", &GameSounds::GamePlayMusic},
    {"GamePlayHomeMusic", &GameSounds::GamePlayHomeMusic},
    {"GameSchoolMusic", &GameSounds::GameSchoolMusic},
    {"LevelComplete", &GameSounds::LevelComplete},
    {"LevelFailed", &GameSounds::LevelFailed},
    {"CountDown", &GameSounds::CountDown},
    {"Door", &GameSounds::Door},
    {"GoodMorning", &GameSounds::GoodMorning},
    {"ButtonPress", &GameSounds::ButtonPress},
    {"VirtualItemPurchase", &GameSounds::VirtualItemPurchase},
    {"VehicleDoor", &GameSounds::VehicleDoor},
    {"EnginStart", &GameSounds::EnginStart},
};

// The member each sound type plays; FootSteps plays the first footstep and is handled apart.
struct TypeClip {
    SoundType type;
    AudioClipPtr GameSounds::*member;
};
// The names do not match throughout: GameSplash leads to SplashScreen and Home to
// GamePlayHomeMusic. A new sound type needs a row here, or ClipFor gives null for it and
// complete() turns false.
constexpr TypeClip kTypes[] = {
    {SoundType::GameSplash, &GameSounds::SplashScreen},
    {SoundType::MenusMusic, &GameSounds::MenusMusic},
    {SoundType::GamePlayMusic, &GameSounds::GamePlayMusic},
    {SoundType::LevelComplete, &GameSounds::LevelComplete},
    {SoundType::LevelFailed, &GameSounds::LevelFailed},
    {SoundType::ButtonPressed, &GameSounds::ButtonPress},
    {SoundType::CountDown, &GameSounds::CountDown},
    {SoundType::VirtualItemPurchased, &GameSounds::VirtualItemPurchase},
    {SoundType::Door, &GameSounds::Door},
    {SoundType::VehicleDoor, &GameSounds::VehicleDoor},
    {SoundType::EnginStart, &GameSounds::EnginStart},
    {SoundType::Home, &GameSounds::GamePlayHomeMusic},
    {SoundType::School, &GameSounds::GameSchoolMusic},
    {SoundType::GoodMorning, &GameSounds::GoodMorning},
};

}  // namespace

GameSounds GameSounds::Load(const std::string& folder) {
    GameSounds set;
    // With the default folder the first row opens "Classday/Sounds/SplashScreen.wav". Nothing is
    // put between folder and stem, hence the slash that the folder must end with.
    for (const ClipFile& file : kFiles) set.*file.member = engine::AudioClip::LoadOnDemand(folder + file.stem + ".wav");
    // File numbers start at 1, so the variants are Footsteps1.wav to Footsteps4.wav. An unusable
    // one is still pushed, as null, which keeps the later variants at their index.
    for (int variant = 1; variant <= kFootstepCount; ++variant)
        set.Footsteps.push_back(
            engine::AudioClip::LoadOnDemand(folder + "Footsteps" + std::to_string(variant) + ".wav"));
    return set;
}

const GameSounds& GameSounds::Shared() {
    // A function-local static is initialised once, even when threads race for the first call. A
    // clip that was null then stays null for the rest of the process.
    static const GameSounds set = Load();
    return set;
}

engine::AudioClipPtr GameSounds::ClipFor(SoundType type) const {
    if (type == SoundType::FootSteps) return Footsteps.empty() ? nullptr : Footsteps.front();
    for (const TypeClip& entry : kTypes)
        if (entry.type == type) return this->*entry.member;
    return nullptr;
}

bool GameSounds::complete() const {
    // Going through the enum's own members rather than kTypes also catches a type that has no row
    // in the table.
    for (const auto& member : Shared::EnumTable<SoundType>::members)
        if (!ClipFor(member.value)) return false;
    for (const auto& step : Footsteps)
        if (!step) return false;
    // Catches a set that did not come from Load: a default-made one has no footsteps, and the loop
    // above would pass over the empty list.
    return Footsteps.size() == kFootstepCount;
}

// Overwrites the controller's fields without testing them, so a null clip here also replaces one
// the controller already had.
void GameSounds::AssignTo(GDK_SFXController& controller) const {
    controller.SplashScreen = SplashScreen;
    controller.MenusMusic = MenusMusic;
    controller.GamePlayMusic = GamePlayMusic;
    controller.GamePlayHomeMusic = GamePlayHomeMusic;
    controller.GameSchoolMusic = GameSchoolMusic;
    controller.LevelComplete = LevelComplete;
    controller.LevelFailed = LevelFailed;
    controller.CountDown = CountDown;
    controller.Door = Door;
    controller.GoodMorning = GoodMorning;
    controller.ButtonPress = ButtonPress;
    controller.VirtualItemPurchase = VirtualItemPurchase;
    controller.Footsteps = Footsteps;
}

}  // namespace OrvikInteractive::RozoVuvOze
