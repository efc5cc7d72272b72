#pragma once

#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"

namespace zv {
class Button;
class Image;
class ScrollView;
}  // namespace zv

// Node-tree builders for the module's panels, in the look of the game they sit in:
// rounded cards on a dimmed backdrop, ink text, an orange accent.
namespace OnlineConfigMng::widgets {

inline constexpr zv::Color kInk = zv::Color::FromHex(0x2B2D42);
inline constexpr zv::Color kPaper = zv::Color::FromHex(0xF7F4EA);
inline constexpr zv::Color kAccent = zv::Color::FromHex(0xEF8354);
inline constexpr zv::Color kCalm = zv::Color::FromHex(0x4F5D75);
inline constexpr zv::Color kDim{0.09f, 0.1f, 0.16f, 0.6f};

zv::Node* Fill(zv::Node* parent, std::string name);
// A rect of the size at an anchored position from the parent's centre.
zv::Node* Rect(zv::Node* parent, std::string name, zv::Vec2 position, zv::Vec2 size);
// A full-screen backdrop that also catches taps meant for what lies under it.
zv::Image* Backdrop(zv::Node* parent, std::string name, zv::Color color = kDim);
zv::Image* Card(zv::Node* parent, std::string name, zv::Vec2 position, zv::Vec2 size,
                zv::Color color, float cornerRadius = 36.0f);
zv::Text* Label(zv::Node* parent, std::string name, std::string text, int fontSize,
                zv::Vec2 position, zv::Vec2 size, zv::Color color = kInk,
                zv::TextAnchor anchor = zv::TextAnchor::MiddleCenter);
// A rounded button with its caption in child 0 ("Text").
zv::Button* TextButton(zv::Node* parent, std::string name, std::string caption, zv::Vec2 position,
                       zv::Vec2 size, std::function<void()> onClick, zv::Color color = kAccent);
// A round close button ("×") at the card's top-right corner.
zv::Button* CloseButton(zv::Node* card, std::function<void()> onClick);
// A clipped scroll view filling `area`, with a content node (top-pivoted, growing with its
// layout along the scrolled axis) in the child "Content".
zv::ScrollView* Scroll(zv::Node* area, bool horizontal);

// Makes content hold exactly count copies of prefab: copies are added at the end, surplus
// children removed from the end at once (so that the count is right in this frame).
void ResizeChildren(zv::Node* content, const zv::Node& prefab, std::size_t count);

}  // namespace OnlineConfigMng::widgets
