/*
 * Posts pointer and key events and checks which nodes receive them and in what order. A hit goes
 * to the topmost raycast target and from there up to the nearest node that handles it; the press
 * stays with that node until release, and enough movement turns it into a drag that replaces the
 * click. Recorder and ClickOnly append to one shared log, so the order across nodes is checked as
 * well. Posted events wait for the frame that Step runs.
 */
#include "engine/ui/canvas_group.h"
#include "input_fixture.h"

namespace zv::testing {
namespace {

using Log = std::vector<std::string>;

// Having no drag interfaces matters: a drag that starts on this node has to find its handler
// further up, if there is one.
struct ClickOnly : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  explicit ClickOnly(Log* l) : log(l) {}
  void OnPointerDown(PointerEventData&) override { log->push_back("down:" + node()->name()); }
  void OnPointerUp(PointerEventData&) override { log->push_back("up:" + node()->name()); }
  void OnPointerClick(PointerEventData&) override { log->push_back("click:" + node()->name()); }
  Log* log;
};

TEST_F(InputTest, TopmostRaycastTargetTakesThePress) {
  Node* back = AddBox(canvas, "back", {0, 0, 400, 400});
  Node* front = AddBox(canvas, "front", {100, 100, 100, 100});
  Node* ghost = AddBox(canvas, "ghost", {100, 100, 100, 100});
  ghost->GetComponent<Graphic>()->SetRaycastTarget(false);
  Record(back);
  Record(front);
  Record(ghost);
  // The ghost lies over the front box and would log this press if it could be hit. The second tap
  // is outside both small boxes.
  Tap({150, 150});
  Tap({300, 300});
  EXPECT_EQ(log,
            (Log{"down:front", "up:front", "click:front", "down:back", "up:back", "click:back"}));
  // Drawing order decides: the back box moved to the end is on top.
  log.clear();
  back->SetAsLastSibling();
  Tap({150, 150});
  EXPECT_EQ(log, (Log{"down:back", "up:back", "click:back"}));
}

TEST_F(InputTest, EventsBubbleToTheNearestHandler) {
  Node* panel = AddBox(canvas, "panel", {0, 0, 500, 500});
  Node* label = AddBox(panel, "label", {10, 10, 100, 50});
  AddBox(label, "icon", {0, 0, 20, 20});
  Record(panel);
  // (15, 15) is on the icon, whose corner is at (10, 10). Neither it nor the label has a handler,
  // so the panel logs the press while the raycast still names the icon.
  Tap({15, 15});
  EXPECT_EQ(log, (Log{"down:panel", "up:panel", "click:panel"}));
  EXPECT_EQ(events().RaycastTopmost({15, 15})->name(), "icon");
}

TEST_F(InputTest, GroupThatDoesNotBlockRaycastsIsSeenThrough) {
  Node* back = AddBox(canvas, "back", {0, 0, 400, 400});
  Node* overlay = AddBox(canvas, "overlay", {0, 0, 400, 400});
  Record(back);
  Record(overlay);
  auto* group = overlay->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  Tap({50, 50});
  EXPECT_EQ(log, (Log{"down:back", "up:back", "click:back"}));
  log.clear();
  group->SetBlocksRaycasts(true);
  Tap({50, 50});
  EXPECT_EQ(log, (Log{"down:overlay", "up:overlay", "click:overlay"}));
  // An inactive node takes nothing.
  log.clear();
  overlay->SetActive(false);
  Tap({50, 50});
  EXPECT_EQ(log, (Log{"down:back", "up:back", "click:back"}));
}

TEST_F(InputTest, SmallMovementClicksLargeMovementDrags) {
  Node* pad = AddBox(canvas, "pad", {0, 0, 600, 600});
  Recorder* rec = Record(pad);
  // Four moves of 1.5 units stay under the drag threshold. The next drag moves 20 a frame and
  // crosses it on its first move, which raises begin and drag together, hence four drags for four
  // moves.
  Drag({100, 100}, {6, 0});
  EXPECT_EQ(log, (Log{"down:pad", "up:pad", "click:pad"}));
  log.clear();
  Drag({100, 100}, {-80, 0}, 4);
  EXPECT_EQ(log, (Log{"down:pad", "begin:pad", "drag:pad", "drag:pad", "drag:pad", "drag:pad",
                      "up:pad", "end:pad"}));
  // The drag starts on the frame the threshold is crossed, with that frame's movement.
  EXPECT_FLOAT_EQ(rec->beginDelta.x, -20.0f);
  // Without a drag handler a release outside the pressed node ends the press, no click.
  log.clear();
  Node* button = AddBox(canvas, "button", {700, 700, 100, 100});
  button->AddComponent<ClickOnly>(&log);
  events().PostPointerDown(0, {750, 750});
  events().PostPointerUp(0, {100, 1500});
  Step();
  EXPECT_EQ(log, (Log{"down:button", "up:button"}));
}

TEST_F(InputTest, DragOfAnAncestorCancelsTheClickOfThePressedChild) {
  Node* list = AddBox(canvas, "list", {0, 0, 600, 600});
  Node* item = AddBox(list, "item", {0, 0, 200, 100});
  struct DragOnly : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    explicit DragOnly(Log* l) : log(l) {}
    void OnBeginDrag(PointerEventData&) override { log->push_back("begin:list"); }
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override { log->push_back("end:list"); }
    Log* log;
  };
  list->AddComponent<DragOnly>(&log);
  item->AddComponent<ClickOnly>(&log);
  // The item handles no drags, so the drag goes to the list, but the release still reaches the
  // item that took the press, and before the drag ends.
  Drag({50, 50}, {0, 120});
  EXPECT_EQ(log, (Log{"down:item", "begin:list", "up:item", "end:list"}));
}

