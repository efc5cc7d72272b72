#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

// Shows a node of the level's world on the screen: each Follow puts the picture at the
// world node's place (scaled from world units to design units), turn, scale and
// visibility. The world itself draws nothing, so it never shows through other screens.
class TackStickMirror : public zv::ClonableComponent<TackStickMirror> {
 public:
  // Design units per world unit.
  static constexpr float kUnitsPerWorld = 100.0f;

  // The name of the world node this picture follows.
  std::string sourceName;
  zv::Handle<zv::Node> source;

  // Finds the source under the world's root by name.
  void Bind(zv::Node* worldRoot);
  // Takes the source's pose now (the level calls it after every frame's physics and turns).
  void Follow();
};
