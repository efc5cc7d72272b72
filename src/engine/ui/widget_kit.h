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
}  // namespace zv

// Small builders for node trees of screens and panels in the game's look: rectangles in
// design units, centred on their parent unless said otherwise, rounded cards, ink text,
// an orange accent.
namespace zv::widget_kit {

inline constexpr Color kInk = Color::FromHex(0x2B2D42);
inline constexpr Color kPaper = Color::FromHex(0xF7F4EA);
inline constexpr Color kAccent = Color::FromHex(0xEF8354);
inline constexpr Color kCalm = Color::FromHex(0x4F5D75);
inline constexpr Color kMuted = Color::FromHex(0x8D99AE);

// A rect child stretched over its parent.
Node* FillChild(Node* parent, std::string name);
// A rect child of the given size at an anchored position from the parent's centre.
Node* RectChild(Node* parent, std::string name, Vec2 position, Vec2 size);
// A full-screen backdrop that also catches taps meant for what lies under it.
Image* Backdrop(Node* parent, std::string name, Color color);
// A rounded rectangle of the colour.
Image* Panel(Node* parent, std::string name, Vec2 position, Vec2 size, Color color,
             float cornerRadius = 36.0f);
// A text that lets taps through.
Text* Label(Node* parent, std::string name, std::string text, int fontSize, Vec2 position,
            Vec2 size, Color color = kInk, TextAnchor anchor = TextAnchor::MiddleCenter);
// A rounded button with a centred label in a child named "Text".
Button* TextButton(Node* parent, std::string name, std::string label, Vec2 position, Vec2 size,
                   std::function<void()> onClick, Color color = kAccent);

}  // namespace zv::widget_kit
