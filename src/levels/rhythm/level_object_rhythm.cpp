#include "levels/rhythm/level_object_rhythm.h"

#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "levels/kit/paused_ending.h"
#include "levels/kit/press_pad.h"
#include "levels/kit/world_view.h"
#include "levels/rhythm/rhythm_game_scene_controller.h"

void LevelObject_Rhythm::Init(std::shared_ptr<LevelItem> li) {
  LevelObject::Init(std::move(li));
}

void LevelObject_Rhythm::GameStart() {
  LevelObject::GameStart();
  zv::Node* world = sceneObject.get();
  sceneController = world ? world->GetComponent<RhythmGameSceneController>() : nullptr;
  RhythmGameSceneController* controller = sceneController.get();
  if (!controller) {
    zv::Log::Error("节奏关卡的场景没有RhythmGameSceneController");
    return;
  }
  if (WorldView* view = worldView.get()) {
    view->world = world;
    view->eye = world->FindChild("Camera");
  }
  controller->levelObject = this;
  controller->StartGame();
  if (PressPad* pad = tapPad.get()) {
    zv::Handle<LevelObject_Rhythm> self(this);
    pad->onPress.Add([self](double when) {
      if (LevelObject_Rhythm* level = self.get()) level->ClickAt(when);
    });
  }
}

void LevelObject_Rhythm::Click() {
  ClickAt(zv::EventSystem::Instance().eventTime());
}

void LevelObject_Rhythm::ClickAt(double eventTime) {
  // Once the ending has begun the game time is frozen: a tap would meet a stopped clock.
  if (done || ending_) return;
  if (RhythmGameSceneController* controller = sceneController.get())
    controller->OnClickAt(eventTime);
}

void LevelObject_Rhythm::OnDone() {
  // The ending runs once: a second call (the close button during the freeze) would show
  // and record the result twice.
  if (done || ending_) return;
  ending_ = true;
  zv::StartRoutine(this, OnDoneIE());
}

zv::Routine LevelObject_Rhythm::OnDoneIE() {
  zv::Handle<RhythmGameSceneController> controller = sceneController;
  return PausedEnding(*this, kEndPause, [controller] {
    if (controller) controller->GameOver();
  });
}

void LevelObject_Rhythm::Hit(float damage) {
  LevelObject::Hit(damage);
  if (damage > 0.0f) hitAudio.Play();
}
