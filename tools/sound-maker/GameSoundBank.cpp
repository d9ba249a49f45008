#include "tools/sound-maker/GameSoundBank.h"

#include "platform/audio/ToneSynth.h"

namespace soundmaker {

namespace {

using engine::AudioClipPtr;
using engine::Envelope;
using engine::ToneSynth;
using engine::Waveform;

// Note shapes. Each ends at silence, so loops wrap without a click.
constexpr Envelope kLead{0.01f, 0.08f, 0.7f, 0.08f};
constexpr Envelope kSoftLead{0.04f, 0.2f, 0.6f, 0.2f};
constexpr Envelope kBass{0.01f, 0.1f, 0.8f, 0.1f};
constexpr Envelope kPad{0.2f, 0.3f, 0.7f, 0.4f};
constexpr Envelope kHat{0.001f, 0.04f, 0.0f, 0.01f};
constexpr Envelope kBlip{0.005f, 0.12f, 0.0f, 0.05f};
constexpr Envelope kBell{0.005f, 0.5f, 0.25f, 0.4f};
constexpr Envelope kThud{0.002f, 0.15f, 0.0f, 0.05f};

// One layered clip; null when any layer could not be made (already logged by the synthesiser).
AudioClipPtr Layers(std::string name, const std::vector<AudioClipPtr>& layers) {
    for (const auto& layer : layers)
        if (!layer) return nullptr;
    return ToneSynth::Layer(std::move(name), layers);
}

// Sixteen beats per loop; every layer of a loop has the same length, so the loop point is the bar line.
AudioClipPtr MenuLoop(const ToneSynth& s) {
    constexpr float bpm = 112.0f;
    return Layers(
        "MenusMusic",
        {s.Melody("MenusMusic lead", Waveform::Triangle, "E5:1 G5:1 C6:1 G5:1 A5:1 G5:1 E5:2 F5:1 E5:1 D5:1 E5:1 C5:4",
                  bpm, kLead, 0.35f),
         s.Melody("MenusMusic pad", Waveform::Sine, "C4+E4+G4:4 A3+C4+E4:4 F3+A3+C4:4 G3+B3+D4:4", bpm, kPad, 0.25f),
         s.Melody("MenusMusic bass", Waveform::Triangle, "C3:4 A2:4 F2:4 G2:4", bpm, kBass, 0.3f)});
}

AudioClipPtr GamePlayLoop(const ToneSynth& s) {
    constexpr float bpm = 128.0f;
    return Layers(
        "GamePlayMusic",
        {s.Melody("GamePlayMusic lead", Waveform::Square,
                  "G4:0.5 B4:0.5 D5:1 B4:0.5 D5:0.5 G5:1 F#5:0.5 E5:0.5 D5:1 B4:1 C5:0.5 E5:0.5 D5:1 A4:1 "
                  "B4:0.5 A4:0.5 G4:2 R:1 D5:0.5 C5:0.5 B4:1",
                  bpm, kLead, 0.16f),
         s.Melody("GamePlayMusic bass", Waveform::Triangle, "G2 G2 D3 G2 E2 E2 B2 E2 C3 C3 G2 C3 D3 D3 A2 D3", bpm,
                  kBass, 0.35f),
         s.Melody("GamePlayMusic hat", Waveform::Noise,
                  "R:0.5 C8:0.5 R:0.5 C8:0.5 R:0.5 C8:0.5 R:0.5 C8:0.5 R:0.5 C8:0.5 R:0.5 C8:0.5 R:0.5 C8:0.5 "
                  "R:0.5 C8:0.5 R:0.5 C8:0.5 R:0.5 C8:0.5 R:0.5 C8:0.5 R:0.5 C8:0.5 R:0.5 C8:0.5 R:0.5 C8:0.5 "
                  "R:0.5 C8:0.5 R:0.5 C8:0.5",
                  bpm, kHat, 0.08f)});
}

AudioClipPtr HomeLoop(const ToneSynth& s) {
    constexpr float bpm = 84.0f;
    return Layers("GamePlayHomeMusic",
                  {s.Melody("GamePlayHomeMusic lead", Waveform::Sine,
                            "A4:2 C5:1 A4:1 G4:2 F4:2 D4:1 F4:1 G4:2 A4:2 R:2", bpm, kSoftLead, 0.4f),
                   s.Melody("GamePlayHomeMusic pad", Waveform::Sine, "F3+A3+C4:4 D3+F3+A3:4 Bb2+D3+F3:4 C3+E3+G3:4",
                            bpm, kPad, 0.22f),
                   s.Melody("GamePlayHomeMusic bass", Waveform::Triangle, "F2:4 D2:4 Bb1:4 C2:4", bpm, kBass, 0.3f)});
}

AudioClipPtr SchoolLoop(const ToneSynth& s) {
    constexpr float bpm = 120.0f;
    return Layers(
        "GameSchoolMusic",
        {s.Melody("GameSchoolMusic lead", Waveform::Triangle, "F#5 A5 D6 A5 B5 A5 F#5 D5 E5 F#5 G5 E5 F#5:2 D5:2", bpm,
                  kLead, 0.3f),
         s.Melody("GameSchoolMusic bells", Waveform::Sine, "D6:4 B5:4 G5:4 A5:4", bpm, kBell, 0.12f),
         s.Melody("GameSchoolMusic bass", Waveform::Triangle, "D3:2 A2:2 B2:2 F#2:2 G2:2 D3:2 A2:4", bpm, kBass, 0.35f),
         s.Melody("GameSchoolMusic hat", Waveform::Noise, "C8 C8 C8 C8 C8 C8 C8 C8 C8 C8 C8 C8 C8 C8 C8 C8", bpm, kHat,
                  0.07f)});
}

AudioClipPtr Footstep(ToneSynth s, int variant) {
    // Each step a little brighter or duller, from its own noise, over a soft heel thump.
    s.noiseSeed += static_cast<uint32_t>(variant) * 7919u;
    const float scuff = 300.0f + 60.0f * static_cast<float>(variant);
    const float thump = 80.0f + 8.0f * static_cast<float>(variant);
    return Layers("Footsteps " + std::to_string(variant + 1),
                  {s.Tone("scuff", Waveform::Noise, scuff, 0.1f, {0.002f, 0.06f, 0.0f, 0.02f}, 0.35f),
                   s.Tone("thump", Waveform::Triangle, thump, 0.1f, {0.002f, 0.05f, 0.0f, 0.02f}, 0.4f)});
}

}  // namespace

std::vector<NamedClip> ComposeGameSounds(int sampleRate) {
    ToneSynth s;
    s.sampleRate = sampleRate;

    // A rising chime under the logo.
    AudioClipPtr splashScreen =
        Layers("SplashScreen",
               {s.Melody("SplashScreen arpeggio", Waveform::Sine, "C5:0.5 E5:0.5 G5:0.5 C6:2.5", 140.0f, kBell, 0.5f),
                s.Melody("SplashScreen pad", Waveform::Sine, "R:1.5 C4+G4+E5:2.5", 140.0f, kPad, 0.25f)});
    AudioClipPtr gamePlayMusic = GamePlayLoop(s);
    AudioClipPtr menusMusic = MenuLoop(s);
    AudioClipPtr gamePlayHomeMusic = HomeLoop(s);
    AudioClipPtr gameSchoolMusic = SchoolLoop(s);

    // A short fanfare, and its falling, slower opposite.
    AudioClipPtr levelComplete = Layers(
        "LevelComplete",
        {s.Melody("LevelComplete lead", Waveform::Square, "C5:0.5 E5:0.5 G5:0.5 C6:1 G5:0.5 C6:2", 150.0f, kLead, 0.2f),
         s.Melody("LevelComplete bass", Waveform::Triangle, "C3:1.5 G2:1.5 C3:2", 150.0f, kBass, 0.35f)});
    AudioClipPtr levelFailed =
        Layers("LevelFailed",
               {s.Melody("LevelFailed lead", Waveform::Sawtooth, "G4:1 F#4:1 F4:1 E4:3", 110.0f, kSoftLead, 0.22f),
                s.Melody("LevelFailed bass", Waveform::Triangle, "C3:3 C2:3", 110.0f, kBass, 0.3f)});
    AudioClipPtr buttonPress = s.Tone("ButtonPress", Waveform::Sine, 880.0f, 0.08f, {0.002f, 0.02f, 0.3f, 0.03f}, 0.5f);
    // 3, 2, 1 one second apart and a longer, higher "GO" at the fourth second, in step with the start counter.
    AudioClipPtr countDown =
        Layers("CountDown",
               {s.Melody("CountDown beeps", Waveform::Square, "A5 A5 A5 R:1.5", 60.0f, kBlip, 0.25f),
                s.Melody("CountDown go", Waveform::Square, "R:3 A6:1.5", 60.0f, {0.005f, 0.2f, 0.5f, 0.4f}, 0.25f)});
    // A creak, then the door meeting its frame.
    AudioClipPtr door = Layers("Door", {s.Melody("Door creak", Waveform::Sawtooth, "A3 Bb3 B3 C4 R:2", 480.0f,
                                                 {0.01f, 0.05f, 0.8f, 0.03f}, 0.12f),
                                        s.Melody("Door knock", Waveform::Noise, "R:4 C4:2", 480.0f, kThud, 0.4f),
                                        s.Melody("Door thump", Waveform::Triangle, "R:4 A1:2", 480.0f, kThud, 0.5f)});
    // The classroom's greeting: a two-note chime, high then low.
    AudioClipPtr goodMorning =
        Layers("GoodMorning", {s.Melody("GoodMorning chime", Waveform::Sine, "E5:1 C5:2", 100.0f, kBell, 0.45f),
                               s.Melody("GoodMorning octave", Waveform::Sine, "E6:1 C6:2", 100.0f, kBell, 0.1f)});
    // The coin: a quick step up a fourth.
    AudioClipPtr virtualItemPurchase =
        s.Melody("VirtualItemPurchase", Waveform::Square, "B5:0.25 E6:1.5", 180.0f, {0.002f, 0.3f, 0.3f, 0.2f}, 0.25f);
    AudioClipPtr vehicleDoor =
        Layers("VehicleDoor", {s.Tone("VehicleDoor knock", Waveform::Noise, 250.0f, 0.25f, kThud, 0.4f),
                               s.Tone("VehicleDoor thump", Waveform::Triangle, 70.0f, 0.25f, kThud, 0.5f)});
    AudioClipPtr enginStart = Layers(
        "EnginStart", {s.Melody("EnginStart crank", Waveform::Sawtooth, "F1:0.5 R:0.25 F1:0.5 R:0.25 A1:2.5", 120.0f,
                                {0.02f, 0.1f, 0.8f, 0.3f}, 0.3f),
                       s.Tone("EnginStart rumble", Waveform::Noise, 120.0f, 2.0f, {0.3f, 0.3f, 0.6f, 0.4f}, 0.2f)});
    std::vector<NamedClip> bank = {
        {"SplashScreen", splashScreen},
        {"MenusMusic", menusMusic},
        {"GamePlayMusic", gamePlayMusic},
        {"GamePlayHomeMusic", gamePlayHomeMusic},
        {"GameSchoolMusic", gameSchoolMusic},
        {"LevelComplete", levelComplete},
        {"LevelFailed", levelFailed},
        {"CountDown", countDown},
        {"Door", door},
        {"GoodMorning", goodMorning},
        {"ButtonPress", buttonPress},
        {"VirtualItemPurchase", virtualItemPurchase},
        {"VehicleDoor", vehicleDoor},
        {"EnginStart", enginStart},
    };
    for (int variant = 0; variant < kFootstepCount; ++variant)
        bank.push_back({"Footsteps" + std::to_string(variant + 1), Footstep(s, variant)});
    return bank;
}

}  // namespace soundmaker
