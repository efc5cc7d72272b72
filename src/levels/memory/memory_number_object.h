#pragma once

#include "engine/math/color.h"
#include "engine/scene/node.h"
#include "engine/scene/object.h"

namespace zv {
class Button;
class Image;
class Text;
}  // namespace zv

// One tile of the board: its node, the number on it (the child "Text (1)"), its button and
// image, its place among the board's tiles and the colour it has in the current trial.
struct MemoryNumberObject {
  zv::Handle<zv::Node> go;
  zv::Handle<zv::Text> text;
  zv::Handle<zv::Button> button;
  zv::Handle<zv::Image> image;
  int index = 0;
  zv::Color oldColor;
};
