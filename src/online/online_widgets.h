#pragma once

#include <functional>

#include "engine/math/color.h"
#include "engine/scene/node.h"
#include "engine/ui/widget_kit.h"

namespace zv {
class Button;
class ScrollView;
}  // namespace zv

// Node-tree builders for the module's panels, in the look of the game they sit in: the
// widget kit's, and the panels' own close button, scroll views and dimmed backdrop.
namespace OnlineConfigMng::widgets {

using zv::widget_kit::Backdrop;
using zv::widget_kit::FillChild;
using zv::widget_kit::kAccent;
using zv::widget_kit::kCalm;
using zv::widget_kit::kInk;
using zv::widget_kit::kPaper;
using zv::widget_kit::Label;
using zv::widget_kit::Panel;
using zv::widget_kit::RectChild;
using zv::widget_kit::TextButton;

// The backdrop's colour: the screen under a panel dimmed.
inline constexpr zv::Color kDim{0.09f, 0.1f, 0.16f, 0.6f};

// A round close button ("×") at the card's top-right corner.
zv::Button* CloseButton(zv::Node* card, std::function<void()> onClick);
// A clipped scroll view filling `area`, with a content node (top-pivoted, growing with its
// layout along the scrolled axis) in the child "Content".
zv::ScrollView* Scroll(zv::Node* area, bool horizontal);

// Makes content hold exactly count copies of prefab: copies are added at the end, surplus
// children removed from the end at once (so that the count is right in this frame).
void ResizeChildren(zv::Node* content, const zv::Node& prefab, std::size_t count);

}  // namespace OnlineConfigMng::widgets
