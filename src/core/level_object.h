#pragma once

#include <memory>

#include "core/level_item.h"
#include "core/run_input.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace zv {
class Text;
}

// What a level tells whoever shows it, raised after the level's own fields changed. The
// HUD listens to these; the level never calls into a screen.
struct LevelEvents {
  // Init has placed the level; the listener sets itself up for it before the game starts.
  zv::Event<> OnInit;
  // Lives changed by this damage (0 when the game starts).
  zv::Event<float> OnLifeChanged;
  // The time ran down this frame.
  zv::Event<> OnTimeChanged;
  // Seconds added to the time (negative: taken).
  zv::Event<float> OnTimeAdded;
  // Points added to the score (negative: taken).
  zv::Event<int> OnScoreAdded;
  // The level is over: the result is to be shown and recorded.
  zv::Event<> OnDone;
};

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
  // The HUD among the level's children (CommonGameUI::Of reads it); it binds itself when
  // it enters the scene.
  zv::Handle<zv::Component> gameUI;
  zv::Handle<zv::Text> messageText;
  bool done = false;
  bool start = false;
  // How this run is played; a level whose keys score marks it Keyboard.
  RunInput runInput = RunInput::Pointer;
  LevelEvents events;

  // Virtual operations, in slot order. Once the level is done, AddScore, AddTime and Hit
  // change nothing.
  virtual void Init(std::shared_ptr<LevelItem> li);
  virtual void GameStart();
  virtual void OnDone();
  virtual void AddScore(int count);
  virtual void AddTime(float count);
  virtual void OnUpdate();
  virtual void Hit(float damage);

  // Whether the level reads keys of its own while it runs (arrows, Space, ...): then the
  // HUD holds the keyboard for it. A level played by tapping its buttons says no, and the
  // focus ring moves over its board instead.
  virtual bool ReadsOwnKeys() const { return true; }

  // Game seconds since Init, when the level started after the countdown; game time stands
  // still once the level is over, so at the result this is the length of the run.
  double RunSeconds() const;

 protected:
  void Update() final;
  void OnDestroy() override;

 private:
  double runStartTime_ = 0.0;
};
