/*
 * Forwards each copy operation to the stored-settings store, asking HasKey first so that an absent
 * copy loads as an empty string and deleting one only logs. ListCopies keeps the base class's
 * empty answer, so a lost index cannot be rebuilt here.
 */
#include "save/player_prefs_save_method.h"

#include "engine/core/log.h"
#include "platform/storage/stored_settings.h"

using zv::platform::StoredSettings;

void PlayerPrefsSaveMethod::Save(std::string_view file, std::string value) {
  StoredSettings::SetString(file, value);
}

std::string PlayerPrefsSaveMethod::Load(std::string_view file) {
  if (!StoredSettings::HasKey(file)) return {};
  return StoredSettings::GetString(file);
}

void PlayerPrefsSaveMethod::Delete(std::string_view file) {
  if (!StoredSettings::HasKey(file)) {
    zv::Log::Info(std::string(file) + "文件不存在");
    return;
  }
  StoredSettings::DeleteKey(file);
}

std::string PlayerPrefsSaveMethod::UnwritableLocation() const {
  return StoredSettings::WritesFailing() ? StoredSettings::FilePath() : std::string();
}

void PlayerPrefsSaveMethod::Flush() {
  StoredSettings::Save();
}
