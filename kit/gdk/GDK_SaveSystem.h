#pragma once
// GDK_SaveSystem keeps SaveData::Instance() in "SavedGame.json" in the persistent data folder and guards the
// progress members with a SHA-256 digest stored in the same file: a file whose progress was edited by hand
// is detected on loading and the progress is reset to the defaults.
//
// The digest is taken over the pretty-printed JSON of the record's digest copy (SaveData::SaveObjectCreator),
// so the writer's format is part of the file format: JsonHelpers::PrettyPrint fixes it (member order,
// indentation, shortest floats) for saving and checking alike.
//
// Every write replaces the file atomically (temporary file, flush, rename), so a crash or a full disk
// leaves the previous complete file, never a truncated one that would read as tampering; loading clears
// the temporary files such crashes leave. A file that is not a JSON object is treated like a failed digest
// check. Something that cannot be read at all (no permission, a folder, a FIFO or a link in the file's place,
// or more than kMaxFileBytes) is no proof of tampering and may be the player's progress: it is moved aside,
// never deleted, with a warning, and the game starts from the defaults.
//
// Main thread only; every operation blocks on the file system.
#include <cstddef>
#include <string>
#include <string_view>

namespace OrvikInteractive::RozoVuvOze {

struct SaveData;

class GDK_SaveSystem {
public:
    static constexpr const char* kFileName = "SavedGame.json";
    static constexpr const char* kModificationWarning = "Save file modification detected, Resetting your progress !";
    static constexpr const char* kCreatedMessage = "Game save file successfully created at: ";
    static constexpr const char* kLoadedMessage = "Game save file successfully loaded from: ";
    // A save is about a kilobyte and 30 bytes per player; past this it is no save file.
    static constexpr size_t kMaxFileBytes = 1u << 20;
    // What an unreadable file is renamed to: "SavedGame.json.unreadable-1", then -2, ...
    static constexpr const char* kAsideTag = "unreadable";

    // Stamps the live record with a fresh digest and writes the whole file. False (logged, the old file
    // left as it was) when there is no live record or the write fails.
    static bool SaveProgress();
    // Loads the file into the live record (creating a default record first if there is none), checks the
    // digest and resets on a mismatch; writes the file when there is none yet.
    static void LoadProgress();
    // Reads a save file's text over `record` (members the text lacks keep their values) and checks the
    // digest. True when the text is a save record with a matching digest; otherwise false and `record`
    // unchanged. The load path's parser, taking text so that it can be checked on its own.
    static bool LoadProgressFromText(std::string_view text, SaveData& record);
    // Removes the file if there is one.
    static void DeleteProgress();
    // The pretty-printed JSON of the live record's digest copy: the digest's input.
    static std::string SaveObjectJSON();
    // SHA-256 of the UTF-8 bytes, 64 lower-case hexadecimal digits.
    static std::string HashGenerator(std::string_view saveContent);
    static std::string GetSavePath();
};

}  // namespace OrvikInteractive::RozoVuvOze
