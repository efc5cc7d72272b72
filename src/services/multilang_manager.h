#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every player-facing text by key, from the language table (one column per language).
// The column of the current language is loaded on the first lookup and kept for the
// whole process; a key without a text is shown as the key itself.
class MutilangManager {
 public:
  // key -> text of the current language; none until first loaded.
  static inline std::optional<std::map<std::string, std::string, std::less<>>> LangConfigDic;

  // Where the table text and the current language come from. The game manager points
  // them at its authored assets and settings at boot; by default they are the table
  // authored with the game (content/language.json) and "cn".
  static void SetTableSource(std::function<std::string()> tableText);
  static void SetLanguageSource(std::function<std::string()> language);

  static std::string GetMuti(std::string_view key, const std::vector<std::string>& args = {});
  // (Re)loads the table for the current language.
  static void Init();
  // Forgets the table, so the next lookup reloads it.
  static void ClearCache();

  // The table authored with the game.
  static std::string AuthoredTableText();
};
