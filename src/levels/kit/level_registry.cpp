/*
 * Fills the engine's template registry in two passes: first the levels that have an entry, with
 * their tutorial cards, then the rest of the catalogue with the fallback. The names collected in
 * the first pass keep the second from touching finished levels.
 */
#include "levels/kit/level_registry.h"

#include <set>

#include "core/level_system.h"
#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "ui/level_teach.h"

void RegisterLevelTemplates(const LevelSystem& catalogue, const std::vector<LevelEntry>& entries,
                            const std::function<std::shared_ptr<zv::Node>()>& fallback) {
  std::set<std::string, std::less<>> built;
  for (const LevelEntry& entry : entries) {
    auto item = catalogue.GetItemPtrByName(entry.levelName);
    if (!item) {
      zv::Log::Errorf("关卡目录里没有关卡{}", entry.levelName);
      continue;
    }
    const std::string& path = item->config.levelPrefabPath;
    if (path.empty()) {
      zv::Log::Errorf("关卡{}没有模板路径", entry.levelName);
      continue;
    }
    // Template and tutorial are registered as builders.
    zv::Templates::Register(path, entry.buildTemplate);
    zv::Templates::Register(LevelTeach::TeachPath(entry.levelName),
                            [card = entry.teach] { return BuildTeachCard(card); });
    built.insert(entry.levelName);
  }
  for (const auto& [name, item] : catalogue.levelDic) {
    if (built.contains(name)) continue;
    const std::string& path = item->config.levelPrefabPath;
    if (path.empty()) {
      zv::Log::Errorf("关卡{}没有模板路径", name);
      continue;
    }
    // The path is checked as well as the name, so a level sharing its path with a built one does
    // not replace that template.
    if (fallback && !zv::Templates::Has(path)) zv::Templates::Register(path, fallback);
  }
}
