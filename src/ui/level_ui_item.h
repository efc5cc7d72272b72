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
// "Percent") and the button "History". A tap on the entry enters its level; no level is
// ever locked, so an entry not passed yet shows only "NotDone". The history button shows
// once the level has a stored run and opens the level's history card.
class LevelUIItem : public std::enable_shared_from_this<LevelUIItem> {
 public:
  std::string levelKey;
  std::shared_ptr<LevelItem> levelItem;
  zv::Handle<zv::Node> notDone;
  zv::Handle<zv::Node> score;
  zv::Handle<zv::Text> scoreText;
  zv::Handle<zv::Text> percentText;
  zv::Handle<zv::Node> historyButton;
  bool isDone = false;

  // Reads the entry node and wires its button; the item must be owned by a shared_ptr
  // before the button is tapped, so Build makes it.
  static std::shared_ptr<LevelUIItem> Build(zv::Node* entry);

  // Looks the level up again in the game's current catalogue.
  void BindLevel();
  void RefreshLevelState();
  void OnClickButton();
  void OnClickHistory();
};
