#pragma once

#include <string>
#include <vector>

namespace zv {
class Node;
}  // namespace zv

// What the share card shows: the player's title, the five attribute values (fractions)
// and which of them were tested, and the day.
struct ShareCardContent {
  std::string title;
  std::vector<float> scores;
  std::vector<bool> tested;
  std::string date;  // "YYYY-MM-DD"
};

// The picture a player posts from a desktop share: a portrait card of kWidth x kHeight
// pixels with the game's name, the title, the radar, the five attributes with their
// percentages and the date, the same at any window shape.
class ShareCard {
 public:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1350;

  // Builds the card's tree under parent: kWidth x kHeight design units, its top-left at
  // the parent's top-left.
  static zv::Node* Build(zv::Node* parent, const ShareCardContent& content);
  // Draws the card at one pixel a unit, in as many window-sized pieces as it takes, and
  // writes it as a PNG. False (logged) without an open display or when writing fails.
  static bool Save(const ShareCardContent& content, const std::string& path);
  // Today's date in the local time zone.
  static std::string Today();
};
