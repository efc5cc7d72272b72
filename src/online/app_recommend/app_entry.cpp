/*
 * Builds, fills and updates the button that shows one app. Fill and ApplyIcon reach the icon, name
 * and intro by child index, so Build has to create them in that order and put anything further
 * after them; an entry with fewer than three children is skipped.
 */
#include "online/app_recommend/app_entry.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/online_widgets.h"

namespace OnlineConfigMng::APPRecommend::app_entry {

using namespace widgets;

zv::Node* Build(zv::Node* parent, zv::Vec2 size, bool wide) {
  zv::Image* face = Panel(parent, "App", {0.0f, 0.0f}, size, zv::Color::White(), 28.0f);
  zv::Node* entry = face->node();
  entry->AddComponent<zv::Button>()->transition = zv::Button::Transition::Tint;
  const float iconSide = size.y - 30.0f;
  const float left = -size.x * 0.5f;
  zv::Node* icon =
      RectChild(entry, "Icon", {left + 15.0f + iconSide * 0.5f, 0.0f}, {iconSide, iconSide});
  auto* image = icon->AddComponent<zv::Image>();
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  const float textLeft = left + iconSide + 40.0f;
  // The text ends 20 units short of the right edge, or of the pill when wide. In a wide 600 by 150
  // entry the icon side is 120 and the text runs from -140 to 80, while the pill spans 100 to 270.
  const float textWidth = size.x - iconSide - 60.0f - (wide ? 200.0f : 0.0f);
  const float textX = textLeft + textWidth * 0.5f;
  Label(entry, "Name", "", wide ? 42 : 34, {textX, size.y * 0.17f}, {textWidth, size.y * 0.36f},
        kInk, zv::TextAnchor::MiddleLeft);
  Label(entry, "Intro", "", wide ? 30 : 26, {textX, -size.y * 0.2f}, {textWidth, size.y * 0.34f},
        kCalm, zv::TextAnchor::MiddleLeft);
  if (wide) {
    zv::Image* pill =
        Panel(entry, "Get", {size.x * 0.5f - 115.0f, 0.0f}, {170.0f, 84.0f}, kAccent, 42.0f);
    pill->SetRaycastTarget(false);
    Label(pill->node(), "Text", "获取", 36, {0.0f, 0.0f}, {170.0f, 84.0f}, zv::Color::White());
  }
  return entry;
}

void Fill(zv::Node* entry, const AppShowMessage& app, std::function<void()> onClick) {
  if (entry->childCount() < 3) return;
  if (auto* icon = entry->child(0)->GetComponent<zv::Image>()) icon->SetSprite(app.appIcon);
  if (auto* name = entry->child(1)->GetComponent<zv::Text>()) name->SetText(app.appName);
  if (auto* intro = entry->child(2)->GetComponent<zv::Text>()) intro->SetText(app.appIntro);
  if (auto* button = entry->GetComponent<zv::Button>())
    button->ReplaceListeners(std::move(onClick));
}

bool ApplyIcon(std::vector<AppShowMessage>& rows, zv::Node* content, const std::string& appName,
               const zv::SpritePtr& icon) {
  // Only the rows are dropped here and the shown entries stay as they are, so on false the caller
  // has to fill them again.
  if (!icon) {
    std::erase_if(rows, [&](const AppShowMessage& row) { return row.appName == appName; });
    return false;
  }
  for (AppShowMessage& row : rows)
    if (row.appName == appName) row.appIcon = icon;
  for (std::size_t i = 0; content && i < content->childCount(); ++i) {
    zv::Node* entry = content->child(i);
    if (entry->childCount() < 3) continue;
    auto* name = entry->child(1)->GetComponent<zv::Text>();
    // Entries are matched by the name they show, not by row index, since the rows may have changed
    // after the last fill.
    if (name && name->text() == appName)
      if (auto* image = entry->child(0)->GetComponent<zv::Image>()) image->SetSprite(icon);
  }
  return true;
}

}  // namespace OnlineConfigMng::APPRecommend::app_entry
