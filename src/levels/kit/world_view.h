#pragma once

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"

// What a copy of a world view takes over: the world, the eye and the reach.
struct WorldViewSettings {
  zv::Handle<zv::Node> world;
  zv::Handle<zv::Node> eye;
  float viewHeight = 10.0f;

  bool operator==(const WorldViewSettings&) const = default;
  void Remap(const zv::CloneMap& map);
};

// A window onto a level's world inside the interface: it draws the world renderers under
// world through an eye (a camera node) that sees viewHeight world units across the
// rectangle's height, clipped to the rectangle. The world takes the interface's draw
// order, so the level's own backdrop lies under it and its HUD over it.
class WorldView : public zv::ClonableComponent<WorldView, zv::Graphic>, public WorldViewSettings {
 public:
  using Settings = WorldViewSettings;

  // The world point shown at a local point of the rectangle.
  zv::Vec2 LocalToWorld(zv::Vec2 local) const;

 protected:
  void OnDraw(const zv::UiDrawContext& ctx, const zv::Affine& toPixels,
              const zv::Color& tint) override;

 private:
  zv::Affine WorldToLocal() const;
};
