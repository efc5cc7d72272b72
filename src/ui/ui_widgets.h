#pragma once

#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_kit.h"

namespace zv {
class Button;
class Image;
}  // namespace zv

// Small builders for the screens' node trees: the widget kit's, and those only the
// screens use (the language table, pictures, backdrops out to the window's edges).
namespace ui_widgets {

using zv::widget_kit::kAccent;
using zv::widget_kit::kCalm;
using zv::widget_kit::kInk;
using zv::widget_kit::kMuted;
using zv::widget_kit::kPaper;

// The text for a key in the player's language.
std::string Tr(const char* key);

using zv::widget_kit::FillChild;
using zv::widget_kit::Label;
using zv::widget_kit::Panel;
using zv::widget_kit::RectChild;
using zv::widget_kit::TextButton;

// A full-screen backdrop that also catches taps meant for what lies under it; in a window
// of another shape than the page its colour is carried out to the window's edges.
zv::Image* Backdrop(zv::Node* parent, std::string name, zv::Color color);
// A picture of the sprite at the asset path (e.g. "art/screens/logo"), aspect kept, not a
// tap target; a missing file is logged and drawn as the fallback shape (a disc, or a
// rectangle with corners rounded by 18 % of its height) in the fallback colour, so the
// screen stays usable.
zv::Image* Picture(zv::Node* parent, std::string name, const std::string& sprite, zv::Vec2 position,
                   zv::Vec2 size, zv::Color fallback = kCalm,
                   zv::Shape fallbackShape = zv::Shape::Circle);
// Makes the button what Enter clicks on its screen while no focus ring shows; of two on
// one screen, the higher rank.
zv::Button* MarkDefault(zv::Button* button, int rank = 0);

}  // namespace ui_widgets
