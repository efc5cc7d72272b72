#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_system.h"
#include "engine/input/key.h"
#include "engine/math/vec2.h"
#include "engine/scene/node.h"

class LevelObject;

namespace calibrate {

// One level as a player meets it, headless and without drawing: the level built from its
// registered template under a canvas, stepped one fixed frame at a time, and played only
// through the event system's raw input — pointer presses on what the board shows, keys,
// held presses, touch axes. Every press carries the moment it happens; one that falls
// inside a frame reaches the game as a pre-aged event, exactly as a window's time-stamped
// event does, so timing levels see the press time, not the frame.
class Board {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kPointer = 0;

  // Builds levelName with the game's random streams seeded by gameSeed.
  Board(const std::string& levelName, std::uint32_t gameSeed);
  ~Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  bool ok() const { return level_ != nullptr; }
  // The level's root node: what a model looks at (texts, colours, positions, activity).
  zv::Node* root() const;
  // A node by its path of names under the level's root, or nullptr.
  zv::Node* Find(std::string_view path) const;
  // The level's world outside the UI (the stick, the bridge, the craft), drawn under the
  // board; nullptr for a level without one.
  zv::Node* world() const;
  // Game time of the frame last run.
  double now() const;

  // ---- input, each at a moment of game time (a moment already past is the next frame) ----
  // A press on the screen centre of target (plus offset in design units), released after
  // holdSeconds: a tap on a button is a click only when both land on it.
  void Tap(const zv::Node& target, double when, double holdSeconds = 0.08, zv::Vec2 offset = {});
  void PointerDown(int pointerId, zv::Vec2 screen, double when);
  // Moves carry no age of their own: they reach the game in the frame they fall in.
  void PointerMove(int pointerId, zv::Vec2 screen, double when);
  void PointerUp(int pointerId, zv::Vec2 screen, double when);
  void Key(zv::Key key, bool down, double when);
  void KeyPress(zv::Key key, double when, double holdSeconds = 0.08);
  // Sets a named touch axis from the moment given until changed or cleared.
  void SetAxis(std::string name, zv::Vec2 value, double when);
  void ClearAxis(std::string name, double when);

  // The screen point (design units) a press lands on to hit the node's centre.
  static zv::Vec2 ScreenCenter(const zv::Node& node);

  // Posts the input due within the next frame, then runs it.
  void Step();
  // The level ended (its clock, its lives or its own rule).
  bool done() const;
  int score() const;
  float lives() const;

 private:
  struct Pending {
    double when;
    std::uint64_t order;
    // Posts the input; age is how long before the frame's clock reading it happened.
    std::function<void(double age)> post;
  };
  void Schedule(double when, std::function<void(double age)> post);

  LevelSystem catalogue_;
  LevelObject* level_ = nullptr;
  std::vector<Pending> pending_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace calibrate
