/*
 * Checks the back-end that keeps each copy as a string in the stored settings, first by direct
 * calls and then underneath the whole store. The settings and the store's choice of back-end are
 * static, so the tests clear or restore them to stay independent of each other.
 */
#include "save/player_prefs_save_method.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/storage/data_paths.h"
#include "platform/storage/stored_settings.h"
#include "save/log_capture.h"
#include "save/save_manager.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;
using zv::platform::DataPaths;
using zv::platform::StoredSettings;

namespace {

class PlayerPrefsSaveMethodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = scratch_.path();
    DataPaths::SetPersistentDataPath(folder.string());
    // Load first picks up whatever the new folder holds, then DeleteAll clears it, so each test
    // starts without keys.
    StoredSettings::Load();
    StoredSettings::DeleteAll();
  }
  void TearDown() override {
    StoredSettings::DeleteAll();
    StoredSettings::Save();
  }
  zv::test::ScratchFolder scratch_{"prefs-save"};
  fs::path folder;
  LogCapture log;
};

TEST_F(PlayerPrefsSaveMethodTest, CopiesAreStoredSettingsStrings) {
  PlayerPrefsSaveMethod prefs;
  // A key that was never saved loads as an empty string.
  EXPECT_EQ(prefs.Load("Level_First"), "");
  prefs.Save("Level_First", "{\"a\":1}");
  EXPECT_EQ(StoredSettings::GetString("Level_First"), "{\"a\":1}");
  EXPECT_EQ(prefs.Load("Level_First"), "{\"a\":1}");
  prefs.Delete("Level_First");
  EXPECT_FALSE(StoredSettings::HasKey("Level_First"));
  prefs.Delete("Level_First");
  EXPECT_TRUE(log.HasInfo("Level_First文件不存在"));
}

TEST_F(PlayerPrefsSaveMethodTest, TheStoreRunsOnStoredSettingsWhenChosen) {
  SaveManager::savingMethod = SavingMethod::PlayerPrefs;
  SaveManager::Init();
  SaveManager::SaveValue("setting", "data", "x");
  SaveManager::Flush();
  // Reading the settings again from storage shows that Flush() really saved them and not just the
  // values in memory.
  StoredSettings::Load();
  SaveManager::Init();
  EXPECT_EQ(SaveManager::Load("setting", "data"), SaveManager::JsonData("x"));
  // Later tests in the same process would otherwise go on using the stored settings.
  SaveManager::savingMethod = SavingMethod::FileSaving;
  SaveManager::saveMethod.reset();
}

}  // namespace
