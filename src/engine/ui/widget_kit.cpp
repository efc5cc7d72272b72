/*
 * Builds node subtrees in layers: two helpers create and place a bare rect child, others attach an
 * image or text to it, and the button combines a panel with a label. Each returns a pointer to
 * what it made for further setup, and the parent must not be null.
 */
#include "engine/ui/widget_kit.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace zv::widget_kit {

Node* FillChild(Node* parent, std::string name) {
  Node* n = parent->CreateRectChild(std::move(name));
  n->SetFillParent();
  return n;
}

Node* RectChild(Node* parent, std::string name, Vec2 position, Vec2 size) {
  Node* n = parent->CreateRectChild(std::move(name));
  // Both anchors meet at the parent's centre, so the size delta is the full size.
  n->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  n->SetSizeDelta(size);
  n->SetAnchoredPosition(position);
  return n;
}

Image* Backdrop(Node* parent, std::string name, Color color) {
  auto* image = FillChild(parent, std::move(name))->AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Image* Panel(Node* parent, std::string name, Vec2 position, Vec2 size, Color color,
             float cornerRadius) {
  auto* image = RectChild(parent, std::move(name), position, size)->AddComponent<Image>();
  image->SetShape(Shape::RoundedRect);
  image->SetCornerRadius(cornerRadius);
  image->SetColor(color);
  return image;
}

Text* Label(Node* parent, std::string name, std::string text, int fontSize, Vec2 position,
            Vec2 size, Color color, TextAnchor anchor) {
  auto* label = RectChild(parent, std::move(name), position, size)->AddComponent<Text>();
  label->SetText(std::move(text));
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(anchor);
  label->SetRaycastTarget(false);
  return label;
}

Button* TextButton(Node* parent, std::string name, std::string label, Vec2 position, Vec2 size,
                   std::function<void()> onClick, Color color) {
  // A radius of half the height makes the ends round: height 90 gives 45.
  Image* face = Panel(parent, std::move(name), position, size, color, size.y * 0.5f);
  auto* button = face->node()->AddComponent<Button>();
  // The font size follows the height and is truncated: 90 gives 37.8, hence 37.
  Label(face->node(), "Text", std::move(label), static_cast<int>(size.y * 0.42f), {0.0f, 0.0f},
        size, Color::White());
  // An empty callback is not registered.
  if (onClick) button->AddListener(std::move(onClick));
  return button;
}

}  // namespace zv::widget_kit
