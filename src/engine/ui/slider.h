#pragma once

#include "engine/core/event.h"
#include "engine/input/pointer_handlers.h"
#include "engine/scene/component.h"
#include "engine/ui/control_look.h"
#include "engine/ui/graphic.h"

namespace zv {

// What a copy of a slider takes over: its parts, settings and value.
struct SliderSettings {
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  bool wholeNumbers = false;
  Handle<Node> fillRect;
  Handle<Node> handleRect;
  Handle<Graphic> targetGraphic;
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

  bool operator==(const SliderSettings&) const = default;
  void Remap(const CloneMap& map) {
    fillRect = map.Remap(fillRect);
    handleRect = map.Remap(handleRect);
    targetGraphic = map.Remap(targetGraphic);
  }

 protected:
  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool interactable_ = true;
};

// A value between min and max set by pressing or dragging along the node. The fill rect
// stretches from the start to the value, the handle rect sits at the value.
class Slider : public ClonableComponent<Slider>,
               public SliderSettings,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IDragHandler {
 public:
  using Settings = SliderSettings;

  Slider() = default;
  // A copy keeps the settings but not the listeners of the original.
  Slider(const Slider& other);

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Sets the range; the value is pulled inside it (raising onValueChanged if it moves).
  void SetRange(float min, float max);
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool IsInteractable() const;

  // Raised with the new value whenever it changes, by the player or by SetValue.
  Event<float> onValueChanged;

  bool AcceptsPointer() const override { return IsInteractable(); }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  // Puts the fill and handle rects where the value says.
  void UpdateVisuals();

 protected:
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void FollowPointer(Vec2 screen);
  int pointerId_ = -1;
  ControlLook look_;
};

}  // namespace zv
