/*
 * Scores downward slides that alternate between two sides. Each frame the active side's movement
 * is read, and one past the threshold swaps side and marker and adds a point.
 */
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
  const zv::Vec2 v = ActiveMovement();
  // Down is negative y and the test is strict: with validDistance 15, -15 fails and -16, which a
  // key press yields, scores.
  if (validDistance < -v.y) {
    isLeft = !isLeft;
    ShowSide();
    AddScore(1);
    slideAudio.Play();
  }
}

zv::Vec2 LevelObject_SlipSpeed::ActiveMovement() const {
  using zv::Input;
  using zv::Key;
  // Key presses, not held keys: a key kept down (or repeating) slides once.
  const bool keySlide = isLeft ? Input::GetKeyDown(Key::A) || Input::GetKeyDown(Key::Left)
                               : Input::GetKeyDown(Key::D) || Input::GetKeyDown(Key::Right);
  if (keySlide) return {0.0f, -(validDistance + 1.0f)};
  return Input::GetAxis(isLeft ? kLeftAxis : kRightAxis);
}

void LevelObject_SlipSpeed::ShowSide() {
  if (zv::Node* marker = left.get()) marker->SetActive(isLeft);
  if (zv::Node* marker = right.get()) marker->SetActive(!isLeft);
}
