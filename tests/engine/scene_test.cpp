/*
 * Exercises the scene graph: component lifecycle, handles, rect layout, transforms, sibling order,
 * destruction and cloning. The tests share one Engine instance, which the fixture resets before
 * each of them, and advance it by hand in frames of a sixtieth of a second. Many effects, such as
 * a plain Destroy of a node in the scene, only complete when a frame ends, so the place of each
 * Step call matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/templates.h"

namespace zv {
namespace {

// Writes each hook call into a list owned by the test. The list must outlive the component, or at
// least any hook still to run on it, since destruction writes to it too.
struct Recorder : Component {
  std::vector<std::string>* log;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  void Awake() override { log->push_back("awake"); }
  void OnEnable() override { log->push_back("enable"); }
  void Start() override { log->push_back("start"); }
  void Update() override { log->push_back("update"); }
  void OnDisable() override { log->push_back("disable"); }
  void OnDestroy() override { log->push_back("destroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Instance().Reset(); }
  Scene& scene() { return Engine::Instance().scene(); }
  // Sixty steps make one second of game time at time scale 1, which the delayed destroy tests
  // count on.
  void Step() { Engine::Instance().Frame(1.0 / 60.0); }
};

TEST_F(SceneTest, LifecycleHooksRunInOrder) {
  std::vector<std::string> log;
  Node* n = scene().root()->CreateChild("a");
  n->AddComponent<Recorder>(&log);
  Step();
  // Switching off and on adds "disable" and "enable" at once, but no second "awake" or "start".
  // The destroyed node still gets one more "update" in the next frame before its final "disable"
  // and "destroy".
  n->SetActive(false);
  n->SetActive(true);
  Scene::Destroy(n);
  EXPECT_NE(n->FindChild("x"), n);  // still usable until the end of the frame
  Step();
  std::vector<std::string> want = {"awake",  "enable", "start",   "update", "disable",
                                   "enable", "update", "disable", "destroy"};
  EXPECT_EQ(log, want);
}

TEST_F(SceneTest, HandleReadsEmptyAfterDestroy) {
  Node* n = scene().root()->CreateChild("a");
  Handle<Node> h(n);
  EXPECT_EQ(h.get(), n);
  Scene::Destroy(n);
  // Destroy only marks the node, so the handle holds until the frame has ended.
  EXPECT_TRUE(h);
  Step();
  EXPECT_FALSE(h);
}

// The anchors span the full width at the top edge, so the width is 1080 - 40 = 1040 and the height
// is just 200. The canvas is centred on the origin with its top at 960; the pivot at the bar's top
// sits 20 lower, at 940, and the bottom at 740. Corner 0 is the bottom left, corner 1 the top
// left.
TEST_F(SceneTest, UiRectFollowsAnchorsAndPivot) {
  Node* canvas = scene().root()->CreateRectChild("canvas");
  canvas->SetSizeDelta({1080, 1920});
  Node* bar = canvas->CreateRectChild("bar");
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({-40, 200});
  bar->SetAnchoredPosition({0, -20});
  EXPECT_EQ(bar->size(), Vec2(1040, 200));
  auto c = bar->WorldCorners();
  EXPECT_FLOAT_EQ(c[0].x, -520);
  EXPECT_FLOAT_EQ(c[1].y, 940);
  EXPECT_FLOAT_EQ(c[0].y, 740);
}

std::string Order(const Node* parent) {
  std::string s;
  for (auto& c : parent->children()) s += c->name();
  return s;
}

struct SiblingCase {
  const char* name;
  std::function<void(Node* parent)> move;
  const char* order;
};

class SiblingTest : public SceneTest, public ::testing::WithParamInterface<SiblingCase> {};

// The index is the place in the list after the node has been taken out: "a" moved to 2 leaves
// "bcd" and goes in before "d", giving "bcad". Indices outside the list are clamped, so 99 means
// last and -5 means first.
TEST_P(SiblingTest, MovesKeepTheOtherSiblingsInOrder) {
  Node* p = scene().root()->CreateChild("p");
  for (const char* n : {"a", "b", "c", "d"}) p->CreateChild(n);
  GetParam().move(p);
  EXPECT_EQ(Order(p), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SiblingTest,
    ::testing::Values(
        SiblingCase{"ToIndex", [](Node* p) { p->FindChild("a")->SetSiblingIndex(2); }, "bcad"},
        SiblingCase{"PastTheEnd", [](Node* p) { p->FindChild("b")->SetSiblingIndex(99); }, "acdb"},
        SiblingCase{"First", [](Node* p) { p->FindChild("d")->SetAsFirstSibling(); }, "dabc"},
        SiblingCase{"Last", [](Node* p) { p->FindChild("a")->SetAsLastSibling(); }, "bcda"},
        SiblingCase{"Negative", [](Node* p) { p->FindChild("c")->SetSiblingIndex(-5); }, "cabd"},
        SiblingCase{"ReparentAtIndex",
                    [](Node* p) {
                      // The node comes from another parent, so this case inserts at an index
                      // without first taking anything out of p.
                      Node* q = p->parent()->CreateChild("q");
                      q->CreateChild("x");
                      q->FindChild("x")->SetParent(p, false, 1);
                    },
                    "axbcd"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both children start at world position (11, 1). Passing true keeps that place, so a must take a
// local rotation and scale that cancel the new parent's 90 degrees and factor of 2. Passing false
// keeps the local values, so b ends up elsewhere in the world.
TEST_F(SceneTest, ReparentKeepsWorldOrLocalPlacement) {
  Node* from = scene().root()->CreateChild("from");
  from->SetLocalPosition({10, 0});
  Node* to = scene().root()->CreateChild("to");
  to->SetLocalPosition({0, 5});
  to->SetLocalRotation(90);
  to->SetLocalScale(2.0f);
  Node* a = from->CreateChild("a");
  a->SetLocalPosition({1, 1});
  Node* b = from->CreateChild("b");
  b->SetLocalPosition({1, 1});
  Vec2 world = a->position();
  a->SetParent(to, true);
  b->SetParent(to, false);
  EXPECT_NEAR(a->position().x, world.x, 1e-4);
  EXPECT_NEAR(a->position().y, world.y, 1e-4);
  EXPECT_NEAR(a->rotation(), 0, 1e-4);
  EXPECT_NEAR(a->lossyScale().x, 1, 1e-4);
  EXPECT_EQ(b->localPosition(), Vec2(1, 1));
  EXPECT_EQ(a->parent(), to);
}

TEST_F(SceneTest, RotateAroundAWorldPoint) {
  Node* n = scene().root()->CreateChild("board");
  n->SetLocalPosition({2, 0});
  // The node lies (1, 0) from the point. The turn makes that (0, -1), so it lands on (1, -1), and
  // its own rotation turns by the same angle.
  n->RotateAround({1, 0}, -90);  // clockwise a quarter turn
  EXPECT_NEAR(n->position().x, 1, 1e-5);
  EXPECT_NEAR(n->position().y, -1, 1e-5);
  EXPECT_FLOAT_EQ(n->localRotation(), -90);
}

struct EulerCase {
  float degrees;
  float euler;
};

class EulerTest : public SceneTest, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(EulerTest, AnglesReadInZeroTo360) {
  Node* n = scene().root()->CreateChild("n");
  n->SetLocalRotation(GetParam().degrees);
  EXPECT_NEAR(n->localEulerZ(), GetParam().euler, 1e-3);
  EXPECT_NEAR(n->eulerZ(), GetParam().euler, 1e-3);
  EXPECT_GE(n->localEulerZ(), 0.0f);
  EXPECT_LT(n->localEulerZ(), 360.0f);
}

// Whole turns are added or removed: -450 + 720 = 270 and 725 - 720 = 5. The last case is the
// delicate one: -1e-6 + 360 rounds to exactly 360 in a float, which lies outside the range and has
// to read as 0.
INSTANTIATE_TEST_SUITE_P(Angles, EulerTest,
                         ::testing::Values(EulerCase{0, 0}, EulerCase{-90, 270},
                                           EulerCase{270, 270}, EulerCase{360, 0},
                                           EulerCase{725, 5}, EulerCase{-450, 270},
                                           EulerCase{-1e-6f, 0}));

TEST_F(SceneTest, ClockwiseTurnCrossesBelow273LikeABoardTippingOver) {
  Node* board = scene().root()->CreateChild("board");
  Node* pivot = board->CreateChild("pivot");
  pivot->SetLocalPosition({0, -1.45f});
  int steps = 0;
  // 3 degrees a step, clockwise about the pivot, until the angle reads below 273.
  do {
    // The pivot is a child of the board but also the centre of the turn, so its world position
    // stays put while the board swings around it.
    board->RotateAround(pivot->position(), -3);
    ++steps;
  } while (board->localEulerZ() >= 273.0f && steps < 200);
  // The first step reads 357 rather than -3, otherwise the loop would end at once. Step 29 reads
  // 273, which still passes the test, and step 30 reads 270 and ends it. The limit of 200 only
  // guards against an endless loop.
  EXPECT_EQ(steps, 30);
  EXPECT_NEAR(board->localEulerZ(), 270.0f, 1e-3);
}

TEST_F(SceneTest, AxesFollowTheWorldRotationAndCanBeAimed) {
  Node* parent = scene().root()->CreateChild("parent");
  parent->SetLocalRotation(90);
  parent->SetLocalScale(3.0f);
  Node* n = parent->CreateChild("n");
  // The axes are unit directions: the parent's rotation turns them, but its scale of 3 does not
  // lengthen them.
  EXPECT_NEAR(n->right().x, 0, 1e-5);
  EXPECT_NEAR(n->right().y, 1, 1e-5);
  EXPECT_NEAR(n->up().x, -1, 1e-5);

  n->SetRight({0, -2});  // straight down
  EXPECT_NEAR(n->eulerZ(), 270, 1e-3);
  EXPECT_NEAR(n->right().y, -1, 1e-5);
  EXPECT_NEAR(n->up().x, 1, 1e-5);
  // Points, unlike the axes, do take the scale: one unit along the downward axis becomes three.
  EXPECT_NEAR(n->TransformPoint({1, 0}).y, -3, 1e-4);

  // An up axis at 45 degrees puts the right axis 90 degrees behind it, at -45, which reads as 315.
  n->SetUp({1, 1});
  EXPECT_NEAR(n->eulerZ(), 315, 1e-3);
  n->SetUp({0, 0});  // no direction: unchanged
  EXPECT_NEAR(n->eulerZ(), 315, 1e-3);
}

// In the first case the length goes halfway from 1 to 3, giving 2, while the direction goes
// halfway through the quarter turn. The second case must turn clockwise through 90 degrees, not
// the long way through 270.
TEST(Vec2Test, SlerpTurnsTheShortWayAndBlendsTheLength) {
  const struct {
    Vec2 a, b;
    float t;
    Vec2 want;
  } cases[] = {
      {{1, 0}, {0, 3}, 0.5f, Vec2{1, 1}.Normalized() * 2.0f},
      {{1, 0}, {0, -1}, 0.5f, Vec2{1, -1}.Normalized()},
      {{0, 1}, {1, 0}, 0.0f, {0, 1}},
      {{0, 1}, {1, 0}, 1.0f, {1, 0}},
      {{0, 1}, {1, 0}, 7.0f, {1, 0}},   // t is clamped
      {{1, 0}, {-1, 0}, 0.5f, {0, 1}},  // opposite: counter-clockwise
      {{0, 0}, {4, 0}, 0.25f, {1, 0}},  // no direction: a plain lerp
  };
  for (const auto& c : cases) {
    Vec2 got = Vec2::Slerp(c.a, c.b, c.t);
    EXPECT_NEAR(got.x, c.want.x, 1e-5) << c.a.x << "," << c.a.y << " t=" << c.t;
    EXPECT_NEAR(got.y, c.want.y, 1e-5) << c.a.x << "," << c.a.y << " t=" << c.t;
  }
}

struct Ticker : Component {
  int* updates;
  explicit Ticker(int* u) : updates(u) {}
  void Update() override { ++*updates; }
};

TEST_F(SceneTest, DelayedDestroyWaitsForGameTime) {
  int updates = 0;
  Node* bullet = scene().root()->CreateChild("bullet");
  bullet->AddComponent<Ticker>(&updates);
  Handle<Node> h(bullet);
  Scene::Destroy(bullet, 0.5);
  // While the delay runs the node does not count as marked for destruction.
  EXPECT_FALSE(bullet->destroyRequested());
  for (int i = 0; i < 29; ++i) Step();
  ASSERT_TRUE(h);
  EXPECT_EQ(updates, 29);  // it works as usual until its time
  // Frozen game time holds it.
  Engine::Instance().SetTimeScale(0);
  // Game time stands at 29 / 60 s, one frame short of the delay, during these thirty frames. The
  // updates come to 29 + 30 + 1 = 60.
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_TRUE(h);
  Engine::Instance().SetTimeScale(1);
  Step();  // the 30th frame of game time: updated once more, then gone at its end
  EXPECT_FALSE(h);
  EXPECT_EQ(updates, 60);  // frozen frames still update
  EXPECT_EQ(scene().root()->childCount(), 0u);
}

// A node may be due more than once, and a later timer must cope with finding it gone. Here a has
// timers at 0.1 and 0.2 s, while b is destroyed by hand before its timer ends, so only a is left
// after the first step.
TEST_F(SceneTest, DelayedDestroyOfWhatIsAlreadyGoneOrResetDoesNothing) {
  Node* a = scene().root()->CreateChild("a");
  Node* b = scene().root()->CreateChild("b");
  Scene::Destroy(a, 0.1);
  Scene::Destroy(a, 0.2);
  Scene::Destroy(b, 0.1);
  Scene::Destroy(b);  // sooner by hand
  Step();
  EXPECT_EQ(scene().root()->childCount(), 1u);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(scene().root()->childCount(), 0u);

  // A free subtree whose child and root are both due in the same frame.
  auto tree = Node::Create("tree");
  Node* leaf = tree->CreateChild("leaf");
  Scene::Destroy(leaf, 0.05);
  Scene::Destroy(tree.get(), 0.05);
  Handle<Node> hl(leaf);
  tree.reset();
  // The delay of 0.05 s is three frames, so five steps go past both timers.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FALSE(hl);

  // A reset drops what was waiting; the fresh scene keeps its nodes.
  Scene::Destroy(scene().root()->CreateChild("old"), 0.1);
  Engine::Instance().Reset();
  Node* fresh = scene().root()->CreateChild("fresh");
  // Twenty frames go well past the sixth, when the dropped timer would have come due.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(scene().root()->FindChild("fresh"), fresh);
}

TEST_F(SceneTest, ReparentingRefusesCyclesAndNullMeansTheRoot) {
  Node* a = scene().root()->CreateChild("a");
  Node* b = a->CreateChild("b");
  Log::SetQuiet(true);
  // Moving a under its own child would cut both off from the root in a loop, so the call must
  // leave the tree as it was.
  a->SetParent(b);
  Log::SetQuiet(false);
  EXPECT_EQ(a->parent(), scene().root());
  Handle<Node> hb(b);
  b->SetParent(nullptr);
  // The handle shows that the node was moved, not destroyed and replaced.
  EXPECT_TRUE(hb);
  EXPECT_EQ(b->parent(), scene().root());
  EXPECT_EQ(scene().Find("b"), b);
}

TEST_F(SceneTest, MovingIntoAFreeTreeLeavesTheSceneCleanly) {
  std::vector<std::string> log;
  Node* n = scene().root()->CreateChild("n");
  n->AddComponent<Recorder>(&log);
  Step();
  auto freeRoot = Node::Create("free");
  // Leaving the scene disables the component at once without destroying it. The step that follows
  // must add no "update" to the list.
  n->SetParent(freeRoot.get());
  EXPECT_FALSE(n->activeInHierarchy());
  EXPECT_EQ(n->scene(), nullptr);
  EXPECT_EQ(scene().liveComponentCount(), 0u);
  Step();
  // Back into the scene: it runs again without a second Awake or Start.
  scene().root()->AddChild(freeRoot);
  Step();
  // The expected list ends in "update": giving up the test's own hold must not destroy a tree that
  // the scene now holds.
  freeRoot.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "update", "disable",
                                           "enable", "update"}));
  Engine::Instance().Reset();  // before log goes out of scope
}

TEST_F(SceneTest, RootCannotBeDestroyed) {
  Log::SetQuiet(true);
  Scene::Destroy(scene().root());
  scene().DestroyImmediate(scene().root());
  Log::SetQuiet(false);
  // A plain Destroy takes effect at the end of a frame, so the root has only survived once a frame
  // has passed.
  Step();
  EXPECT_TRUE(scene().root()->alive());
  EXPECT_NE(scene().root()->CreateChild("a"), nullptr);
}

TEST_F(SceneTest, FindByPath) {
  Node* a = scene().root()->CreateChild("a");
  Node* c = a->CreateChild("b")->CreateChild("c");
  // A leading slash makes no difference, an empty path means the root itself, and Path leaves the
  // root's name out, so its result can be passed back to Find.
  EXPECT_EQ(scene().Find("a/b/c"), c);
  EXPECT_EQ(scene().Find("/a/b/c"), c);
  EXPECT_EQ(a->Find("b/c"), c);
  EXPECT_EQ(scene().Find("a/x/c"), nullptr);
  EXPECT_EQ(scene().Find(""), scene().root());
  EXPECT_EQ(c->Path(), "a/b/c");
  EXPECT_EQ(scene().root()->FindDeep("c"), c);
}

struct Linker : ClonableComponent<Linker> {
  Handle<Node> inside;
  Handle<Node> outside;
  Handle<Linker> self;
  // Remap swaps a handle to something that was copied for one to its copy and leaves other handles
  // alone. A handle field left out here would keep pointing into the original.
  void RemapReferences(const CloneMap& map) override {
    inside = map.Remap(inside);
    outside = map.Remap(outside);
    self = map.Remap(self);
  }
};

TEST_F(SceneTest, CloneRemapsHandlesIntoTheCopy) {
  Node* outsider = scene().root()->CreateChild("outsider");
  Node* src = scene().root()->CreateRectChild("src");
  src->SetAnchoredPosition({3, 4});
  Node* kid = src->CreateChild("kid");
  // The inactive child shows that the active flag is copied and that the copy can still be found
  // by name.
  kid->SetActive(false);
  auto* link = src->AddComponent<Linker>();
  link->inside = kid;
  link->outside = outsider;
  link->self = link;
  Node* copy = Templates::Instantiate(*src, nullptr);
  ASSERT_NE(copy, src);
  auto* l = copy->GetComponent<Linker>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->inside.get(), copy->FindChild("kid"));
  EXPECT_EQ(l->outside.get(), outsider);
  EXPECT_EQ(l->self.get(), l);
  EXPECT_FALSE(copy->FindChild("kid")->activeSelf());
  EXPECT_EQ(copy->anchoredPosition(), Vec2(3, 4));
  EXPECT_NE(copy->instanceId(), src->instanceId());
}

struct ProbeSettings {
  float speed = 1.0f;
  std::vector<int> steps;
  Handle<Node> inside;
  Handle<Node> outside;
  // The comparison includes the handles, so settings of an original and its copy are equal only
  // after the original's handles have been remapped.
  bool operator==(const ProbeSettings&) const = default;
  void Remap(const CloneMap& map) {
    inside = map.Remap(inside);
    outside = map.Remap(outside);
  }
};

// Takes over its settings only: the run state starts afresh in a copy.
struct Probe : ClonableComponent<Probe>, ProbeSettings {
  using Settings = ProbeSettings;
  // Declaring the copy constructor suppresses the implicit default constructor, which AddComponent
  // needs here.
  Probe() = default;
  // The run state is left out of the initializers on purpose: it then takes its default of 0
  // instead of the other's value.
  Probe(const Probe& other) : ClonableComponent(other), ProbeSettings(other) {}
  int runState = 0;
};

TEST_F(SceneTest, ACloneTakesOverTheSettingsStructWholeWithItsReferencesMoved) {
  Node* outsider = scene().root()->CreateChild("outsider");
  Node* src = scene().root()->CreateChild("src");
  Node* kid = src->CreateChild("kid");
  auto* probe = src->AddComponent<Probe>();
  probe->speed = 2.5f;
  probe->steps = {3, 1, 4};
  probe->inside = kid;
  probe->outside = outsider;
  probe->runState = 7;

  Node* copy = Templates::Instantiate(*src, nullptr);
  auto* p = copy->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->steps, std::vector<int>({3, 1, 4}));
  EXPECT_EQ(p->inside.get(), copy->FindChild("kid"));
  EXPECT_EQ(p->outside.get(), outsider);
  EXPECT_EQ(p->runState, 0);

  // The map is filled by hand with the pairs original and copy. SameSettings needs it to see that
  // the two inside handles, though different, correspond.
  CloneMap map;
  map.Add(src, copy);
  map.Add(kid, copy->FindChild("kid"));
  map.Add(probe, p);
  EXPECT_TRUE(p->SameSettings(*probe, map));
  // A setting that differs, or a reference still into the original, is told apart.
  p->steps.push_back(1);
  EXPECT_FALSE(p->SameSettings(*probe, map));
  p->steps.pop_back();
  p->inside = kid;
  EXPECT_FALSE(p->SameSettings(*probe, map));
}

// The offsets are measured from the parent's corners: 400 - 10 - 30 = 360 wide and 200 - 20 - 40 =
// 140 high. With the parent centred on the origin, the left edge is at -200 + 10 = -190 and the
// top at 100 - 40 = 60.
TEST_F(SceneTest, UiRectOffsetsKeepTheOppositeCorner) {
  Node* parent = scene().root()->CreateRectChild("p");
  parent->SetSizeDelta({400, 200});
  Node* r = parent->CreateRectChild("r");
  r->SetFillParent();
  r->SetOffsetMin({10, 20});
  r->SetOffsetMax({-30, -40});
  EXPECT_EQ(r->size(), Vec2(360, 140));
  EXPECT_EQ(r->offsetMin(), Vec2(10, 20));
  EXPECT_EQ(r->offsetMax(), Vec2(-30, -40));
  auto corners = r->WorldCorners();
  EXPECT_FLOAT_EQ(corners[0].x, -190);
  EXPECT_FLOAT_EQ(corners[2].y, 60);
  r->SetHeight(100);
  EXPECT_EQ(r->size(), Vec2(360, 100));
}

TEST_F(SceneTest, DestroyingAFreeTreeKillsEveryHandleIntoIt) {
  auto tree = Node::Create("t");
  Node* kid = tree->CreateChild("kid");
  // The null list is fine only because no hook runs in a tree that never joins the scene; any hook
  // would write through it.
  auto* rec = kid->AddComponent<Recorder>(nullptr);
  Handle<Node> hk(kid);
  Handle<Recorder> hr(rec);
  // Outside the scene there is no frame end to wait for: the handles must be empty at once,
  // without a Step.
  Scene::Destroy(tree.get());
  EXPECT_FALSE(hk);
  EXPECT_FALSE(hr);
}

}  // namespace
}  // namespace zv
