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

// Something in the save's place that cannot be read may still be the player's progress, readable again once
// its permissions are mended: it is kept beside the new file. False when it cannot be moved either, and
// then nothing may be written over it.
bool MoveUnreadableAside(const std::string& path) {
    std::optional<std::string> aside = engine::AtomicFile::MoveAside(path, GDK_SaveSystem::kAsideTag);
    if (!aside) {
        engine::Log::Warning(
            "GDK_SaveSystem: the save file " + path +
            " cannot be read nor moved aside; it is left in place and the progress starts from the defaults");
        return false;
    }
    engine::Log::Warning("GDK_SaveSystem: the save file " + path + " cannot be read; it was moved to " + *aside +
                         " and the progress starts from the defaults");
    return true;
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
    if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found) {
        if (SaveProgress()) SharedUtils::ShowMessage_GDK(kCreatedMessage + path);
        return;
    }

    std::optional<std::string> text = engine::AtomicFile::ReadAll(path, kMaxFileBytes);
    if (!text) {
        SaveData::SetInstance(std::make_shared<SaveData>());
        if (MoveUnreadableAside(path)) SaveProgress();
    } else if (!LoadProgressFromText(*text, *SaveData::Instance())) {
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
