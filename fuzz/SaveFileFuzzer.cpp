// The save file "SavedGame.json" as GDK_SaveSystem loads it. A text that loads must hold a digest that
// matches its progress; writing that record the way SaveProgress does and loading it again must give the
// same record (the digest's input format is stable); a text that does not load must leave the record as
// it was.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kit/gdk/GDK_SaveSystem.h"
#include "kit/gdk/SaveData.h"
#include "platform/storage/JsonHelpers.h"

using namespace OrvikInteractive::RozoVuvOze;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzsupport::Text(data, size);
    SaveData record;
    record.Coins = 5;  // not the default, so that a refused text visibly keeps it
    const SaveData before = record;
    if (!GDK_SaveSystem::LoadProgressFromText(text, record)) {
        fuzzsupport::Require(record == before, "a refused save text changed the record", text);
        return 0;
    }
    fuzzsupport::Require(text.find('\0') == std::string::npos, "a save text with a NUL byte loaded", text);
    const std::string digest =
        GDK_SaveSystem::HashGenerator(engine::JsonHelpers::ToJsonText(record.SaveObjectCreator(), true));
    fuzzsupport::Require(digest == record.hashOfSaveData, "a record loaded with a digest that does not match", text);

    SaveData written = record;
    written.hashOfSaveData = digest;
    const std::string file = engine::JsonHelpers::ToJsonText(written, true);
    SaveData reloaded;
    fuzzsupport::Require(GDK_SaveSystem::LoadProgressFromText(file, reloaded), "a written save does not load", file);
    fuzzsupport::Require(reloaded == written, "a written save loads as a different record", file);
    return 0;
}
