#pragma once

#include <memory>

#include "engine/scene/node.h"

struct LevelConfig;

// The tutorial card of a level that has no hand-made tutorial: the level's name, the
// ability it tests with its icon, and its instructions ("levelMessageSort_" + name).
class TeachTemplates {
 public:
  // The width the card is laid out for (the tutorial scroll view's width).
  static constexpr float kWidth = 840.0f;

  // Registers the card under the level's tutorial path unless a tutorial is there.
  static void RegisterMissing(const LevelConfig& config);
  static std::shared_ptr<zv::Node> Build(const LevelConfig& config);
};
