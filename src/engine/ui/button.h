#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/input/pointer_handlers.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/ui/control_look.h"
#include "engine/ui/graphic.h"

namespace zv {

// What a copy of a button takes over: its look and settings.
struct ButtonSettings {
  // How a press shows: the node shrinks a little, or the graphic darkens.
  enum class Transition { None, Scale, Tint };

  Transition transition = Transition::Scale;
  float pressedScale = 0.92f;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  // The graphic tinted by the look; the graphic on the button's node when empty.
  Handle<Graphic> targetGraphic;

  bool operator==(const ButtonSettings&) const = default;
  void Remap(const CloneMap& map) { targetGraphic = map.Remap(targetGraphic); }

 protected:
  bool interactable_ = true;
};

// A clickable control. It takes pointers only while interactable (its own flag and every
// canvas group above it); otherwise it looks dimmed and presses pass through it to
// whatever handles them further up.
class Button : public ClonableComponent<Button>,
               public ButtonSettings,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  using Settings = ButtonSettings;

  Button() = default;
  // A copy keeps the settings but none of the listeners: they belong to the code that added
  // them to the original.
  Button(const Button& other);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, enabled, active and not inside a non-interactable canvas group.
  bool IsInteractable() const;
  bool pressed() const { return pressCount_ > 0; }

  Event<>::Id AddListener(std::function<void()> listener) {
    return onClick.Add(std::move(listener));
  }
  void RemoveListener(Event<>::Id id) { onClick.Remove(id); }
  void RemoveAllListeners() { onClick.Clear(); }
  // Drops every listener and adds this one.
  Event<>::Id ReplaceListeners(std::function<void()> listener);
  // Clicks the button from code (ignored when not interactable).
  void Click();

  Event<> onClick;

  bool AcceptsPointer() const override { return IsInteractable(); }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

  // Applies the look now (it is also applied after every frame's updates).
  void RefreshLook();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Graphic* Target() const;
  int pressCount_ = 0;
  ControlLook look_;
};

}  // namespace zv
