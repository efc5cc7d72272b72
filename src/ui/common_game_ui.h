#pragma once

#include "engine/scene/component.h"

namespace zv {
class Text;
}
class LevelObject;

// The HUD every level template carries (time, lives, score) and the result panel shown
// when the level is over.
class CommonGameUI : public zv::Component {
 public:
  zv::Handle<zv::Text> timeText;
  zv::Handle<zv::Text> scoreText;
  zv::Handle<zv::Text> lifeText;
  LevelObject* levelObject = nullptr;
  // The result panel and its lines.
  zv::Handle<zv::Node> endPanel;
  zv::Handle<zv::Text> scoreTextEndPanel;
  zv::Handle<zv::Text> downPercent;

  void Init(LevelObject* lo);
  void RefreshLife(float damage);
  void RefreshTime();
  void AddScore(int count);
  void AddTime(float count);
  // Shows the result panel and records the run.
  void ShowEndPanel();
  // The result panel's OK: the level is destroyed and the level selection returns.
  void OnClickOKButton();
  // The HUD's close button: the level ends at once with the score reached.
  void OnClickClose();

  // The decimal text of a life count in its shortest form ("3", "2.5").
  static std::string LifeText(float life);
};
