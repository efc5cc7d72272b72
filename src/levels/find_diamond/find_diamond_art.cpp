/*
 * Adds one picture node per call and settles its look at once, keeping nothing between calls.
 */
#include "levels/find_diamond/find_diamond_art.h"

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "ui/ui_widgets.h"

namespace find_diamond_art {

zv::Image* Picture(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
                   zv::Vec2 size, zv::Color fallback) {
  zv::Node* node = ui_widgets::RectChild(parent, std::move(name), position, size);
  auto* image = node->AddComponent<zv::Image>();
  // Pictures are for show only and leave clicks to whatever lies behind them.
  image->SetRaycastTarget(false);
  const std::string path = std::string("art/find_diamond/") + sprite;
  if (auto loaded = zv::AssetStore::Load<zv::Sprite>(path)) {
    image->SetSprite(std::move(loaded));
    image->SetPreserveAspect(true);
    // White as a tint leaves the sprite's own colours unchanged.
    image->SetColor(zv::Color::White());
  } else {
    zv::Log::Errorf("找不到图片{}", path);
    image->SetShape(zv::Shape::RoundedRect);
    // Corners follow the height: a picture 100 high gets a radius of 18.
    image->SetCornerRadius(size.y * 0.18f);
    image->SetColor(fallback);
  }
  return image;
}

}  // namespace find_diamond_art
