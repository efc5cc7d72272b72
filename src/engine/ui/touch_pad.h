#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/input/pointer_handlers.h"
#include "engine/scene/component.h"

namespace zv {

// An on-screen pad: the axis is the movement this frame of the finger that pressed on
// the node, in design units times `sensitivity` (y negative for a downward slide);
// (0, 0) when no finger is on it or it did not move.
class TouchPad : public ClonableComponent<TouchPad>,
                 public AxisSource,
                 public IPointerDownHandler,
                 public IPointerUpHandler {
 public:
  std::string axisName = "Touchpad0";
  float sensitivity = 1.0f;

  const std::string& AxisName() const override { return axisName; }
  Vec2 ReadAxis() const override;
  void BeginInputFrame() override;
  bool held() const { return pointerId_ >= 0; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 CurrentPosition() const;
  int pointerId_ = -1;
  Vec2 frameStart_{};
  // The finger lifted this frame: its last movement still counts until the next frame.
  bool released_ = false;
  Vec2 releasePosition_{};
};

}  // namespace zv
