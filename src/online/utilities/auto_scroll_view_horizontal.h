#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace zv {
class ScrollView;
}

namespace OnlineConfigMng::Utilities {

// A carousel for a horizontal scroll view: every slideNextTime seconds it slides one
// entry to the left, then moves the first entry to the end, so the entries rotate.
class AutoScrollView_Horizontal : public zv::ClonableComponent<AutoScrollView_Horizontal> {
 public:
  static constexpr double kSlideSeconds = 0.5;

  float slideNextTime = 5.0f;
  int totalItemNum = 0;
  zv::Handle<zv::ScrollView> scrollRect;
  float slideTimer = 0.0f;
  bool sliding = false;

  // Where a slide ends for n entries.
  static float SlideTarget(int n);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void OnSlideDone();
  zv::TweenHandle slide_;
};

}  // namespace OnlineConfigMng::Utilities
