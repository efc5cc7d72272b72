/*
 * Builds the screens' texts, backdrops, pictures and default-button marks on top of the widget kit
 * and the asset store. The node builders hand back the component they made or were given, so a
 * caller can go on setting it up.
 */
#include "ui/ui_widgets.h"

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/edge_fill.h"
#include "engine/ui/focus_skip.h"
#include "engine/ui/image.h"
#include "services/multilang_manager.h"

namespace ui_widgets {

std::string Tr(const char* key) {
  return MutilangManager::GetMuti(key);
}

zv::Image* Backdrop(zv::Node* parent, std::string name, zv::Color color) {
  zv::Image* image = zv::widget_kit::Backdrop(parent, std::move(name), color);
  image->node()->AddComponent<zv::EdgeFill>();
  return image;
}

zv::Image* Picture(zv::Node* parent, std::string name, const std::string& sprite, zv::Vec2 position,
                   zv::Vec2 size, zv::Color fallback, zv::Shape fallbackShape) {
  zv::Node* n = RectChild(parent, std::move(name), position, size);
  auto* image = n->AddComponent<zv::Image>();
  image->SetRaycastTarget(false);
  if (auto loaded = zv::AssetStore::Load<zv::Sprite>(sprite)) {
    image->SetSprite(std::move(loaded));
    image->SetPreserveAspect(true);
  } else {
    zv::Log::Errorf("找不到图片{}", sprite);
    image->SetShape(fallbackShape);
    // The radius follows the height alone: a size of 300 by 100 gives 18, whatever the width.
    image->SetCornerRadius(size.y * 0.18f);
    image->SetColor(fallback);
  }
  return image;
}

zv::Button* MarkDefault(zv::Button* button, int rank) {
  // A null button is handed back as it came, so the caller's own null check still works on the
  // result.
  if (button) button->node()->AddComponent<zv::FocusDefault>()->rank = rank;
  return button;
}

}  // namespace ui_widgets
