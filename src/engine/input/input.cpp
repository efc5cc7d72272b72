/*
 * Keeps key state and named axes in static storage, written during the input phase and polled by
 * callers. BeginFrame has to run before the frame's SetKeyState calls, since it clears the press
 * flags they set. Axis sources are held as raw pointers, so a source must unregister before it is
 * destroyed.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace zv {

Vec2 Input::GetAxis(std::string_view name) {
  for (auto& o : overrides_)
    if (o.name == name) return o.value;
  // Walks backwards so the latest registration wins when sources share a name.
  for (auto it = axes_.rbegin(); it != axes_.rend(); ++it)
    if ((*it)->AxisName() == name) return (*it)->ReadAxis();
  return {};
}

bool Input::HasAxis(std::string_view name) {
  return std::any_of(axes_.begin(), axes_.end(),
                     [&](const AxisSource* s) { return s->AxisName() == name; });
}

bool Input::GetKey(Key key) {
  auto i = static_cast<std::size_t>(key);
  return i < kKeys && held_[i];
}

bool Input::GetKeyDown(Key key) {
  auto i = static_cast<std::size_t>(key);
  return i < kKeys && pressedThisFrame_[i];
}

void Input::ConsumeKeyDown(Key key) {
  auto i = static_cast<std::size_t>(key);
  if (i < kKeys) pressedThisFrame_[i] = false;
}

Vec2 Input::KeyboardStick() {
  Vec2 v{};
  if (GetKey(Key::Left) || GetKey(Key::A)) v.x -= 1.0f;
  if (GetKey(Key::Right) || GetKey(Key::D)) v.x += 1.0f;
  if (GetKey(Key::Down) || GetKey(Key::S)) v.y -= 1.0f;
  if (GetKey(Key::Up) || GetKey(Key::W)) v.y += 1.0f;
  // Opposite keys cancel out. A diagonal (1, 1) has length 1.41 and becomes about (0.71, 0.71).
  return v.SqrLength() > 1.0f ? v.Normalized() : v;
}

Event<>& Input::onBack() {
  static Event<> event;
  return event;
}

void Input::RegisterAxis(AxisSource* source) {
  if (!source) return;
  // Removing it first keeps one entry per source and makes a repeated registration the newest.
  UnregisterAxis(source);
  axes_.push_back(source);
}

void Input::UnregisterAxis(AxisSource* source) {
  std::erase(axes_, source);
}

void Input::SetAxisOverride(std::string name, Vec2 value) {
  for (auto& o : overrides_)
    if (o.name == name) {
      o.value = value;
      return;
    }
  overrides_.push_back({std::move(name), value});
}

void Input::ClearAxisOverride(std::string_view name) {
  std::erase_if(overrides_, [name](const Override& o) { return o.name == name; });
}

void Input::BeginFrame() {
  pressedThisFrame_.fill(false);
  for (AxisSource* s : axes_) s->BeginInputFrame();
}

double Input::KeyChangeTime(Key key) {
  auto i = static_cast<std::size_t>(key);
  return i < kKeys ? changeTime_[i] : 0.0;
}

void Input::SetKeyState(Key key, bool down, double when) {
  auto i = static_cast<std::size_t>(key);
  if (i >= kKeys) return;
  // An auto-repeated down finds the key already held, so neither the time nor the press flag
  // changes.
  if (down != held_[i]) changeTime_[i] = when;
  if (down && !held_[i]) {
    pressedThisFrame_[i] = true;
    held_[i] = true;
    if (key == Key::Escape) onBack().Raise();
    return;
  }
  // The press flag stays set, so a tap that ends within its own frame still shows in GetKeyDown.
  held_[i] = down;
}

void Input::Reset() {
  held_.fill(false);
  pressedThisFrame_.fill(false);
  changeTime_.fill(0.0);
  overrides_.clear();
  onBack().Clear();
}

}  // namespace zv
