/*
 * Connects the screen to the world where the turns run. GameStart finds the controller in the
 * world and starts it; from then on a tap or the space bar just raises isClick, which the
 * controller reads and clears in its own update. After that the pictures are moved to match the
 * world.
 */
#include "levels/tack_stick/level_object_tack_stick.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "levels/kit/paused_ending.h"
#include "levels/tack_stick/tack_stick_game_scene_controller.h"
#include "levels/tack_stick/tack_stick_mirror.h"

void LevelObject_TackStick::GameStart() {
  LevelObject::GameStart();
  zv::Node* world = sceneObject.get();
  sceneController = world ? world->GetComponent<TackStickGameSceneController>() : nullptr;
  if (zv::Node* view = worldView.get())
    for (std::size_t i = 0; i < view->childCount(); ++i)
      if (auto* mirror = view->child(i)->GetComponent<TackStickMirror>()) mirror->Bind(world);
  TackStickGameSceneController* controller = sceneController.get();
  if (!controller) {
    zv::Log::Error("接住木棍的场景没有控制器");
    return;
  }
  // Init comes first: it gives the controller its level and subscribes it to misses before the
  // first turn begins.
  controller->Init(this);
  controller->StartGame();
}

void LevelObject_TackStick::OnUpdate() {
  LevelObject::OnUpdate();
  // The space bar is the desktop's tap; a key held down or repeating taps once.
  if (zv::Input::GetKeyDown(zv::Key::Space)) Click();
}

void LevelObject_TackStick::Click() {
  if (!start || done || ending_) return;
  isClick = true;
}

void LevelObject_TackStick::Hit(float damage) {
  LevelObject::Hit(damage);
  if (damage > 0.0f) hitAudio.Play();
}

void LevelObject_TackStick::OnDone() {
  // The last miss and the close button may both end the run; it is recorded once.
  if (done || ending_) return;
  // Set before the routine starts, so a second call during the pause stops at the guard above, and
  // Click ignores taps from here on.
  ending_ = true;
  zv::StartRoutine(this, OnDoneIE());
}

zv::Routine LevelObject_TackStick::OnDoneIE() {
  return PausedEnding(*this, kEndPause);
}

void LevelObject_TackStick::LateUpdate() {
  zv::Node* view = worldView.get();
  if (!view) return;
  for (std::size_t i = 0; i < view->childCount(); ++i)
    if (auto* mirror = view->child(i)->GetComponent<TackStickMirror>()) mirror->Follow();
}
