#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

zv::Node* BuildLogo(zv::Node* ui) {
  zv::Node* logo = Backdrop(ui, "LogoUI", kInk)->node();
  Panel(logo, "Halo", {0.0f, 180.0f}, {420.0f, 420.0f}, kAccent, 210.0f);
  Panel(logo, "Core", {0.0f, 180.0f}, {300.0f, 300.0f}, kPaper, 150.0f);
  Label(logo, "Mark", "Z", 220, {0.0f, 180.0f}, {300.0f, 300.0f}, kInk);
  Label(logo, "Name", "Zorvane", 120, {0.0f, -150.0f}, {900.0f, 160.0f}, kPaper);
  Label(logo, "Slogan", Tr("测测你超越了多少人类"), 48, {0.0f, -280.0f}, {900.0f, 80.0f}, kAccent);
  return logo;
}

}  // namespace screen_layouts
