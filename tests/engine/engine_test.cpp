/*
 * Checks the engine's clocks, its fixed steps, a reset requested in mid-frame and the driver's
 * helpers for stepping and inspecting a scene. The tests share the one Engine instance, reached
 * through Instance() or the driver, and small components record what the engine does to them while
 * frames run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/headless_driver.h"
#include "engine/scene/component.h"

namespace zv {
namespace {

// Reads deltaTime inside FixedUpdate, where it holds the fixed step and not the frame's delta.
struct FixedCounter : Component {
  int steps = 0;
  double lastDelta = 0;
  void FixedUpdate() override {
    ++steps;
    lastDelta = Engine::Instance().time().deltaTime;
  }
};

class EngineTest : public ::testing::Test {
 protected:
  HeadlessDriver driver;
  Time& time() { return Engine::Instance().time(); }
};

TEST_F(EngineTest, GameTimeFollowsTheScaleRealTimeDoesNot) {
  driver.RunFrames(60);
  driver.SetTimeScale(0);
  driver.RunFrames(60);
  driver.SetTimeScale(0.5);
  driver.RunFrames(60);
  // One second at full speed, one frozen and one at half speed give 1 + 0 + 0.5 of game time.
  EXPECT_NEAR(time().time, 1.5, 1e-9);
  EXPECT_NEAR(time().unscaledTime, 3.0, 1e-9);
  EXPECT_NEAR(time().deltaTime, 0.5 / 60, 1e-12);
  EXPECT_EQ(time().frameCount, 180u);
}

TEST_F(EngineTest, StallIsCappedForGameTimeOnly) {
  Engine::Instance().Frame(5.0);
  EXPECT_NEAR(time().deltaTime, 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(time().unscaledDeltaTime, 5.0, 1e-12);
  // Negative and NaN deltas both count as zero time.
  Engine::Instance().Frame(-1.0);
  Engine::Instance().Frame(std::nan(""));
  EXPECT_EQ(time().deltaTime, 0.0);
  driver.SetTimeScale(-2);
  EXPECT_EQ(driver.timeScale(), 0.0);
}

TEST_F(EngineTest, FixedStepsFollowGameTime) {
  auto* c = driver.scene().root()->CreateChild("c")->AddComponent<FixedCounter>();
  driver.RunFrames(60);  // one game second: 50 steps of 0.02 s
  EXPECT_EQ(c->steps, 50);
  EXPECT_NEAR(c->lastDelta, 0.02, 1e-12);
  driver.SetTimeScale(0);
  driver.RunFrames(60);
  EXPECT_EQ(c->steps, 50);
  EXPECT_NEAR(time().deltaTime, 0.0, 1e-12);  // restored after the fixed steps
}

// Asks for a reset from inside its own Update. The callback copies the pointer and not this,
// because the component is gone by the time the callback sees the rebuilt, empty root.
struct Resetter : Component {
  bool* rebuilt;
  explicit Resetter(bool* r) : rebuilt(r) {}
  void Update() override {
    Engine::Instance().Reset(
        [r = rebuilt] { *r = Engine::Instance().scene().root()->childCount() == 0; });
  }
};

TEST_F(EngineTest, ResetDuringAFrameWaitsForItsEnd) {
  bool rebuilt = false;
  driver.scene().root()->CreateChild("r")->AddComponent<Resetter>(&rebuilt);
  driver.RunFrames(1);
  EXPECT_TRUE(rebuilt);
  EXPECT_EQ(driver.scene().root()->childCount(), 0u);
  EXPECT_EQ(time().frameCount, 0u);
}

TEST_F(EngineTest, DriverAdvancesWholeFramesAndInspectsByPath) {
  EXPECT_EQ(driver.Advance(0.5), 30);
  // A span shorter than a frame still costs one whole frame.
  EXPECT_EQ(driver.Advance(0.001), 1);
  Node* a = driver.scene().root()->CreateChild("a");
  a->CreateChild("b")->SetActive(false);
  EXPECT_EQ(driver.Find("a/b"), a->FindChild("b"));
  EXPECT_FALSE(driver.IsActive("a/b"));
  EXPECT_TRUE(driver.IsActive("a"));
  EXPECT_FALSE(driver.IsActive("a/missing"));
  a->AddComponent<FixedCounter>();
  EXPECT_EQ(driver.Dump("a"), "a [FixedCounter]\n  b (inactive)\n");
  int frames = 0;
  // The condition turns true on its fourth check, well before the one-second limit.
  EXPECT_TRUE(driver.RunUntil([&] { return ++frames > 3; }, 1.0));
  EXPECT_FALSE(driver.RunUntil([] { return false; }, 0.1));
}

}  // namespace
}  // namespace zv
