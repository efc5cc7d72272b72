#pragma once

#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace zv {
class Button;
class Image;
}  // namespace zv

// Small builders for the screens' node trees: rectangles in design units, centred on
// their parent unless said otherwise.
namespace ui_widgets {

inline constexpr zv::Color kInk = zv::Color::FromHex(0x2B2D42);
inline constexpr zv::Color kPaper = zv::Color::FromHex(0xF7F4EA);
inline constexpr zv::Color kAccent = zv::Color::FromHex(0xEF8354);
inline constexpr zv::Color kCalm = zv::Color::FromHex(0x4F5D75);
inline constexpr zv::Color kMuted = zv::Color::FromHex(0x8D99AE);

// The text for a key in the player's language.
std::string Tr(const char* key);

// A rect child stretched over its parent.
zv::Node* FillChild(zv::Node* parent, std::string name);
// A rect child of the given size at an anchored position from the parent's centre.
zv::Node* RectChild(zv::Node* parent, std::string name, zv::Vec2 position, zv::Vec2 size);
// A full-screen backdrop that also catches taps meant for what lies under it; in a window
// of another shape than the page its colour is carried out to the window's edges.
zv::Image* Backdrop(zv::Node* parent, std::string name, zv::Color color);
zv::Image* Panel(zv::Node* parent, std::string name, zv::Vec2 position, zv::Vec2 size,
                 zv::Color color, float cornerRadius = 36.0f);
zv::Text* Label(zv::Node* parent, std::string name, std::string text, int fontSize,
                zv::Vec2 position, zv::Vec2 size, zv::Color color = kInk,
                zv::TextAnchor anchor = zv::TextAnchor::MiddleCenter);
// A picture of the sprite at the asset path (e.g. "art/screens/logo"), aspect kept, not a
// tap target; a missing file is logged and drawn as the fallback shape (a disc, or a
// rectangle with corners rounded by 18 % of its height) in the fallback colour, so the
// screen stays usable.
zv::Image* Picture(zv::Node* parent, std::string name, const std::string& sprite, zv::Vec2 position,
                   zv::Vec2 size, zv::Color fallback = kCalm,
                   zv::Shape fallbackShape = zv::Shape::Circle);
// A rounded button with a centred label in a child named "Text".
zv::Button* TextButton(zv::Node* parent, std::string name, std::string label, zv::Vec2 position,
                       zv::Vec2 size, std::function<void()> onClick, zv::Color color = kAccent);
// Makes the button what Enter clicks on its screen while no focus ring shows; of two on
// one screen, the higher rank.
zv::Button* MarkDefault(zv::Button* button, int rank = 0);

}  // namespace ui_widgets
