/*
 * Maps between world units, output pixels and window points for an orthographic view, and lists
 * the enabled cameras. The point conversions all go through the one affine from WorldToPixels or
 * its inverse, so both directions agree. The output size is read on each call, so results follow a
 * resize.
 */
#include "engine/world/camera.h"

#include <algorithm>
#include <vector>

#include "engine/render/display.h"
#include "engine/ui/canvas.h"

namespace zv {

namespace {

std::vector<Camera*>& Registry() {
  // Never destroyed: a scene torn down at exit still unregisters its cameras.
  static auto& cameras = *new std::vector<Camera*>();
  return cameras;
}

}  // namespace

Camera* Camera::main() {
  return Registry().empty() ? nullptr : Registry().front();
}

float Camera::aspect() const {
  Vec2 px = Canvas::OutputPixels();
  return px.x / px.y;
}

Vec2 Camera::viewSize() const {
  return {2.0f * size_ * aspect(), 2.0f * size_};
}

float Camera::pixelsPerUnit() const {
  return Canvas::OutputPixels().y / (2.0f * size_);
}

Affine Camera::WorldToPixels() const {
  Vec2 px = Canvas::OutputPixels();
  Vec2 c = node() ? node()->position() : Vec2{};
  float s = pixelsPerUnit();
  // Y is negated because world y rises while pixel y grows downward. With size 5, an output 1000
  // pixels high and the camera at y 0, s is 100, so world y 1 lands at pixel y 400.
  return {s, 0.0f, 0.0f, -s, px.x * 0.5f - c.x * s, px.y * 0.5f + c.y * s};
}

Vec2 Camera::WorldToPixel(Vec2 world) const {
  return WorldToPixels().Apply(world);
}
Vec2 Camera::PixelToWorld(Vec2 pixel) const {
  return WorldToPixels().Inverse().Apply(pixel);
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
  Vec2 ppp = Display::Instance().pixelsPerPoint();
  Vec2 p = WorldToPixel(world);
  return {p.x / ppp.x, p.y / ppp.y};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 windowPoint) const {
  return PixelToWorld(windowPoint.Scale(Display::Instance().pixelsPerPoint()));
}

void Camera::OnEnable() {
  Registry().push_back(this);
}

void Camera::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace zv
