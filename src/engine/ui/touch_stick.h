#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/input/pointer_handlers.h"
#include "engine/scene/component.h"

namespace zv {

// What a copy of a touch stick takes over: its axis, reach and knob.
struct TouchStickSettings {
  std::string axisName = "Touchpad0";
  // Deflection radius in design units.
  float radius = 150.0f;
  bool keyboardControl = true;
  // The knob drawn at the deflection (optional).
  Handle<Node> knob;

  bool operator==(const TouchStickSettings&) const = default;
  void Remap(const CloneMap& map) { knob = map.Remap(knob); }
};

// An on-screen stick: a finger pressed on the node pulls the axis towards itself, each
// component in [-1, 1] at `radius` from the centre and beyond; (0, 0) when released. With
// no finger on it the arrow keys and WASD drive it.
class TouchStick : public ClonableComponent<TouchStick>,
                   public TouchStickSettings,
                   public AxisSource,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  using Settings = TouchStickSettings;

  const std::string& AxisName() const override { return axisName; }
  Vec2 ReadAxis() const override;
  bool held() const { return pointerId_ >= 0; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Vec2 FingerDeflection() const;
  int pointerId_ = -1;
};

}  // namespace zv
