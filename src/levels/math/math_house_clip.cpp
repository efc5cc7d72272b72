/*
 * Builds the clip that bounces the house and switches its light on partway through.
 */
#include "levels/math/math_house_clip.h"

#include <cmath>
#include <numbers>

#include "engine/scene/node.h"

std::shared_ptr<const zv::AnimationClip> MathHouseClip() {
  auto clip = std::make_shared<zv::AnimationClip>();
  clip->name = "计算房子";
  clip->length = 0.8f;
  clip->pose = [](zv::Node& house, float t) {
    // A squash that dies away, pivoting on the house's base.
    const float wave = std::sin(2.0f * std::numbers::pi_v<float> * t) * (1.0f - t);
    // At t = 0.25 the wave is 0.75, which makes the house 0.97 wide and 1.045 high.
    house.SetLocalScale(zv::Vec2{1.0f - 0.04f * wave, 1.0f + 0.06f * wave});
    if (zv::Node* light = house.FindChild("Light")) light->SetActive(t >= 0.35f);
  };
  return clip;
}
