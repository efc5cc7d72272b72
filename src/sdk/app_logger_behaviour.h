#pragma once

#include "engine/scene/component.h"

// Forwards the app's start, pause, resume and quit to the analytics library. On desktop
// the window losing focus stands for a pause and regaining it for a resume; the app
// calls OnApplicationPause and OnApplicationQuit. Those are class-level, like the pause
// state, so forwarding goes on after a scene reload has dropped the object.
class AppLoggerBehaviour : public zv::Component {
 public:
  static inline bool _pauseStatus = false;

  static void OnApplicationPause(bool pauseStatus);
  static void OnApplicationQuit();

 protected:
  void Awake() override;
};
