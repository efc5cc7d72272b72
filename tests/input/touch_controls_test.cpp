/*
 * Moves fingers and keys over an on-screen stick and two touch pads and reads the result as named
 * Input axes. The stick reports the finger's offset from its centre, divided by the radius and
 * held to length 1, for as long as the finger is down; the pads report the movement of the current
 * frame and fall back to zero. Pointer events reach the axes through a frame, so Step runs between
 * posting and reading.
 */
#include "engine/ui/touch_pad.h"
#include "engine/ui/touch_stick.h"
#include "input_fixture.h"

namespace zv::testing {
namespace {

class TouchStickTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    node = AddBox(canvas, "stick", {100, 100, 400, 400});  // centre (300, 300)
    knob = node->CreateRectChild("knob");
    stick = node->AddComponent<TouchStick>();
    stick->radius = 100;
    stick->knob = knob;
    Step();
  }
  Node* node = nullptr;
  Node* knob = nullptr;
  TouchStick* stick = nullptr;
};

struct Deflection {
  Vec2 finger;
  Vec2 axis;
};

class TouchStickDeflection : public TouchStickTest,
                             public ::testing::WithParamInterface<Deflection> {};

TEST_P(TouchStickDeflection, FollowsTheFingerWithinTheRadius) {
  events().PostPointerDown(1, {300, 300});
  Step();
  // (600, 700) is (300, 400) from the centre, length 500, which gives (0.6, 0.8). (350, 300) is 50
  // of the 100 radius, so 0.5.
  events().PostPointerMove(1, GetParam().finger);
  Step();
  Vec2 v = Input::GetAxis("Touchpad0");
  EXPECT_NEAR(v.x, GetParam().axis.x, 1e-4);
  EXPECT_NEAR(v.y, GetParam().axis.y, 1e-4);
  // The knob sits at the axis times the radius of 100, so it stops at the rim too.
  EXPECT_NEAR(knob->anchoredPosition().x, GetParam().axis.x * 100, 1e-2);
  events().PostPointerUp(1, GetParam().finger);
  Step();
  EXPECT_EQ(Input::GetAxis("Touchpad0"), Vec2{});
  EXPECT_EQ(knob->anchoredPosition(), Vec2{});
}

INSTANTIATE_TEST_SUITE_P(Table, TouchStickDeflection,
                         ::testing::Values(Deflection{{350, 300}, {0.5f, 0}},
                                           Deflection{{300, 200}, {0, -1}},
                                           // Beyond the radius: length 1 towards the finger.
                                           Deflection{{600, 700}, {0.6f, 0.8f}},
                                           // Still held when the finger leaves the node.
                                           Deflection{{-200, 300}, {-1, 0}}));

TEST_F(TouchStickTest, KeysDriveItWhileNoFingerIsOnIt) {
  events().PostKey(Key::A, true);
  Step();
  EXPECT_EQ(Input::GetAxis("Touchpad0"), (Vec2{-1, 0}));
  events().PostPointerDown(1, {300, 350});
  Step();
  // The finger takes over from the held key. It came down 50 above the centre and reads 0.5 at
  // once, so the offset counts from the centre and not from the point of the press.
  EXPECT_NEAR(Input::GetAxis("Touchpad0").y, 0.5f, 1e-4);
  // A is still held, so with keyboardControl left on, lifting the finger would hand the axis back
  // to the key.
  stick->keyboardControl = false;
  events().PostPointerUp(1, {300, 350});
  Step();
  EXPECT_EQ(Input::GetAxis("Touchpad0"), Vec2{});
  // A scripted override wins over everything until cleared.
  Input::SetAxisOverride("Touchpad0", {0.25f, 0.5f});
  EXPECT_EQ(Input::GetAxis("Touchpad0"), (Vec2{0.25f, 0.5f}));
  Input::ClearAxisOverride("Touchpad0");
  node->SetActive(false);
  EXPECT_FALSE(Input::HasAxis("Touchpad0"));
}

TEST_F(InputTest, TwoTouchPadsReadEachFingersMovementPerFrame) {
  auto* left = AddBox(canvas, "left", {0, 0, 540, 1920})->AddComponent<TouchPad>();
  auto* right = AddBox(canvas, "right", {540, 0, 540, 1920})->AddComponent<TouchPad>();
  left->axisName = "Touchpad0";
  right->axisName = "Touchpad1";
  Step();
  events().PostPointerDown(1, {200, 1000});
  events().PostPointerDown(2, {800, 1000});
  Step();
  EXPECT_EQ(Input::GetAxis("Touchpad0"), Vec2{});
  events().PostPointerMove(1, {200, 940});
  events().PostPointerMove(1, {210, 900});  // folded into this frame's movement
  events().PostPointerMove(2, {800, 1030});
  Step();
  // The movement runs from last frame's (200, 1000) to the final (210, 900), so the two moves add
  // up.
  EXPECT_EQ(Input::GetAxis("Touchpad0"), (Vec2{10, -100}));
  EXPECT_EQ(Input::GetAxis("Touchpad1"), (Vec2{0, 30}));
  // No movement this frame: nothing.
  Step();
  EXPECT_EQ(Input::GetAxis("Touchpad0"), Vec2{});
  // The frame a finger lifts still counts its last movement, the next one does not.
  events().PostPointerUp(1, {210, 850});
  Step();
  EXPECT_EQ(Input::GetAxis("Touchpad0"), (Vec2{0, -50}));
  Step();
  EXPECT_EQ(Input::GetAxis("Touchpad0"), Vec2{});
  EXPECT_FALSE(left->held());
  EXPECT_TRUE(right->held());
}

}  // namespace
}  // namespace zv::testing
