#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/node.h"

// A level's tutorial as data: a picture, short captions under it and numbered rules, with
// every text given by its language-table key. The card is laid out from the top down,
// each paragraph as tall as its text, so longer wording never runs into the next rule.
struct TeachCard {
  // Name of the card's root node.
  std::string rootName;
  // Sprite asset path of the picture at the top, and the colour it is drawn in when the
  // file is missing.
  std::string picture;
  zv::Color pictureFallback;
  float pictureHeight = 250.0f;
  // Captions under the picture, centred every phaseSpacing units across it.
  std::vector<std::string> phases;
  float phaseSpacing = 298.0f;
  // The numbered rules.
  std::vector<std::string> rules;
  // The closing line under the rules; none when empty.
  std::string ending;
};

// The card's node tree, centred in its own height and kWidth wide.
std::shared_ptr<zv::Node> BuildTeachCard(const TeachCard& card);
