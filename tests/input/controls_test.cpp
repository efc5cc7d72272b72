/*
 * Drives buttons, sliders and scroll views through posted pointer events and checks the state they
 * end in. The fixtures extend InputTest: SetUp places one control on the canvas at round
 * coordinates, so the item or value under a point can be worked out by hand. Tap and Drag post
 * events and run frames, and the effect is read back from listeners, the Recorder log or node
 * positions. Waits are counted in frames of 1/60 second, which gives inertia, springs and tweens
 * time to act.
 */
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_tweens.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/vertical_layout_group.h"
#include "input_fixture.h"

namespace zv::testing {
namespace {

class ButtonTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    node = AddBox(canvas, "button", {100, 100, 200, 100});
    button = node->AddComponent<Button>();
  }
  Node* node = nullptr;
  Button* button = nullptr;
};

TEST_F(ButtonTest, ListenersCanBeAddedRemovedAndReplaced) {
  std::vector<int> calls;
  // The returned handle is what RemoveListener takes; the second listener's handle is dropped, so
  // that one leaves through ReplaceListeners.
  auto a = button->AddListener([&] { calls.push_back(1); });
  button->AddListener([&] { calls.push_back(2); });
  Tap({150, 150});
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  button->RemoveListener(a);
  Tap({150, 150});
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
  button->ReplaceListeners([&] { calls.push_back(3); });
  Tap({150, 150});
  button->RemoveAllListeners();
  Tap({150, 150});
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(ButtonTest, PressShrinksAndNonInteractableDimsAndPassesThrough) {
  Node* parent = AddBox(canvas, "panel", {0, 0, 600, 600});
  // The panel's corner lies at the canvas origin, so (150, 150) still falls on the button inside
  // it.
  node->SetParent(parent, true);
  Record(parent);
  int clicks = 0;
  button->AddListener([&] { ++clicks; });

  events().PostPointerDown(0, {150, 150});
  Step();
  EXPECT_TRUE(button->pressed());
  EXPECT_FLOAT_EQ(node->localScale().x, button->pressedScale);
  events().PostPointerUp(0, {150, 150});
  Step();
  EXPECT_FLOAT_EQ(node->localScale().x, 1.0f);
  EXPECT_EQ(clicks, 1);

  Color before = node->GetComponent<Graphic>()->color();
  button->SetInteractable(false);
  Step();
  EXPECT_LT(node->GetComponent<Graphic>()->color().a, before.a);
  log.clear();
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  // The press went on to the panel behind the button's node.
  EXPECT_EQ(log, (std::vector<std::string>{"down:panel", "up:panel", "click:panel"}));
  button->SetInteractable(true);
  Step();
  EXPECT_EQ(node->GetComponent<Graphic>()->color(), before);

  // A non-interactable group switches the button off too.
  parent->AddComponent<CanvasGroup>()->SetInteractable(false);
  EXPECT_FALSE(button->IsInteractable());
  Tap({150, 150});
  button->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ACopyHasNoListenersOfTheOriginal) {
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  auto copy = node->Clone();
  EXPECT_TRUE(copy->GetComponent<Button>()->onClick.Empty());
}

class SliderTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    node = AddBox(canvas, "slider", {100, 100, 400, 40});
    fill = node->CreateRectChild("fill");
    slider = node->AddComponent<Slider>();
    slider->fillRect = fill;
    // The fill area is the slider's own rectangle here.
    slider->SetRange(0, 10);
    // Added after SetRange, so changes holds just what a test itself causes.
    slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
  }
  Node* node = nullptr;
  Node* fill = nullptr;
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValueAndTheFill) {
  // The slider spans x 100 to 500, so x 400 lies (400 - 100) / 400 = 0.75 along: value 7.5 of 10,
  // and a fill 0.75 * 400 = 300 wide.
  Tap({400, 120});
  EXPECT_NEAR(slider->value(), 7.5f, 1e-4);
  EXPECT_NEAR(fill->anchorMax().x, 0.75f, 1e-4);
  EXPECT_NEAR(fill->size().x, 300.0f, 1e-3);
  // Dragging past the end holds at the maximum.
  Drag({400, 120}, {500, 0});
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  slider->wholeNumbers = true;
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  ASSERT_FALSE(changes.empty());
  EXPECT_FLOAT_EQ(changes.back(), 3.0f);
  // The value moves to 5, halfway through the range, while the last reported change stays 3.
  slider->SetValueWithoutNotify(5);
  EXPECT_FLOAT_EQ(changes.back(), 3.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

TEST_F(SliderTest, NonInteractableIgnoresThePointer) {
  slider->SetValue(2);
  slider->SetInteractable(false);
  Tap({400, 120});
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  // Code can still set it, and out-of-range values are pulled in.
  slider->SetValue(99);
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
}

class ScrollViewTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    view = AddBox(canvas, "view", {100, 100, 400, 500});
    view->AddComponent<RectMask>();
    content = view->CreateRectChild("content");
    // Stretched across the view's width and hung from its top edge with a top pivot, so
    // anchoredPosition().y is the distance scrolled, from 0 to 1500 - 500 = 1000.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1500});
    scroll = view->AddComponent<ScrollView>();
    scroll->content = content;
    // Items of 100 units, one under the other, from the top of the content.
    for (int i = 0; i < 15; ++i) {
      Node* item = content->CreateRectChild("item" + std::to_string(i));
      item->SetAnchors({0, 1}, {1, 1});
      item->SetPivot({0.5f, 1});
      item->SetSizeDelta({0, 100});
      item->SetAnchoredPosition({0, -100.0f * i});
      item->AddComponent<Image>();
      item->AddComponent<Button>()->AddListener([this, i] { clicked.push_back(i); });
    }
    Step();
  }
  Node* view = nullptr;
  Node* content = nullptr;
  ScrollView* scroll = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollViewTest, NormalizedPositionRoundTrips) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4);  // top shown
  // Normalized 1 is the top and 0 the bottom, so y = (1 - n) * 1000: 0 gives 1000 and 0.25 gives
  // 750.
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content->anchoredPosition().y, 1000.0f, 1e-3);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4);
  EXPECT_NEAR(content->anchoredPosition().y, 750.0f, 1e-3);
  // Horizontal scrolling is off: x stays.
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
}

