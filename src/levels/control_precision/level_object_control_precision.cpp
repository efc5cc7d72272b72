/*
 * Connects the scene copy to the screen: GameStart finds the controller, gives its world and
 * camera to the view and routes touches to it, and OnDone silences the growth sound.
 */
#include "levels/control_precision/level_object_control_precision.h"

#include "engine/core/log.h"
#include "levels/control_precision/control_precision_controller.h"
#include "levels/kit/press_pad.h"
#include "levels/kit/world_view.h"

void LevelObject_ControlPrecision::GameStart() {
  LevelObject::GameStart();
  zv::Node* world = sceneObject.get();
  controller = world ? world->GetComponent<ControlPrecisionController>() : nullptr;
  ControlPrecisionController* c = controller.get();
  if (!c) {
    zv::Log::Error("搭桥关卡的场景没有ControlPrecisionController");
    return;
  }
  if (WorldView* view = worldView.get()) {
    view->world = world;
    view->eye = c->mainCam;
  }
  if (PressPad* pad = touchPad.get()) {
    zv::Handle<ControlPrecisionController> target(c);
    // Held as a handle, so a touch that arrives after the controller is gone does nothing.
    pad->onPress.Add([target](double when) {
      if (ControlPrecisionController* ctl = target.get()) ctl->StartMakingWood(when);
    });
    pad->onRelease.Add([target](double when) {
      if (ControlPrecisionController* ctl = target.get()) ctl->EndMakingWood(when);
    });
  }
  c->Init(this);
}

void LevelObject_ControlPrecision::OnDone() {
  LevelObject::OnDone();
  // The sound loops, and the level can end while a finger is still down.
  extendingWoodAudio.Stop();
}
