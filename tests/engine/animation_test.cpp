/*
 * Plays property animations and state-machine clips in a headless scene, frame by frame at 60 Hz,
 * and checks the poses, events and states that result. An AnimationPlayer holds typed entries that
 * move a target between two values, poses them at a normalized time and reports reaching an end.
 * An Animator holds named states, each with a clip, and changes state on bool parameters or when a
 * clip runs out. Expected values rest on frame counts: 15 frames are 0.25 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/runtime/headless_driver.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/text.h"
#include "engine/world/sprite_renderer.h"

namespace zv {
namespace {

class AnimationPlayerTest : public ::testing::Test {
 protected:
  // The player starts switched off, so a test decides when play begins. With a duration of 0.5 s a
  // full pass takes 30 frames, and x runs linearly from 0 to 100.
  void SetUp() override {
    target = driver.scene().root()->CreateRectChild("target");
    player = target->AddComponent<AnimationPlayer>();
    player->SetEnabled(false);
    player->SetDuration(0.5f);
    move = player->AddAnimation<AnchoredPositionAnimation>(target, Vec2{0, 0}, Vec2{100, 0});
    player->onForwardArrived.Add([this] { log.push_back("forward"); });
    player->onBackArrived.Add([this] { log.push_back("back"); });
  }
  float x() const { return target->anchoredPosition().x; }

  HeadlessDriver driver;
  Node* target = nullptr;
  AnimationPlayer* player = nullptr;
  AnchoredPositionAnimation* move = nullptr;
  std::vector<std::string> log;
};

TEST_F(AnimationPlayerTest, RaisesEachArrivalOnceInEachDirection) {
  player->PlayForward();
  // 15 of the 30 frames are half the pass, so x is 50; the next 60 run well beyond the end at
  // frame 30.
  driver.RunFrames(15);
  EXPECT_NEAR(x(), 50, 1e-3);
  driver.RunFrames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"forward"}));
  EXPECT_FALSE(player->playing());
  EXPECT_FLOAT_EQ(x(), 100);

  player->PlayBack();
  driver.RunFrames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"forward", "back"}));
  EXPECT_FLOAT_EQ(x(), 0);

  // Playing towards the end it rests at is a new arrival.
  player->PlayBack();
  driver.RunFrames(2);
  EXPECT_EQ(log.back(), "back");
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(AnimationPlayerTest, KeepPlayingAtAClampedEndRaisesOnlyOnce) {
  // KeepPlaying leaves the player running after it arrives. 120 frames are four times its length,
  // so an event repeated at the end would add entries.
  player->SetArrivedAction(ArrivedAction::KeepPlaying);
  player->PlayForward();
  driver.RunFrames(120);
  EXPECT_EQ(log, (std::vector<std::string>{"forward"}));
  EXPECT_TRUE(player->playing());
  player->ReverseDirection();
  driver.RunFrames(120);
  EXPECT_EQ(log, (std::vector<std::string>{"forward", "back"}));
}

TEST_F(AnimationPlayerTest, PingPongArrivesAtEveryTurn) {
  player->SetWrapMode(WrapMode::PingPong);
  player->PlayForward();
  // Each leg takes 30 frames, so the turns fall at frames 30, 60, 90 and 120, the last on the
  // final frame run.
  driver.RunFrames(30 * 4);
  EXPECT_EQ(log, (std::vector<std::string>{"forward", "back", "forward", "back"}));
  EXPECT_TRUE(player->playing());
}

TEST_F(AnimationPlayerTest, SwitchedOffEntriesAndSpans) {
  Node* other = driver.scene().root()->CreateChild("other");
  auto* turn = player->AddAnimation<LocalRotationAnimation>(other, 0.0f, 90.0f);
  // The entry now covers the pass from 0.5 on. At 0.75 it is (0.75 - 0.5) / 0.5 = half way, 45
  // degrees; at 0.25, before its span, it holds the start value.
  turn->minNormalizedTime = 0.5f;
  // A disabled entry is skipped, so x stays 0 where it would otherwise be 75.
  move->enabled = false;
  player->SetNormalizedTime(0.75f);  // poses at once
  EXPECT_FLOAT_EQ(other->localRotation(), 45);
  EXPECT_FLOAT_EQ(x(), 0);
  player->SetNormalizedTime(0.25f);
  EXPECT_FLOAT_EQ(other->localRotation(), 0);
  EXPECT_EQ(player->GetAnimation<LocalRotationAnimation>(), turn);
  EXPECT_EQ(player->GetAnimation<SizeAnimation>(), nullptr);
}

TEST_F(AnimationPlayerTest, RestartRewindsAPlayThatIsUnderWay) {
  player->PlayForward();
  driver.RunFrames(20);
  // Restart poses the start at once, before another frame runs. Without the rewind the play would
  // arrive after 10 more frames; with it the full 30 are needed.
  player->Restart();
  EXPECT_FLOAT_EQ(x(), 0);
  driver.RunFrames(29);
  EXPECT_TRUE(log.empty());
  driver.RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"forward"}));
}

TEST_F(AnimationPlayerTest, RewindGoesToTheStartOfTheCurrentDirection) {
  // Going back starts from the far end, so Rewind puts x at 100 even while the player is switched
  // off. Enabling it then plays down from there.
  player->SetDirection(PlayDirection::Back);
  player->Rewind();
  EXPECT_FLOAT_EQ(x(), 100);
  player->SetEnabled(true);
  driver.RunFrames(15);
  EXPECT_NEAR(x(), 50, 1e-3);
  driver.RunFrames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"back"}));
}

TEST_F(AnimationPlayerTest, RealTimePlayerRunsWhileGameTimeIsFrozen) {
  player->SetRealTime(true);
  driver.SetTimeScale(0);
  player->PlayForward();
  driver.RunFrames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"forward"}));
}

TEST_F(AnimationPlayerTest, CloneAnimatesTheCopiedNodes) {
  Node* root = driver.scene().root()->CreateRectChild("panel");
  Node* child = root->CreateRectChild("child");
  auto* p = root->AddComponent<AnimationPlayer>();
  p->SetEnabled(false);
  p->AddAnimation<AnchoredPositionAnimation>(child, Vec2{0, 0}, Vec2{0, 40});
  p->onForwardArrived.Add([this] { log.push_back("original"); });
  Node* copy = root->parent()->AddChild(root->Clone());
  auto* cp = copy->GetComponent<AnimationPlayer>();
  ASSERT_NE(cp, nullptr);
  cp->SetNormalizedTime(1.0f);
  EXPECT_FLOAT_EQ(copy->FindChild("child")->anchoredPosition().y, 40);
  EXPECT_FLOAT_EQ(child->anchoredPosition().y, 0);
  // The copy already rests at its end, and playing towards it counts as a new arrival, so a copied
  // listener would write to the log within these two frames.
  cp->PlayForward();
  driver.RunFrames(2);
  EXPECT_TRUE(log.empty());  // listeners stay with the original
}

TEST(LookAnimationTest, ColourFadeAndFillEntriesPoseTheirTargetsAndFollowAClone) {
  HeadlessDriver driver;
  Node* card = driver.scene().root()->CreateRectChild("card");
  auto* group = card->AddComponent<CanvasGroup>();
  auto* image = card->AddComponent<Image>();
  Node* label = card->CreateRectChild("label");
  auto* text = label->AddComponent<Text>();
  text->SetColor({1, 1, 1, 1});
  auto* sprite = card->CreateChild("world")->AddComponent<SpriteRenderer>();
  auto* player = card->AddComponent<AnimationPlayer>();
  player->SetEnabled(false);
  player->SetDuration(1.0f);
  player->AddAnimation<CanvasGroupAlphaAnimation>(group, 0.0f, 1.0f);
  player->AddAnimation<ColorAnimation>(image, Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
  player->AddAnimation<FillAmountAnimation>(image, 0.0f, 1.0f);
  player->AddAnimation<GraphicAlphaAnimation>(text, 1.0f, 0.0f);
  player->AddAnimation<RendererColorAnimation>(sprite, Color{0, 0, 0, 0}, Color{1, 1, 1, 1});

  // A quarter of the way, each value is start + 0.25 * (end - start): red falls from 1 to 0.75
  // while blue rises to 0.25.
  player->SetNormalizedTime(0.25f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
  EXPECT_FLOAT_EQ(image->color().r, 0.75f);
  EXPECT_FLOAT_EQ(image->color().b, 0.25f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(text->color().a, 0.75f);
  EXPECT_FLOAT_EQ(text->color().g, 1.0f);  // the fade leaves the colour alone
  EXPECT_FLOAT_EQ(sprite->color().a, 0.25f);

  Node* copy = driver.scene().root()->AddChild(card->Clone());
  copy->GetComponent<AnimationPlayer>()->SetNormalizedTime(1.0f);
  EXPECT_FLOAT_EQ(copy->GetComponent<CanvasGroup>()->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(copy->GetComponent<Image>()->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(copy->FindChild("label")->GetComponent<Text>()->color().a, 0.0f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);  // the original stays where it was
}

class AnimatorTest : public ::testing::Test {
 protected:
  // Builds three states whose clips give a name, a length, a looping flag and a pose function. The
  // function gets the animated root and a normalized time, so the same clip can pose a clone. The
  // animator starts in the state added first, so the order of the AddState calls matters.
  void SetUp() override {
    figure = driver.scene().root()->CreateChild("figure");
    figure->CreateChild("arm");
    animator = figure->AddComponent<Animator>();
    auto idle = std::make_shared<AnimationClip>(
        AnimationClip{"idle", 1.0f, true, [](Node& root, float t) { root.SetLocalRotation(t); }});
    auto walk = std::make_shared<AnimationClip>(AnimationClip{
        "walk", 0.5f, true,
        [](Node& root, float t) { root.FindChild("arm")->SetLocalRotation(90 * t); }});
    auto wave = std::make_shared<AnimationClip>(AnimationClip{
        "wave", 0.25f, false, [](Node& root, float t) { root.SetLocalScale(1 + t); }});
    animator->AddState("Idle", idle);
    animator->AddState("Walk", walk);
    animator->AddState("Wave", wave);
    animator->AddTransition({"Idle", "Walk", "Move", true});
    animator->AddTransition({"Walk", "Idle", "Move", false});
    animator->AddTransition({"Wave", "Idle", "", true});
  }
  HeadlessDriver driver;
  Node* figure = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndFollowsBoolParameters) {
  driver.RunFrames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->SetBool("Move", true);
  driver.RunFrames(1);
  EXPECT_EQ(animator->currentState(), "Walk");
  // The frame that switched states adds no time to Walk, so t is 0.5 here and the arm is at 90 *
  // 0.5 = 45.
  driver.RunFrames(15);  // 0.25 s into a 0.5 s loop
  EXPECT_NEAR(figure->FindChild("arm")->localRotation(), 45, 1e-3);
  animator->SetBool("Move", false);
  driver.RunFrames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_TRUE(animator->GetBool("Move") == false);
}

TEST_F(AnimatorTest, PlayFromANormalizedTimeAndReturnAtTheEnd) {
  driver.RunFrames(1);
  // Play poses at once: the scale is 1 + 0.5. Half of the 0.25 s clip is left; 7 frames would make
  // only 0.117 s, so 8 are needed.
  animator->Play("Wave", 0, 0.5f);
  EXPECT_FLOAT_EQ(figure->localScale().x, 1.5f);
  driver.RunFrames(8);  // 0.133 s: past the remaining 0.125 s
  EXPECT_EQ(animator->currentState(), "Idle");
  // Idle writes only the rotation, so nothing overwrites the scale that Wave reached.
  EXPECT_FLOAT_EQ(figure->localScale().x, 2.0f);  // the clip's last pose stays
}

TEST_F(AnimatorTest, ClipLengthsAndUnknownNames) {
  EXPECT_FLOAT_EQ(animator->ClipLength("walk"), 0.5f);
  // Quiet mode is a static setting, so it must be switched off again or it would carry over into
  // later tests.
  Log::SetQuiet(true);
  EXPECT_FLOAT_EQ(animator->ClipLength("jump"), 0.0f);
  animator->Play("Jump");
  Log::SetQuiet(false);
  EXPECT_NE(animator->currentState(), "Jump");
}

TEST_F(AnimatorTest, CloneKeepsStatesAndPosesTheCopy) {
  driver.RunFrames(1);
  Node* copy = driver.scene().root()->AddChild(figure->Clone());
  auto* a = copy->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  a->Play("Walk", 0, 0.5f);
  EXPECT_FLOAT_EQ(copy->FindChild("arm")->localRotation(), 45);
  EXPECT_FLOAT_EQ(figure->FindChild("arm")->localRotation(), 0);
}

}  // namespace
}  // namespace zv
