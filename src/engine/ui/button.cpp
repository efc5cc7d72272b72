/*
 * Turns pointer events into a press count and clicks into listener calls, and derives the button's
 * look from that state. The look is recomputed from scratch after each change and again in
 * LateUpdate, so a canvas group switched off further up shows on the button without notifying it.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"

namespace zv {

Button::Button(const Button& other)
    : ClonableComponent(other),
      ButtonSettings(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerClickHandler(other) {}

void Button::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressCount_ = 0;
  RefreshLook();
}

bool Button::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(node());
}

Event<>::Id Button::ReplaceListeners(std::function<void()> listener) {
  onClick.Clear();
  return onClick.Add(std::move(listener));
}

void Button::Click() {
  if (IsInteractable()) onClick.Raise();
}

void Button::OnPointerDown(PointerEventData&) {
  ++pressCount_;
  RefreshLook();
}

void Button::OnPointerUp(PointerEventData&) {
  // The count may already be 0 here, because SetInteractable(false), OnDisable and RefreshLook
  // reset it in the middle of a press. At -1, the next press would only bring it back to 0 and not
  // show.
  if (pressCount_ > 0) --pressCount_;
  RefreshLook();
}

void Button::OnPointerClick(PointerEventData&) {
  Click();
}

void Button::OnEnable() {
  RefreshLook();
}

void Button::OnDisable() {
  pressCount_ = 0;
  // Leave the node at its own scale and colour: a disabled control draws as it is.
  look_.Apply(Target(), node(), Color::White(), 1.0f);
}

void Button::LateUpdate() {
  RefreshLook();
}

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return node() ? node()->GetComponent<Graphic>() : nullptr;
}

void Button::RefreshLook() {
  bool active = IsInteractable();
  if (!active) pressCount_ = 0;
  Color tint = Color::White();
  float scale = 1.0f;
  if (!active) {
    tint = disabledColor;
  } else if (pressed()) {
    if (transition == Transition::Tint) tint = pressedColor;
    if (transition == Transition::Scale) scale = pressedScale;
  }
  look_.Apply(Target(), node(), tint, scale);
}

}  // namespace zv
