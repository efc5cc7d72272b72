/*
 * Runs tweens frame by frame on a headless driver and compares the outcome with numbers worked out
 * by hand. The ease tests set Evaluate against closed formulas and check the name lookups. The
 * others start tweens on plain values or scene nodes, advance them with RunFrames, then read the
 * value, the node or the callback counters. A frame is 1/60 s at time scale 1, so 0.5 s takes 30
 * frames, and the expected numbers follow from that.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/runtime/headless_driver.h"
#include "engine/tween/node_tweens.h"

namespace zv {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Four parabolas that meet at 1, because n equals d * d. The first rises to 1 at t = 1 / d; the
// later ones dip to 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: 0.5 - 1.5 / 2.75 is
// about -0.04545, which gives 0.015625 + 0.75 = 0.765625.
double OutBounce(double t) {
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

struct EaseCase {
  Ease ease;
  std::function<double(double)> closedForm;
};

// c3 is c1 + 1 so that the back curves still hit their ends: InBack(1) = c3 - c1 = 1 and
// OutBack(0) = 1 - c3 + c1 = 0. In between they may leave 0..1: OutBack(0.5) is about 1.0877.
const double c1 = 1.70158, c3 = c1 + 1;

// InExpo and OutExpo need their exact end cases: 2^-10 is about 0.00098, so the bare power would
// miss 0 or 1 by more than the 2e-4 tolerance.
const EaseCase kEaseCases[] = {
    {Ease::Linear, [](double t) { return t; }},
    {Ease::InQuad, [](double t) { return t * t; }},
    {Ease::OutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::InOutQuad,
     [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
    {Ease::InCubic, [](double t) { return t * t * t; }},
    {Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
    {Ease::InOutCubic,
     [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
    {Ease::InQuart, [](double t) { return std::pow(t, 4); }},
    {Ease::OutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }},
    {Ease::InQuint, [](double t) { return std::pow(t, 5); }},
    {Ease::OutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }},
    {Ease::InOutQuint,
     [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
    {Ease::InSine, [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }},
    {Ease::InOutSine, [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
    {Ease::InExpo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
    {Ease::OutExpo, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
    {Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {Ease::OutCirc, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {Ease::InBack, [](double t) { return c3 * t * t * t - c1 * t * t; }},
    {Ease::OutBack, [](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); }},
    {Ease::OutBounce, OutBounce},
    {Ease::OutElastic,
     [](double t) {
       // At t = 1 the formula alone gives 1 + 2^-10 * sin(pi / 6), about 1.00049, which is outside
       // the 2e-4 tolerance.
       if (t == 0 || t == 1) return t;
       return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
     }},
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, MatchesTheClosedForm) {
  const EaseCase& c = GetParam();
  for (double t : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0})
    EXPECT_NEAR(Evaluate(c.ease, static_cast<float>(t)), c.closedForm(t), 2e-4)
        << EaseName(c.ease) << " at " << t;
}

// GoogleTest builds test names from EaseName, so the listed eases need distinct names made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Named, EaseTest, ::testing::ValuesIn(kEaseCases),
                         [](const auto& info) { return std::string(EaseName(info.param.ease)); });

TEST(EaseNameTest, NamesRoundTripAndUnknownNamesFallBack) {
  // Relies on the enum values running from 0 without gaps; an ease added after InOutBounce would
  // not be visited.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto e = static_cast<Ease>(i);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  EXPECT_EQ(EaseFromName("outquint"), Ease::OutQuint);
  EXPECT_FALSE(EaseFromName("OutWobble").has_value());
  // Quiet is a static setting that outlasts this test, so it is switched back. EXPECT_EQ does not
  // leave the test on failure, so that line is still reached.
  Log::SetQuiet(true);
  EXPECT_EQ(EaseByName("OutWobble"), kDefaultEase);
  Log::SetQuiet(false);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// GoogleTest builds a new fixture for each test, so tests do not share a driver or its scene.
class TweenTest : public ::testing::Test {
 protected:
  Node* MakeNode(const char* name = "n") { return driver.scene().root()->CreateChild(name); }
  HeadlessDriver driver;
};

TEST_F(TweenTest, ValueFollowsTheEaseFrameByFrame) {
  for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutQuint, Ease::OutBack}) {
    float v = -1;
    // The tween lives on after the returned object is dropped and writes to v by reference, so it
    // must end within this loop pass.
    TweenFromTo(0.0f, 100.0f, 1.0, [&](float x) { v = x; }).SetEase(ease);
    for (int frame = 1; frame <= 60; ++frame) {
      driver.RunFrames(1);
      if (frame % 15 == 0) {
        EXPECT_NEAR(v, 100 * Evaluate(ease, frame / 60.0f), 1e-3) << EaseName(ease) << frame;
      }
    }
    EXPECT_EQ(ActiveTweenCount(), 0);
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsReadWhenTheTweenStarts) {
  Node* n = MakeNode();
  TweenLocalX(n, 10, 1.0).SetDelay(0.5);
  driver.RunFrames(15);
  n->SetLocalPosition({4, 0});  // moved during the delay: the tween starts from here
  // 15 frames finish the 0.5 s delay and 30 are half of the 1 s tween: OutQuad(0.5) = 0.75, so x
  // is 4 + 6 * 0.75 = 8.5.
  driver.RunFrames(15 + 30);
  EXPECT_NEAR(n->localPosition().x, 4 + 6 * Evaluate(Ease::OutQuad, 0.5f), 1e-4);
  driver.RunFrames(30);
  EXPECT_FLOAT_EQ(n->localPosition().x, 10);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenAndItsCallbacksNeverRun) {
  Node* n = MakeNode();
  int updates = 0, completes = 0, kills = 0;
  TweenHandle h = TweenLocalY(n, 5, 1.0)
                      .OnUpdate([&] { ++updates; })
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
  driver.RunFrames(10);
  Scene::Destroy(n);
  driver.RunFrames(1);  // destroyed at the end of this frame
  int seen = updates;
  driver.RunFrames(60);
  EXPECT_EQ(seen, 11);
  EXPECT_EQ(updates, seen);
  EXPECT_EQ(completes, 0);
  // Losing the target counts as neither completion nor a kill, so OnKill stays silent as well.
  EXPECT_EQ(kills, 0);
  EXPECT_FALSE(h.active());
  EXPECT_EQ(ActiveTweenCount(), 0);
}

TEST_F(TweenTest, TargetDestroyedBeforeTheFirstStepNeverStarts) {
  Node* n = MakeNode();
  int starts = 0;
  float value = 0;
  // The getter and setter do not touch n; SetTarget alone ties the tween's life to the node.
  TweenTo<float>([] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 0.5)
      .SetTarget(n)
      .OnStart([&] { ++starts; });
  driver.scene().DestroyImmediate(n);
  driver.RunFrames(60);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, GameTimeTweensFreezeAtScaleZeroRealTimeOnesRunOn) {
  float game = 0, real = 0;
  TweenFromTo(0.0f, 1.0f, 0.5, [&](float v) { game = v; }).SetEase(Ease::Linear);
  TweenFromTo(0.0f, 1.0f, 0.5, [&](float v) { real = v; }).SetEase(Ease::Linear).SetRealTime();
  driver.RunFrames(15);
  driver.SetTimeScale(0);
  // These 15 frames add no game time, so the first tween holds at 0.5, while the real-time one
  // uses them to complete its 30 frames.
  driver.RunFrames(15);
  EXPECT_NEAR(game, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(real, 1.0f);
  driver.SetTimeScale(1);
  driver.RunFrames(15);
  EXPECT_FLOAT_EQ(game, 1.0f);
}

TEST_F(TweenTest, KillLeavesTheValueKillWithCompleteJumpsToTheEnd) {
  Node* a = MakeNode("a");
  Node* b = MakeNode("b");
  int completesA = 0, completesB = 0;
  TweenHandle ha = TweenLocalX(a, 10, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++completesA; });
  TweenLocalX(b, 10, 1.0).OnComplete([&] { ++completesB; });
  driver.RunFrames(30);
  // Half of the 1 s has run linearly, so a stops at 5; a plain Kill moves nothing and does not
  // call OnComplete.
  ha.Kill();
  // Passing true finishes the tween: b jumps to 10 and OnComplete runs. The result counts the
  // tweens killed, so the later call on b gives 0.
  EXPECT_EQ(KillTweens(b, true), 1);
  driver.RunFrames(60);
  EXPECT_FLOAT_EQ(a->localPosition().x, 5);
  EXPECT_FLOAT_EQ(b->localPosition().x, 10);
  EXPECT_EQ(completesA, 0);
  EXPECT_EQ(completesB, 1);
  EXPECT_EQ(KillTweens(b), 0);
}

TEST_F(TweenTest, CompleteBeforeTheFirstStepStillReachesTheEnd) {
  Node* n = MakeNode();
  n->SetLocalPosition({3, 0});
  // No frame has run, so Complete itself must read the start and apply the relative offset: 3 + 2
  // = 5.
  TweenLocalX(n, 2, 1.0).SetRelative().Complete();
  EXPECT_FLOAT_EQ(n->localPosition().x, 5);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  float restart = 0, yoyo = 0;
  int completes = 0;
  TweenFromTo(0.0f, 1.0f, 0.5, [&](float v) { restart = v; }).SetEase(Ease::Linear).SetLoops(3);
  TweenFromTo(0.0f, 1.0f, 0.5, [&](float v) { yoyo = v; })
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completes; });
  driver.RunFrames(45);  // 1.5 cycles
  EXPECT_NEAR(restart, 0.5f, 1e-4);
  EXPECT_NEAR(yoyo, 0.5f, 1e-4);
  driver.RunFrames(15);
  EXPECT_FLOAT_EQ(yoyo, 0.0f);  // back at the start after an even number of yoyo cycles
  // OnComplete runs once after the last cycle, not after each one.
  EXPECT_EQ(completes, 1);
  driver.RunFrames(30);
  EXPECT_FLOAT_EQ(restart, 1.0f);
}

TEST_F(TweenTest, BlendedRotationsAddUp) {
  Node* n = MakeNode();
  n->SetLocalRotation(10);
  TweenLocalRotateBy(n, 90, 0.5);
  TweenLocalRotateBy(n, -30, 1.0).SetEase(Ease::Linear);
  driver.RunFrames(60);
  // 10 + 90 - 30 = 70. Both tweens run at once on one angle, so each must add only its own change;
  // with absolute angles one would overwrite the other.
  EXPECT_NEAR(n->localRotation(), 70, 1e-3);
}

TEST_F(TweenTest, WorldRotationTurnsTheShortWay) {
  Node* n = MakeNode();
  n->SetRotation(170);
  // remainder folds the angle into -180..180, so its size is the distance from 0 degrees. The
  // short way from 170 to -170 crosses 180 and stays at 170 or more; the long way would pass 0.
  // The first update replaces the 1000.
  float lowest = 1000;
  TweenRotation(n, -170, 0.5).SetEase(Ease::Linear).OnUpdate([&] {
    lowest = std::min(lowest, std::fabs(std::remainder(n->rotation(), 360.0f)));
  });
  driver.RunFrames(30);
  EXPECT_GT(lowest, 169.0f);  // it never went through 0
  EXPECT_NEAR(std::remainder(n->rotation() + 170.0f, 360.0f), 0.0f, 1e-3);
}

struct NodeTweenCase {
  const char* name;
  std::function<TweenHandle(Node*)> start;
  std::function<Vec2(Node*)> read;
  Vec2 expected;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from TweenTest.
class NodeTweenTest : public TweenTest, public ::testing::WithParamInterface<NodeTweenCase> {};

TEST_P(NodeTweenTest, ReachesItsTarget) {
  Node* parent = driver.scene().root()->CreateRectChild("parent");
  parent->SetSizeDelta({200, 100});
  // An offset and scaled parent makes world and local positions differ, so a tween that mixed them
  // up would miss its target.
  parent->SetLocalPosition({50, 0});
  parent->SetLocalScale(2.0f);
  Node* n = parent->CreateRectChild("n");
  // Unequal start values reveal a single-axis tween that touches the other axis: LocalX must end
  // at {9, 2} and ScaleY at {1, 0}.
  n->SetAnchoredPosition({1, 2});
  n->SetLocalScale(Vec2{1, 3});
  const NodeTweenCase& c = GetParam();
  TweenHandle h = c.start(n);
  EXPECT_TRUE(h.active());
  driver.RunFrames(31);
  Vec2 got = c.read(n);
  EXPECT_NEAR(got.x, c.expected.x, 1e-3);
  EXPECT_NEAR(got.y, c.expected.y, 1e-3);
  EXPECT_FALSE(h.active());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, NodeTweenTest,
    ::testing::Values(NodeTweenCase{"Position",
                                    [](Node* n) {
                                      return TweenPosition(n, {10, 20}, 0.5);
                                    },
                                    [](Node* n) { return n->position(); },
                                    {10, 20}},
                      NodeTweenCase{"LocalPosition",
                                    [](Node* n) {
                                      return TweenLocalPosition(n, {7, 8}, 0.5);
                                    },
                                    [](Node* n) { return n->localPosition(); },
                                    {7, 8}},
                      NodeTweenCase{"LocalX",
                                    [](Node* n) { return TweenLocalX(n, 9, 0.5); },
                                    [](Node* n) { return n->localPosition(); },
                                    {9, 2}},
                      NodeTweenCase{"LocalY",
                                    [](Node* n) { return TweenLocalY(n, 9, 0.5); },
                                    [](Node* n) { return n->localPosition(); },
                                    {1, 9}},
                      NodeTweenCase{"Anchored",
                                    [](Node* n) {
                                      n->SetAnchors({0, 0}, {0, 0});
                                      return TweenAnchoredPosition(n, {5, 6}, 0.5);
                                    },
                                    [](Node* n) { return n->anchoredPosition(); },
                                    {5, 6}},
                      NodeTweenCase{"AnchoredXRelative",
                                    [](Node* n) { return TweenAnchoredX(n, 4, 0.5).SetRelative(); },
                                    [](Node* n) { return n->anchoredPosition(); },
                                    {5, 2}},
                      NodeTweenCase{"AnchoredY",
                                    [](Node* n) { return TweenAnchoredY(n, -3, 0.5); },
                                    [](Node* n) { return n->anchoredPosition(); },
                                    {1, -3}},
                      NodeTweenCase{"Scale",
                                    [](Node* n) { return TweenScale(n, 0.5f, 0.5); },
                                    [](Node* n) { return n->localScale(); },
                                    {0.5f, 0.5f}},
                      NodeTweenCase{"ScaleY",
                                    [](Node* n) { return TweenScaleY(n, 0, 0.5); },
                                    [](Node* n) { return n->localScale(); },
                                    {1, 0}},
                      NodeTweenCase{
                          "LocalRotationRelative",
                          [](Node* n) { return TweenLocalRotation(n, -90, 0.5).SetRelative(); },
                          [](Node* n) {
                            return Vec2{n->localRotation(), 0};
                          },
                          {-90, 0}},
                      NodeTweenCase{"LocalMoveBy",
                                    [](Node* n) {
                                      return TweenLocalMoveBy(n, {2, 2}, 0.5);
                                    },
                                    [](Node* n) { return n->localPosition(); },
                                    {3, 4}},
                      NodeTweenCase{"Size",
                                    [](Node* n) {
                                      n->SetAnchors({0, 0}, {1, 0});
                                      return TweenSize(n, {30, 100}, 0.5);
                                    },
                                    [](Node* n) { return n->size(); },
                                    {30, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, TweensMadeInCallbacksStartNextFrame) {
  int chained = 0;
  float v = 0;
  // 0.1 s is 6 frames, so this completes in the sixth and creates the second tween there. That one
  // takes its first step in the seventh, leaving v at 0 until then, and ends with the twelfth.
  TweenFromTo(0.0f, 1.0f, 0.1, [](float) {}).OnComplete([&] {
    TweenFromTo(0.0f, 1.0f, 0.1, [&](float x) { v = x; }).OnComplete([&] { ++chained; });
  });
  driver.RunFrames(6);
  EXPECT_EQ(v, 0.0f);
  driver.RunFrames(6);
  EXPECT_EQ(chained, 1);
  EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TweenTest, IntegerCounterCountsUpInWholeSteps) {
  std::vector<int> seen;
  TweenFromTo(0, 10, 0.5, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  driver.RunFrames(30);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 10);
  // 30 frames share the values 0 to 10, so repeats are expected; is_sorted allows them but fails
  // on a step back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
}  // namespace zv
