#pragma once

#include <string>
#include <string_view>

namespace zv::platform {

// The key-value stored-settings store: string and integer values by key, kept in one
// file in the persistent data folder and replaced atomically on Save. A damaged file is
// moved aside and reported; the store then starts empty.
//
// A key holds one value of one kind: setting a string replaces an integer of the same
// key and the other way round; reading a key as the other kind gives the fallback.
// The store loads itself on first use. Set* and Delete* persist at the end of the
// frame in which they were called (one write per frame however many changes); Save
// writes at once. The calls are meant for the main thread but are safe from any.
class StoredSettings {
 public:
  // (Re)loads the store from "<persistent data folder>/settings.json".
  static void Load();
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the store to disk now (Set* also schedule a save at the end of the frame).
  static void Save();

  // The last write failed; it is tried again after a delay that grows while it fails.
  static bool WritesFailing();
  // Writes that have failed since the store was loaded.
  static int FailedWrites();

  // The file the store lives in.
  static std::string FilePath();
};

}  // namespace zv::platform