TEST_F(ScrollViewTest, PositionTweensRunOnRealTimeAndDieWithTheView) {
  // With scaled time stopped, a tween that still moves must run on real time. 0.25 seconds take 15
  // frames, so 10 frames land midway and 20 are past the end.
  Engine::Instance().SetTimeScale(0.0);
  TweenHandle h = TweenVerticalNormalizedPosition(scroll, 0.0f, 0.25);
  Step(10);
  float midway = scroll->verticalNormalizedPosition();
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1.0f);
  Step(10);
  EXPECT_FALSE(h.active());
  EXPECT_NEAR(content->anchoredPosition().y, 1000.0f, 1e-3);
  Engine::Instance().SetTimeScale(1.0);
  h = TweenNormalizedPosition(scroll, {0.0f, 0.5f}, 1.0);
  Step();
  // The tween has most of its second left when its target goes; the next frame must end it.
  Engine::Instance().scene().DestroyImmediate(view);
  Step();
  EXPECT_FALSE(h.active());
}

TEST_F(ScrollViewTest, DragScrollsAndCancelsTheItemClick) {
  // The press lands on item 0, 50 units below the view's top at y 600, and the finger moves up 50
  // units a frame. The drag takes over the press, so the item's button stays silent.
  Drag({300, 550}, {0, 300}, 6);
  EXPECT_TRUE(clicked.empty());
  EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 30.0f);
  // Inertia carries it on for a while, then it stops.
  float released = content->anchoredPosition().y;
  Step(5);
  EXPECT_GT(content->anchoredPosition().y, released);
  // Five seconds, enough for the velocity to reach zero rather than a small remainder.
  Step(300);
  EXPECT_FLOAT_EQ(scroll->velocity().y, 0.0f);
  // A plain tap on a shown item clicks it.
  scroll->SetVerticalNormalizedPosition(1.0f);
  Tap({300, 550});
  EXPECT_EQ(clicked, (std::vector<int>{0}));
}

TEST_F(ScrollViewTest, PullingPastTheEndSpringsBack) {
  Drag({300, 300}, {0, -300}, 6);
  // Pulled down past the top: the content follows less than the finger.
  float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0.0f);
  EXPECT_GT(pulled, -300.0f);
  Step(120);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.01f);
  scroll->movementType = ScrollView::MovementType::Clamped;
  Drag({300, 300}, {0, -300}, 6);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.01f);
}

TEST_F(ScrollViewTest, ItemsClippedByTheViewportTakeNoTaps) {
  // The view spans screen y 100..600; item 5 hangs below it at y 0..100 and is clipped,
  // so the box drawn under the view takes a tap there.
  Node* below = AddBox(canvas, "below", {100, 0, 400, 100});
  // AddBox puts the new box last, on top of the view, where it would take the tap even if item 5
  // were not clipped.
  below->SetAsFirstSibling();
  Record(below);
  Tap({300, 50});
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"down:below", "up:below", "click:below"}));
  // Scrolled up by 200, item 6 is inside and clickable.
  scroll->SetVerticalNormalizedPosition(0.8f);
  // (1 - 0.8) * 1000 = 200 scrolled. The tap is 450 below the view's top, so 650 down the content,
  // which is item 6.
  Tap({300, 150});
  EXPECT_EQ(clicked, (std::vector<int>{6}));
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewStaysAtTheTop) {
  // 200 units of content in a 500 unit view leave no range to scroll; the position then reads 0,
  // and a drag must settle back at the top.
  content->SetSizeDelta({0, 200});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  Drag({300, 550}, {0, 200}, 4);
  Step(120);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.01f);
}

}  // namespace
}  // namespace zv::testing
