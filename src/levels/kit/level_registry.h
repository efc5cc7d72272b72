#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "ui/teach_card.h"

class LevelSystem;

// A test the game can play: the catalogue's levelName, the builder of its template and its
// tutorial card.
struct LevelEntry {
  std::string levelName;
  std::function<std::shared_ptr<zv::Node>()> buildTemplate;
  TeachCard teach;
};

// Registers each entry's template under the template path of its catalogue entry and its
// tutorial under the tutorial screen's path for the level. A catalogue level without an
// entry gets the fallback template; an entry the catalogue does not list is logged.
void RegisterLevelTemplates(const LevelSystem& catalogue, const std::vector<LevelEntry>& entries,
                            const std::function<std::shared_ptr<zv::Node>()>& fallback);
