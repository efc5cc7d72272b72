#pragma once

#include <string>
#include <string_view>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace zv {
class Component;
}

// The hub between the levels: an entry per level of the catalogue (the entry node is
// named after the level), a way to the final report and back to the title.
class LevelSelect : public zv::Component {
 public:
  // The entries' parent; hidden while a level is being entered or the report is open.
  zv::Handle<zv::Node> content;
  // Shown inside this screen by the online configuration, when it has one.
  zv::Handle<zv::Component> floatingAppRecommendPanel;
  bool isHide = false;

  void Show();
  void Hide();
  // Ignored while the content is hidden.
  void EnterLevel(std::string_view levelName);
  // The final report button.
  void ShowEndAdPanel();
  // The close button: the game starts again from the title screen.
  void Close();
  // Rebuilds the entries' texts from the current catalogue.
  void RefreshEntries();

 private:
  zv::Routine EnterLevelRoutine(std::string levelName);
  void BuildEntries();
  zv::Handle<zv::Node> list_;
};
