/*
 * Builds the countdown page as a ring, a number and a message on a backdrop, and hands both texts
 * to the CoutDownUI it returns.
 */
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/cout_down_ui.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

CoutDownUI* BuildCountdown(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "CoutDownUI", zv::Color(0.17f, 0.18f, 0.26f, 0.85f))->node();
  auto* countdown = n->AddComponent<CoutDownUI>();
  // A radius of 180 on a 360 square makes a circle.
  Panel(n, "Ring", {0.0f, 120.0f}, {360.0f, 360.0f}, kAccent, 180.0f);
  countdown->timeText =
      Label(n, "Number", "3", 200, {0.0f, 120.0f}, {360.0f, 360.0f}, zv::Color::White());
  countdown->message = Label(n, "Message", "", 46, {0.0f, -200.0f}, {900.0f, 200.0f}, kPaper);
  return countdown;
}

}  // namespace screen_layouts
