/*
 * Turns a pressed direction key into a dial angle in quarter steps: the key maps to an angle,
 * which is refused when it lies opposite the quarter the dial points at now.
 */
#include "levels/rotate_speed/dial_keys.h"

#include <array>
#include <cmath>

#include "engine/input/input.h"

namespace dial_keys {

namespace {

// The quarter (0 up, 1 left, 2 down, 3 right: counter-clockwise) nearest to an angle.
int QuarterOf(float angle) {
  // fmod keeps the sign, hence the second pass: -90 becomes 270, quarter 3. An angle of 350 rounds
  // to 4, which % 4 brings back to 0.
  const float turned = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
  return static_cast<int>(std::lround(turned / 90.0f)) % 4;
}

}  // namespace

std::optional<float> KeyAngle(zv::Key key) {
  switch (key) {
    case zv::Key::Up:
    case zv::Key::W:
      return 0.0f;
    case zv::Key::Left:
    case zv::Key::A:
      return 90.0f;
    case zv::Key::Down:
    case zv::Key::S:
      return 180.0f;
    case zv::Key::Right:
    case zv::Key::D:
      return -90.0f;
    default:
      return std::nullopt;
  }
}

std::optional<float> TurnTo(float dialAngle, zv::Key key) {
  const std::optional<float> target = KeyAngle(key);
  if (!target) return std::nullopt;
  // Without the + 4, Down to Up would give -2 and slip through.
  if ((QuarterOf(*target) - QuarterOf(dialAngle) + 4) % 4 == 2) return std::nullopt;
  return target;
}

std::optional<zv::Key> PressedThisFrame() {
  static constexpr std::array kKeys{zv::Key::Up, zv::Key::Right, zv::Key::Down, zv::Key::Left,
                                    zv::Key::W,  zv::Key::D,     zv::Key::S,    zv::Key::A};
  for (zv::Key key : kKeys)
    if (zv::Input::GetKeyDown(key)) return key;
  return std::nullopt;
}

}  // namespace dial_keys
