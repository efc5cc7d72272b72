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

zv::Node* FillChild(zv::Node* parent, std::string name) {
  zv::Node* n = parent->CreateRectChild(std::move(name));
  n->SetFillParent();
  return n;
}

zv::Node* RectChild(zv::Node* parent, std::string name, zv::Vec2 position, zv::Vec2 size) {
  zv::Node* n = parent->CreateRectChild(std::move(name));
  n->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  n->SetSizeDelta(size);
  n->SetAnchoredPosition(position);
  return n;
}

zv::Image* Backdrop(zv::Node* parent, std::string name, zv::Color color) {
  zv::Node* n = FillChild(parent, std::move(name));
  auto* image = n->AddComponent<zv::Image>();
  image->SetColor(color);
  n->AddComponent<zv::EdgeFill>();
  return image;
}

zv::Image* Panel(zv::Node* parent, std::string name, zv::Vec2 position, zv::Vec2 size,
                 zv::Color color, float cornerRadius) {
  zv::Node* n = RectChild(parent, std::move(name), position, size);
  auto* image = n->AddComponent<zv::Image>();
  image->SetShape(zv::Shape::RoundedRect);
  image->SetCornerRadius(cornerRadius);
  image->SetColor(color);
  return image;
}

zv::Text* Label(zv::Node* parent, std::string name, std::string text, int fontSize,
                zv::Vec2 position, zv::Vec2 size, zv::Color color, zv::TextAnchor anchor) {
  zv::Node* n = RectChild(parent, std::move(name), position, size);
  auto* label = n->AddComponent<zv::Text>();
  label->SetText(std::move(text));
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(anchor);
  label->SetRaycastTarget(false);
  return label;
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
    image->SetCornerRadius(size.y * 0.18f);
    image->SetColor(fallback);
  }
  return image;
}

zv::Button* TextButton(zv::Node* parent, std::string name, std::string label, zv::Vec2 position,
                       zv::Vec2 size, std::function<void()> onClick, zv::Color color) {
  zv::Image* face = Panel(parent, std::move(name), position, size, color, size.y * 0.5f);
  auto* button = face->node()->AddComponent<zv::Button>();
  Label(face->node(), "Text", std::move(label), static_cast<int>(size.y * 0.42f), {0.0f, 0.0f},
        size, zv::Color::White());
  if (onClick) button->AddListener(std::move(onClick));
  return button;
}

zv::Button* MarkDefault(zv::Button* button, int rank) {
  if (button) button->node()->AddComponent<zv::FocusDefault>()->rank = rank;
  return button;
}

}  // namespace ui_widgets
