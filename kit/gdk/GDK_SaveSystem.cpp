#include "kit/gdk/GDK_SaveSystem.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "kit/gdk/SaveData.h"
#include "kit/shared/SharedUtils.h"
#include "platform/crypto/Sha256.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/JsonHelpers.h"

namespace OrvikInteractive::RozoVuvOze {

using Shared::SharedUtils;

namespace {

std::string PrettyJson(const SaveData& record) {
    return engine::JsonHelpers::ToJsonText(record, true);
}

std::string DigestOf(const SaveData& record) {
    return GDK_SaveSystem::HashGenerator(PrettyJson(record.SaveObjectCreator()));
}

// Reads the file over the live record. False when it cannot be read, is not a JSON object or fails the
// digest check; the record is then unchanged.
bool ReadInto(const std::string& path, SaveData& record) {
    std::optional<std::string> text = engine::AtomicFile::ReadAll(path);
    if (!text) {
        engine::Log::Error("GDK_SaveSystem: cannot read " + path);
        return false;
    }
    return GDK_SaveSystem::LoadProgressFromText(*text, record);
}

}  // namespace

std::string GDK_SaveSystem::GetSavePath() {
    return engine::DataFolder::PathFor(kFileName);
}

std::string GDK_SaveSystem::HashGenerator(std::string_view saveContent) {
    return engine::Sha256::Hex(saveContent);
}

std::string GDK_SaveSystem::SaveObjectJSON() {
    std::shared_ptr<SaveData> live = SaveData::Instance();
    return PrettyJson(live ? live->SaveObjectCreator() : SaveData().SaveObjectCreator());
}

bool GDK_SaveSystem::SaveProgress() {
    std::shared_ptr<SaveData> live = SaveData::Instance();
    if (!live) {
        // Writing defaults here would wipe the player's file for a caller's ordering mistake.
        engine::Log::Error("GDK_SaveSystem: there is no save record to write; the save file is left as it is");
        return false;
    }
    std::string digest = DigestOf(*live);
    if (digest.empty()) {
        engine::Log::Error("GDK_SaveSystem: cannot compute the save digest; the save file is left as it is");
        return false;
    }
    live->hashOfSaveData = std::move(digest);
    return engine::AtomicFile::Write(GetSavePath(), PrettyJson(*live));
}

void GDK_SaveSystem::LoadProgress() {
    if (!SaveData::Instance()) SaveData::SetInstance(std::make_shared<SaveData>());
    const std::string path = GetSavePath();
    // Loading happens once, before this process writes: any temporary file beside the save is what a
    // crash during an earlier run's write left, and would otherwise pile up with every such crash.
    engine::AtomicFile::RemoveLeftovers(path);

    std::error_code error;
    bool exists = std::filesystem::exists(path, error);
    if (!exists && !error) {
        if (SaveProgress()) SharedUtils::ShowMessage_GDK(kCreatedMessage + path);
        return;
    }

    std::shared_ptr<SaveData> live = SaveData::Instance();
    bool intact = ReadInto(path, *live);
    if (!intact) {
        SaveData::SetInstance(std::make_shared<SaveData>());
        DeleteProgress();
        SaveProgress();
        engine::Log::Warning(kModificationWarning);
    }
    SharedUtils::ShowMessage_GDK(kLoadedMessage + path);
}

bool GDK_SaveSystem::LoadProgressFromText(std::string_view text, SaveData& record) {
    SaveData loaded = record;
    if (!engine::JsonHelpers::ParseWithOverwrite(text, loaded)) {
        engine::Log::Error("GDK_SaveSystem: the save file does not hold a save record");
        return false;
    }
    if (DigestOf(loaded) != loaded.hashOfSaveData) return false;
    record = std::move(loaded);
    return true;
}

void GDK_SaveSystem::DeleteProgress() {
    const std::string path = GetSavePath();
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) engine::Log::Error("GDK_SaveSystem: cannot delete " + path + ": " + error.message());
}

}  // namespace OrvikInteractive::RozoVuvOze