TEST_F(InputTest, TwoPointersAreRoutedIndependently) {
  Node* left = AddBox(canvas, "left", {0, 0, 500, 1000});
  Node* right = AddBox(canvas, "right", {540, 0, 500, 1000});
  Record(left);
  Record(right);
  events().PostPointerDown(1, {100, 100});
  events().PostPointerDown(2, {700, 100});
  Step();
  EXPECT_EQ(events().pressedPointerCount(), 2u);
  // Pointer 2 moves 300 units and drags while pointer 1 stays put and still clicks. Non-zero
  // pointer ids are what give the log its #1 and #2.
  events().PostPointerMove(2, {700, 400});
  Step();
  events().PostPointerUp(1, {100, 100});
  Step();
  events().PostPointerUp(2, {700, 400});
  Step();
  EXPECT_EQ(log, (Log{"down:left#1", "down:right#2", "begin:right#2", "drag:right#2", "up:left#1",
                      "click:left#1", "up:right#2", "end:right#2"}));
  EXPECT_EQ(events().pressedPointerCount(), 0u);
}

TEST_F(InputTest, CancelEndsTheDragWithoutAClick) {
  Node* pad = AddBox(canvas, "pad", {0, 0, 600, 600});
  Record(pad);
  events().PostPointerDown(0, {100, 100});
  events().PostPointerMove(0, {100, 200});
  events().PostPointerCancel(0);
  // Press, move and cancel share one frame, yet the drag must still begin and be closed with up
  // and end.
  Step();
  EXPECT_EQ(log, (Log{"down:pad", "begin:pad", "drag:pad", "up:pad", "end:pad"}));
}

TEST_F(InputTest, EscapeRaisesBackOnceAndKeysAreTracked) {
  int backs = 0;
  auto id = Input::onBack().Add([&] { ++backs; });
  events().PostKey(Key::Escape, true);
  events().PostKey(Key::Right, true);
  events().PostKey(Key::Up, true);
  Step();
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  // Right and Up give (1, 1), scaled to length 1: 1 / sqrt(2) = 0.7071.
  EXPECT_NEAR(Input::KeyboardStick().x, 0.7071f, 1e-3);
  EXPECT_NEAR(Input::KeyboardStick().y, 0.7071f, 1e-3);
  // Held keys do not repeat the back event.
  events().PostKey(Key::Escape, true);
  Step();
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  // A release and a new press within one frame count as a second press.
  events().PostKey(Key::Escape, false);
  events().PostKey(Key::Escape, true);
  Step();
  EXPECT_EQ(backs, 2);
  // The listener refers to the local backs, so it has to go before the test returns.
  Input::onBack().Remove(id);
}

}  // namespace
}  // namespace zv::testing
