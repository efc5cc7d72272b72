/*
 * Runs the turns of a bridge game: a board grows while input is held, tips over on release and is
 * judged against the gap and the next platform. Init lays out the scene and starts the first turn;
 * from then on Update drives growth and tipping, while tween callbacks drive the walk, the falls
 * and the next turn. A fitting board leads to a walk, a point and a new turn; the other two
 * verdicts end in a hit on the level. The flags systemPerformAction, extendingWood and
 * rotatingWood decide which phase may act, and turn_ tells callbacks of an earlier turn from the
 * current one.
 */
#include "levels/control_precision/control_precision_controller.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/scene/templates.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/tween.h"
#include "engine/world/sprite_renderer.h"
#include "levels/control_precision/level_object_control_precision.h"

namespace {

constexpr float kPlatformHeight = 8.0f;
// With a height of 8 the platform tops lie at -10 + 4 = -6, which is also where an upright board
// stands: -4.75 - 1.25 = -6. Changing one of these values means changing the others.
constexpr float kPlatformY = -10.0f;
constexpr float kWoodWidth = 0.3f;
constexpr float kWoodLength = 2.5f;
constexpr float kWoodY = -4.75f;
// Relative to the board's centre, so 0.2 below the lower edge of a fresh board (1.45 - 1.25). A
// tipped board therefore lies with its upper side at -6.2 + 0.15 = -6.05, almost level with the
// platform tops.
constexpr zv::Vec2 kPivot{0.0f, -1.45f};
constexpr float kPlayerY = -4.5f;
constexpr float kFallY = -16.0f;

double Now() {
  return zv::Engine::Instance().time().time;
}

zv::Vec2 Rotate(zv::Vec2 v, float degrees) {
  const float r = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

zv::SpriteRenderer* Sprite(zv::Node* node) {
  return node ? node->GetComponent<zv::SpriteRenderer>() : nullptr;
}

float Width(zv::Node* node) {
  zv::SpriteRenderer* sprite = Sprite(node);
  return sprite ? sprite->size().x : 0.0f;
}

const char* StateName(ControlPrecisionController::LevelState state) {
  switch (state) {
    case ControlPrecisionController::LevelState::CanMove:
      return "CanMove";
    case ControlPrecisionController::LevelState::WoodShort:
      return "WoodShort";
    default:
      return "WoodLong";
  }
}

}  // namespace

// Copies only the settings base; the class's own members start from their default initialisation,
// so a clone takes over no running turn.
ControlPrecisionController::ControlPrecisionController(const ControlPrecisionController& other)
    : ClonableComponent(other), ControlPrecisionSettings(other) {}

void ControlPrecisionSettings::Remap(const zv::CloneMap& map) {
  allWoodBoardTrans = map.Remap(allWoodBoardTrans);
  currWoodBoardRender = map.Remap(currWoodBoardRender);
  playerTrans = map.Remap(playerTrans);
  allPlatFormsTrans = map.Remap(allPlatFormsTrans);
  mainCam = map.Remap(mainCam);
}

void ControlPrecisionController::Init(LevelObject_ControlPrecision* level) {
  levelObj = level;
  if (!level) zv::Log::Error("搭桥关卡的控制器没有关卡对象");
  // Must precede StartCirculation, which places the new platform by the position and width of the
  // first one.
  Configuration();
  StartCirculation();
}

void ControlPrecisionController::Configuration() {
  zv::Node* player = playerTrans.get();
  zv::Node* platforms = allPlatFormsTrans.get();
  zv::SpriteRenderer* wood = currWoodBoardRender.get();
  if (!player || !platforms || platforms->childCount() == 0 || !wood || !WoodPivot()) {
    zv::Log::Error("搭桥关卡的场景缺少小人、平台或木板");
    systemPerformAction = true;
    return;
  }
  zv::Node* body = player->childCount() > 0 ? player->child(0) : nullptr;
  playerAnim = body ? body->GetComponent<zv::Animator>() : nullptr;
  // -17/3 is the first platform's centre less a sixth of its width (-5 - 4/6), the same standing
  // point MoveForward aims for on later platforms.
  player->SetLocalPosition({-17.0f / 3.0f, kPlayerY});
  player->SetLocalScale(1.0f);
  platforms->SetLocalPosition({0.0f, 0.0f});
  platforms->SetLocalScale(1.0f);
  zv::Node* first = platforms->child(0);
  if (zv::SpriteRenderer* sprite = Sprite(first)) sprite->SetSize({4.0f, kPlatformHeight});
  first->SetLocalPosition({-5.0f, kPlatformY});
  first->SetLocalScale(1.0f);
  zv::Node* board = wood->node();
  // Half a board width inside the first platform's right edge: -5 + 2 - 0.15 = -3.15.
  board->SetLocalPosition({-3.15f, kWoodY});
  board->SetLocalRotation(0.0f);
  board->SetLocalScale(1.0f);
  wood->SetSize({kWoodWidth, kWoodLength});
  WoodPivot()->SetLocalPosition(kPivot);
  systemPerformAction = false;
}

void ControlPrecisionController::StartCirculation() {
  GenerateRandomGapLength();
  GeneratePlatformLength();
  GeneratePlatform();
}

// Whole steps only: with 4 points a step, a score of 7 gives 1 and a score of 20 gives 5, where
// both the gap and the platform length reach their limits. A missing level or a step of 0 or less
// gives 0.
int ControlPrecisionController::Difficulty() const {
  const LevelObject_ControlPrecision* level = levelObj.get();
  const int score = level ? level->score : 0;
  return addDifficultRange > 0 ? score / addDifficultRange : 0;
}

// The widest possible gap grows from 6 to 7.5 over five steps. The lower end stays at 2.8, so even
// the smallest gap needs a board of 2.65 and the fresh 2.5 board is too short for it.
void ControlPrecisionController::GenerateRandomGapLength() {
  const int d = Difficulty();
  const float m = d <= 5 ? 6.0f + 0.3f * static_cast<float>(d) : 7.5f;
  currentGapLength = zv::Random::Range(2.8f, m);
}

// Platforms are 3.5 to 4 long at first and shrink to 1 to 1.5 from the fifth step on.
void ControlPrecisionController::GeneratePlatformLength() {
  const int d = Difficulty();
  const float r = zv::Random::Range(3.5f, 4.0f);
  const float k = d <= 5 ? 0.5f * static_cast<float>(d) : 2.5f;
  currentPlatformLength = r - k;
}

void ControlPrecisionController::GeneratePlatform() {
  zv::Node* platforms = allPlatFormsTrans.get();
  if (!platforms || platforms->childCount() == 0) return;
  zv::Node* current = nullptr;
  zv::Node* front = nullptr;
  // From three platforms on, the oldest is reused instead of making another. The front one is read
  // before the reordering below, while it is still child 2.
  if (platforms->childCount() > 2) {
    current = platforms->child(0);
    front = platforms->child(2);
  } else {
    current = zv::Templates::Instantiate(*platforms->child(0), platforms);
    front = platforms->child(platforms->childCount() - 2);
  }
  currentPlatformTrans = current;
  frontPlatformSp = Sprite(front);
  current->SetAsLastSibling();
  // A tween left on a reused platform would compete with the new placement and rise.
  zv::KillTweens(current);
  if (zv::SpriteRenderer* sprite = Sprite(current))
    sprite->SetSize({currentPlatformLength, kPlatformHeight});
  // The gap is measured edge to edge, hence the two half widths. With the front platform at -5 and
  // 4 wide, a gap of 3 and a length of 3.6 give -5 + 3 + 3.8 = 1.8: the new left edge is at 0, 3
  // beyond the old right edge at -3.
  const float x =
      front->localPosition().x + currentGapLength + (Width(front) + currentPlatformLength) * 0.5f;
  current->SetLocalPosition({x, -20.0f});
  zv::Handle<ControlPrecisionController> self(this);
  // The rise opens input only for the turn it was made for: a board released while the
  // first platform still rises keeps input closed through its tip, walk or fall.
  const int turn = turn_;
  zv::TweenLocalY(current, kPlatformY, 0.5).SetEase(zv::Ease::InCubic).OnComplete([self, turn] {
    ControlPrecisionController* c = self.get();
    if (c && c->turn_ == turn) c->systemPerformAction = false;
  });
}

void ControlPrecisionController::StartMakingWood() {
  StartMakingWood(zv::EventSystem::Instance().eventTime());
}

void ControlPrecisionController::StartMakingWood(double eventTime) {
  // A second finger while growing changes nothing: the growth runs from the first press.
  if (systemPerformAction || extendingWood) return;
  extendingWood = true;
  growthClock_ = eventTime;
  LevelObject_ControlPrecision* level = levelObj.get();
  if (level && !level->extendingWoodAudio.isPlaying) level->extendingWoodAudio.Play();
}

void ControlPrecisionController::EndMakingWood() {
  EndMakingWood(zv::EventSystem::Instance().eventTime());
}

void ControlPrecisionController::EndMakingWood(double eventTime) {
  if (systemPerformAction || !extendingWood) return;
  // The board stops growing at the moment the finger came up.
  GrowTo(eventTime);
  // Makes the rise callback of the turn just played stale, so it can't reopen input during the tip
  // or what follows.
  ++turn_;
  systemPerformAction = true;
  extendingWood = false;
  rotatingWood = true;
  if (LevelObject_ControlPrecision* level = levelObj.get()) level->extendingWoodAudio.Stop();
}

void ControlPrecisionController::Update() {
  // The space bar is a finger too: down and up at the moments the key changed.
  if (!holdingByKey_ && zv::Input::GetKeyDown(zv::Key::Space)) {
    holdingByKey_ = true;
    StartMakingWood(zv::Input::KeyChangeTime(zv::Key::Space));
  } else if (holdingByKey_ && !zv::Input::GetKey(zv::Key::Space)) {
    // The key is tracked even while input is closed: a press made then starts no board, and
    // holding it until input opens doesn't either. It takes a release and a new press.
    holdingByKey_ = false;
    EndMakingWood(zv::Input::KeyChangeTime(zv::Key::Space));
  }
  if (extendingWood) GrowTo(Now());
  if (rotatingWood) {
    if (LevelObject_ControlPrecision* level = levelObj.get()) level->extendingWoodAudio.Stop();
    const double dt = zv::Engine::Instance().time().deltaTime;
    // Negative is clockwise, towards the next platform. At 90 degrees a second the tip takes about
    // one second.
    Tip(-static_cast<float>(woodRotateSpeed * dt));
    zv::SpriteRenderer* wood = currWoodBoardRender.get();
    const float rotation = wood ? wood->node()->localRotation() : -90.0f;
    // As an angle in [0, 360), an untouched board counting as 360.
    const float angle =
        rotation < 0.0f ? rotation + 360.0f : (rotation == 0.0f ? 360.0f : rotation);
    // Ends the tip within 3 degrees of flat, or past it after a long frame; EndTip turns the
    // remainder either way.
    if (angle < 273.0f) EndTip();
  }
}

// Grows the board by the time since growthClock_ and moves the clock on, so no stretch of time
// counts twice. A time at or before the clock changes nothing.
void ControlPrecisionController::GrowTo(double time) {
  const double d = time - growthClock_;
  if (d <= 0.0) return;
  growthClock_ = time;
  zv::SpriteRenderer* wood = currWoodBoardRender.get();
  zv::Node* pivot = WoodPivot();
  if (!wood || !pivot) return;
  const float grow = woodExtendSpeed * static_cast<float>(d);
  wood->SetSize({wood->size().x, wood->size().y + grow});
  zv::Node* board = wood->node();
  // Moving the centre up by half the growth keeps the lower edge in place, and moving the pivot
  // down by as much keeps the hinge there too. At speed 6, 0.1 seconds add 0.6: centre up 0.3,
  // pivot down 0.3.
  board->SetLocalPosition(board->localPosition() + zv::Vec2{0.0f, 0.5f * grow});
  pivot->SetLocalPosition(pivot->localPosition() - zv::Vec2{0.0f, 0.5f * grow});
}

void ControlPrecisionController::Tip(float degrees) {
  zv::SpriteRenderer* wood = currWoodBoardRender.get();
  zv::Node* pivot = WoodPivot();
  if (!wood || !pivot) return;
  zv::Node* board = wood->node();
  const float rotation = board->localRotation();
  const zv::Vec2 at = board->localPosition();
  // The hinge in the parent's space. The board's centre is turned about it: a fresh board at
  // (-3.15, -4.75) has its hinge at (-3.15, -6.2), and a turn of -90 puts the centre at (-1.7,
  // -6.2).
  const zv::Vec2 p = at + Rotate(pivot->localPosition(), rotation);
  board->SetLocalPosition(p + Rotate(at - p, degrees));
  board->SetLocalRotation(rotation + degrees);
}

void ControlPrecisionController::EndTip() {
  zv::SpriteRenderer* wood = currWoodBoardRender.get();
  if (!wood) return;
  // The board lies flat on the pivot: the last part of a turn is taken about it too.
  Tip(-90.0f - wood->node()->localRotation());
  // The same direction as -90, written as an exact value so that the rounding of many small turns
  // is dropped.
  wood->node()->SetLocalRotation(270.0f);
  rotatingWood = false;
  currentWoodLength = wood->size().y;
  const LevelState state = CanMoveForward();
  zv::Log::Info(fmt::format("木板长度{:.3f} 间隙{:.3f} 平台{:.3f} {}", currentWoodLength,
                            currentGapLength, currentPlatformLength, StateName(state)));
  OnJudged.Raise(state);
  switch (state) {
    case LevelState::WoodShort:
      WoodBoardDrop();
      break;
    case LevelState::CanMove:
      MoveForward();
      break;
    case LevelState::WoodLong:
      FallIntoGap();
      break;
  }
}

// With a gap of 3 and a platform of 3.6, a board below 2.85 is too short, one from 2.85 to just
// under 6.9 fits, and a longer one overshoots.
ControlPrecisionController::LevelState ControlPrecisionController::CanMoveForward() const {
  if (currentWoodLength < currentGapLength - 0.15f) return LevelState::WoodShort;
  if (currentWoodLength < currentGapLength + currentPlatformLength + 0.3f)
    return LevelState::CanMove;
  return LevelState::WoodLong;
}

void ControlPrecisionController::MoveForward() {
  zv::Node* player = playerTrans.get();
  zv::Node* platform = currentPlatformTrans.get();
  if (!player || !platform) return;
  const float target = platform->localPosition().x - Width(platform) / 6.0f;
  const float s = target - player->localPosition().x;
  if (zv::Animator* anim = playerAnim.get()) anim->SetBool("Move", true);
  zv::Handle<ControlPrecisionController> self(this);
  zv::TweenLocalX(player, target, s / 6.0f).SetEase(zv::Ease::Linear).OnComplete([self, s] {
    ControlPrecisionController* c = self.get();
    if (!c) return;
    if (zv::Animator* anim = c->playerAnim.get()) anim->SetBool("Move", false);
    if (zv::Node* cam = c->mainCam.get())
      zv::TweenLocalX(cam, cam->localPosition().x + s, s / 12.0f)
          .SetEase(zv::Ease::Linear)
          .OnComplete([self] {
            if (ControlPrecisionController* again = self.get()) {
              // The board goes first, because it is placed on currentPlatformTrans, still the
              // platform the figure stands on. StartCirculation then points that at the new
              // platform.
              again->GenerateWoodBoard();
              again->StartCirculation();
            }
          });
    if (LevelObject_ControlPrecision* level = c->levelObj.get()) {
      // Scored while the camera is still on its way, so the next turn's difficulty is worked out
      // after this point.
      level->AddScore(1);
      level->getScoreAudio.Play();
    }
  });
}

void ControlPrecisionController::GenerateWoodBoard() {
  zv::Node* boards = allWoodBoardTrans.get();
  zv::SpriteRenderer* wood = currWoodBoardRender.get();
  if (!boards || !wood) return;
  // Two boards take turns: the older one is reused while the one just crossed stays lying as the
  // bridge. A copy comes out tipped and grown like its source, which ResetWoodBoard undoes.
  if (boards->childCount() > 1) {
    currWoodBoardRender = Sprite(boards->child(0));
  } else {
    zv::Node* copy = zv::Templates::Instantiate(*wood->node(), boards);
    currWoodBoardRender = Sprite(copy);
  }
  ResetWoodBoard();
}

void ControlPrecisionController::ResetWoodBoard() {
  zv::SpriteRenderer* wood = currWoodBoardRender.get();
  zv::Node* platform = currentPlatformTrans.get();
  if (!wood || !platform || !WoodPivot()) return;
  zv::Node* board = wood->node();
  zv::KillTweens(board);
  board->SetLocalRotation(0.0f);
  wood->SetSize({kWoodWidth, kWoodLength});
  WoodPivot()->SetLocalPosition(kPivot);
  board->SetLocalPosition({platform->localPosition().x + Width(platform) * 0.5f - 0.15f, 15.25f});
  board->SetAsLastSibling();
  // Lands at -4.75, the standing height kWoodY. It takes the same 0.5 seconds as the platform's
  // rise, whose end opens input; a slower drop would still be setting the board's height while
  // GrowTo changes it.
  zv::TweenLocalY(board, 15.25f - 20.0f, 0.5).SetEase(zv::Ease::InQuad);
}

// Too short: the board drops out of view and the hit follows a second later. Input stays closed,
// as no new turn is started.
void ControlPrecisionController::WoodBoardDrop() {
  zv::SpriteRenderer* wood = currWoodBoardRender.get();
  if (!wood) return;
  zv::Handle<ControlPrecisionController> self(this);
  zv::TweenLocalY(wood->node(), kFallY, 1.0).SetEase(zv::Ease::InQuad).OnComplete([self] {
    ControlPrecisionController* c = self.get();
    if (LevelObject_ControlPrecision* level = c ? c->levelObj.get() : nullptr) level->Hit(1.0f);
  });
}

void ControlPrecisionController::FallIntoGap() {
  zv::SpriteRenderer* wood = currWoodBoardRender.get();
  zv::Node* player = playerTrans.get();
  if (!wood || !player) return;
  // The board lies flat here, so half its length from the centre gives the x of its far end, which
  // is beyond the platform for a board judged too long.
  const float tip = wood->node()->localPosition().x + wood->size().y * 0.5f;
  const float s = tip - player->localPosition().x;
  if (zv::Node* cam = mainCam.get())
    zv::TweenLocalX(cam, cam->localPosition().x + s, s / 6.0f).SetEase(zv::Ease::Linear);
  if (zv::Animator* anim = playerAnim.get()) anim->SetBool("Move", true);
  zv::Handle<ControlPrecisionController> self(this);
  // Half a unit past the end of the board, so the figure has nothing under it when the fall
  // starts.
  zv::TweenLocalX(player, tip + 0.5f, s / 6.0f).SetEase(zv::Ease::Linear).OnComplete([self] {
    ControlPrecisionController* c = self.get();
    zv::Node* figure = c ? c->playerTrans.get() : nullptr;
    if (!figure) return;
    if (zv::Animator* anim = c->playerAnim.get()) anim->SetBool("Move", false);
    zv::TweenLocalY(figure, kFallY, 1.0).SetEase(zv::Ease::InQuad).OnComplete([self] {
      ControlPrecisionController* again = self.get();
      if (LevelObject_ControlPrecision* level = again ? again->levelObj.get() : nullptr)
        level->Hit(1.0f);
    });
  });
}

// Looks the hinge up through currWoodBoardRender at each call, so it follows the switch to another
// board. It has to be the board's first child; null when the board or the child is missing.
zv::Node* ControlPrecisionController::WoodPivot() const {
  zv::SpriteRenderer* wood = currWoodBoardRender.get();
  zv::Node* board = wood ? wood->node() : nullptr;
  return board && board->childCount() > 0 ? board->child(0) : nullptr;
}
