#include "levels/slip_speed/level_object_slip_speed.h"

#include "engine/input/input.h"

void LevelObject_SlipSpeed::GameStart() {
  LevelObject::GameStart();
  isLeft = true;
  ShowSide();
}

void LevelObject_SlipSpeed::OnUpdate() {
  LevelObject::OnUpdate();
  if (!start || done) return;
  bool byKey = false;
  const zv::Vec2 v = ActiveMovement(byKey);
  if (validDistance < -v.y) {
    // Keys slide faster than fingers: such a run is ranked as a keyboard run.
    if (byKey) runInput = RunInput::Keyboard;
    isLeft = !isLeft;
    ShowSide();
    AddScore(1);
    slideAudio.Play();
  }
}

zv::Vec2 LevelObject_SlipSpeed::ActiveMovement(bool& byKey) const {
  using zv::Input;
  using zv::Key;
  // Key presses, not held keys: a key kept down (or repeating) slides once.
  const bool keySlide = isLeft ? Input::GetKeyDown(Key::A) || Input::GetKeyDown(Key::Left)
                               : Input::GetKeyDown(Key::D) || Input::GetKeyDown(Key::Right);
  byKey = keySlide;
  if (keySlide) return {0.0f, -(validDistance + 1.0f)};
  return Input::GetAxis(isLeft ? kLeftAxis : kRightAxis);
}

void LevelObject_SlipSpeed::ShowSide() {
  if (zv::Node* marker = left.get()) marker->SetActive(isLeft);
  if (zv::Node* marker = right.get()) marker->SetActive(!isLeft);
}
