#pragma once

#include <memory>

#include "core/level_item.h"
#include "engine/scene/component.h"

namespace zv {
class Text;
}
class CommonGameUI;

// Base of every mini-game level: score, an optional countdown of time, optional lives,
// the level's world objects, its HUD and the moment the level is over. A level template's
// root carries a subclass; subclasses override the virtual operations and call the base
// operation from their override.
class LevelObject : public zv::Component {
 public:
  // Authored on the template.
  float timeLimit = 0.0f;  // > 0: the level is timed
  int lifeMax = 0;         // > 0: the HUD shows lives
  // Set at run time.
  int score = 0;
  float time = 0.0f;
  float life = 0.0f;
  // The level's world (outside the UI layer), copied under the game manager's sceneSpeace
  // at Init; only clonable components are copied.
  std::shared_ptr<zv::Node> scenePrefab;
  zv::Handle<zv::Node> sceneObject;
  std::shared_ptr<LevelItem> levelItem;
  // By default the CommonGameUI found among the level's children.
  zv::Handle<CommonGameUI> gameUI;
  zv::Handle<zv::Text> messageText;
  bool done = false;
  bool start = false;

  // Virtual operations, in slot order.
  virtual void Init(std::shared_ptr<LevelItem> li);
  virtual void GameStart();
  virtual void OnDone();
  virtual void AddScore(int count);
  virtual void AddTime(float count);
  virtual void OnUpdate();
  virtual void Hit(float damage);

 protected:
  void Awake() override;
  void Update() final;
  void OnDestroy() override;

 private:
  CommonGameUI* BoundUI();
};
