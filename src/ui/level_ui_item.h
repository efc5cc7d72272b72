#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/object.h"

namespace zv {
class Text;
}
class LevelItem;

// One level entry of the level selection, built from an entry node named after the level
// with the children "NotDone" and "Score" (the latter holding the texts "Score" and
// "Percent"). A tap on the entry enters its level.
class LevelUIItem : public std::enable_shared_from_this<LevelUIItem> {
 public:
  std::string levelKey;
  std::shared_ptr<LevelItem> levelItem;
  zv::Handle<zv::Node> notDone;
  zv::Handle<zv::Node> score;
  zv::Handle<zv::Text> scoreText;
  zv::Handle<zv::Text> percentText;
  bool isDone = false;
  // Inside "NotDone": the line saying why the level waits ("未完成" or the pre-level to
  // pass first) and the lock shown while that pre-level is not passed.
  zv::Handle<zv::Text> notDoneText;
  zv::Handle<zv::Node> lockObject;

  // Reads the entry node and wires its button; the item must be owned by a shared_ptr
  // before the button is tapped, so Build makes it.
  static std::shared_ptr<LevelUIItem> Build(zv::Node* entry);

  // Looks the level up again in the game's current catalogue.
  void BindLevel();
  void RefreshLevelState();
  void OnClickButton();
  // Passed levels are never locked; others wait for their pre-level.
  bool IsLocked() const;
};
