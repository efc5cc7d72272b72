#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/level_object.h"
#include "engine/routine/routine.h"
#include "levels/find_diamond/find_diamond_config.h"
#include "levels/find_diamond/find_diamond_object.h"
#include "services/audio_object.h"

namespace zv {
class Text;
}

// One slide step as it begins: its kind, the direction of the board lines (rows when isHor)
// and the line or lines it moves, each with its direction (+1 or -1).
struct FindDiamondSlide {
  enum class Kind { SingleLine, TwoLine, TwoPlace };
  Kind kind = Kind::SingleLine;
  bool isHor = false;
  int line = 0;
  int dir = 0;
  // The second line of a two-line step.
  int lineB = 0;
  int dirB = 0;

  bool operator==(const FindDiamondSlide&) const = default;
};

// Find the diamond: a 4 x 4 board is shown open, covered, and its rows or columns slide
// with spare cards pushed in at one end; then the player taps where the diamonds went.
// A diamond scores a point; a bomb costs a life and ends the trial.
class LevelObject_FindDiamond : public LevelObject {
 public:
  // Board geometry in objectParent's frame: one card pitch, and the centre of the board
  // to the centre of an edge card.
  static constexpr float kPitch = 130.0f;
  static constexpr float kEdge = 195.0f;

  AudioObject clickAudio;       // diamond found
  AudioObject clickErrorAudio;  // bomb or give-up
  AudioObject startAudio;       // sliding finished
  AudioObject showAudio;        // board shown
  // Index = 4 x row + column.
  std::array<FindDiamondObject, 16> objects;
  std::array<FindDiamondObject, 2> freeObjects;
  // [column][row]: a diamond not found yet.
  std::array<std::array<bool, 4>, 4> data{};
  std::array<bool, 2> freeData{};
  std::vector<FindDiamondConfig> configs;
  FindDiamondConfig currentConfig;
  int loopTime = 0;
  int configIndex = 0;
  // Children 0-15 are the board cards in row-major order, 16 and 17 the spare cards.
  zv::Handle<zv::Node> objectParent;
  bool isShowing = false;
  // Seconds for a slide of one card pitch.
  float moveTime = 0.6f;
  // The line over the board telling the player what to do now.
  zv::Handle<zv::Text> tipText;
  // Raised as each slide step begins.
  zv::Event<const FindDiamondSlide&> OnSlide;

  void Init(std::shared_ptr<LevelItem> item) override;
  void GameStart() override;
  void OnUpdate() override;
  // Played by tapping the cards: from the keyboard with the focus ring.
  bool ReadsOwnKeys() const override { return false; }
  // A tap on a board card.
  void Click(FindDiamondObject* obj);
  // Gives up the current trial.
  void Cancle();

  // The slide steps; each ends with the reset that puts every card back in its place.
  zv::Routine SingleLineStep(bool isHor, int line, int dir);
  zv::Routine TwoLineStep(bool isHor, int lineA, int dirA, int lineB, int dirB);
  zv::Routine TwoPlaceStep(bool isHor, int line, int dir);

 private:
  using Grid = std::array<std::array<bool, 4>, 4>;

  zv::Routine DoWhenNewLevel();
  zv::Routine NextConfigWait(float waitTime);
  void NextConfig();
  // Draws the kind of the next step and runs it.
  zv::Routine SlideStep();

  // The four board cards of a row (isHor) or a column, in index order.
  std::array<FindDiamondObject*, 4> LineCards(bool isHor, int line);
  // Where a spare card enters from, pitchesOut pitches beyond the edge the line leaves.
  static zv::Vec2 EntryPoint(bool isHor, int line, int dir, int pitchesOut);
  static zv::Vec2 Delta(bool isHor, int dir);
  // Shifts the types of a line one place; returns the card that leaves the board.
  FindDiamondObject* ShiftOnePlace(bool isHor, int line, int dir, int spare, bool entering,
                                   const Grid& snapshot);
  void ShiftTwoPlaces(bool isHor, int line, int dir, bool near, bool far, const Grid& snapshot,
                      FindDiamondObject*& exit, FindDiamondObject*& secondExit);
  void SetCardType(FindDiamondObject& card, bool value);
  static void MoveBy(FindDiamondObject* card, zv::Vec2 by, double seconds);
  static void PlaceAt(FindDiamondObject& card, zv::Vec2 position);
  static void SetCover(FindDiamondObject& card, float scaleY);
  void ResetCards();
  bool AnyDiamondLeft() const;
  void ShowTip(const char* key);
};
