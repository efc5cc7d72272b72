/*
 * Writes the settings record through SaveManager and passes back its result.
 */
#include "core/setting_data.h"

#include "save/save_manager.h"

bool SettingData::Save() const {
  return SaveManager::SaveObject(saveFileName, saveKey, *this);
}
