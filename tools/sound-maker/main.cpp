// classday-make-sounds OUTDIR: writes the game's sounds as 16-bit PCM WAV files into OUTDIR, each through a
// temporary file renamed into place, so an interrupted build never leaves half a sound behind. Quiet on
// success; a refused clip or a write that fails is reported and ends with status 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/engine/Log.h"
#include "tools/sound-maker/GameSoundBank.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(part, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: classday-make-sounds OUTDIR\n";
        return 2;
    }
    engine::Log::AddSink(std::make_shared<engine::ConsoleSink>());
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "classday-make-sounds: cannot make " << folder << ": " << error.message() << "\n";
        return 1;
    }
    int failures = 0;
    for (const soundmaker::NamedClip& sound : soundmaker::ComposeGameSounds()) {
        const std::filesystem::path file = folder / (sound.name + ".wav");
        if (!sound.clip) {
            std::cerr << "classday-make-sounds: " << sound.name << " could not be made\n";
            ++failures;
        } else if (!WriteFile(file, sound.clip->ToWav())) {
            std::cerr << "classday-make-sounds: cannot write " << file << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
