#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace zv {
class Animator;
class SpriteRenderer;
}  // namespace zv
class LevelObject_ControlPrecision;

// What a copy of the bridge level's world takes over: its parts and speeds.
struct ControlPrecisionSettings {
  zv::Handle<zv::Node> allWoodBoardTrans;
  zv::Handle<zv::SpriteRenderer> currWoodBoardRender;
  zv::Handle<zv::Node> playerTrans;
  zv::Handle<zv::Node> allPlatFormsTrans;
  zv::Handle<zv::Node> mainCam;
  float woodExtendSpeed = 6.0f;
  float woodRotateSpeed = 90.0f;
  int addDifficultRange = 4;

  bool operator==(const ControlPrecisionSettings&) const = default;
  void Remap(const zv::CloneMap& map);
};

// The bridge level's world, on the level's scene copy: platforms, boards, the figure and
// the camera, in world units, all animated by tweens. While the finger is down the board
// grows from the platform's right edge; on release it tips over about its pivot and lies
// across the gap, and the figure walks over, drops with it or falls past the platform.
class ControlPrecisionController : public zv::ClonableComponent<ControlPrecisionController>,
                                   public ControlPrecisionSettings {
 public:
  using Settings = ControlPrecisionSettings;
  enum class LevelState { CanMove = 0, WoodShort = 1, WoodLong = 2 };

  zv::Handle<LevelObject_ControlPrecision> levelObj;
  float currentGapLength = 0.0f;
  float currentPlatformLength = 0.0f;
  float currentWoodLength = 0.0f;
  bool extendingWood = false;
  bool rotatingWood = false;
  bool systemPerformAction = false;
  zv::Handle<zv::Node> currentPlatformTrans;
  zv::Handle<zv::SpriteRenderer> frontPlatformSp;
  zv::Handle<zv::Animator> playerAnim;

  // The judgement of a resting board, raised as the tip-over ends.
  zv::Event<LevelState> OnJudged;

  ControlPrecisionController() = default;
  ControlPrecisionController(const ControlPrecisionController& other);
  ControlPrecisionController& operator=(const ControlPrecisionController&) = delete;

  void Init(LevelObject_ControlPrecision* level);
  // The finger goes down or comes up, now or at the game time of the input.
  void StartMakingWood();
  void StartMakingWood(double eventTime);
  void EndMakingWood();
  void EndMakingWood(double eventTime);
  LevelState CanMoveForward() const;
  // Draw the next gap and the next platform's width for the current score.
  void GenerateRandomGapLength();
  void GeneratePlatformLength();

 protected:
  void Update() override;

 private:
  void Configuration();
  void StartCirculation();
  void GeneratePlatform();
  void MoveForward();
  void FallIntoGap();
  void WoodBoardDrop();
  void GenerateWoodBoard();
  void ResetWoodBoard();
  // Grows the board up to a game time.
  void GrowTo(double time);
  void Tip(float degrees);
  void EndTip();
  int Difficulty() const;
  zv::Node* WoodPivot() const;

  double growthClock_ = 0.0;
  // The finger that is down is the space bar.
  bool holdingByKey_ = false;
  // Boards released so far.
  int turn_ = 0;
};
