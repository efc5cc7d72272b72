#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace zv {
class Text;
}
class LevelItem;

// The tutorial screen shown before each level, with the level's name and the play button.
class LevelTeach : public zv::Component {
 public:
  zv::Handle<zv::Text> levelName;
  zv::Handle<zv::Text> description;
  std::shared_ptr<LevelItem> levelItem;

  void Show(std::shared_ptr<LevelItem> item);
  // Back to the level selection.
  void Close();
  void OnClickPlay();
  // Starts the level through the game manager's level entry.
  void EnterLevel();
};
