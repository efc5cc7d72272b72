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
  void Step() { Engine::Instance().Frame(1.0 / 60.0); }
};

TEST_F(SceneTest, LifecycleHooksRunInOrder) {
  std::vector<std::string> log;
  Node* n = scene().root()->CreateChild("a");
  n->AddComponent<Recorder>(&log);
  Step();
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
  EXPECT_TRUE(h);
  Step();
  EXPECT_FALSE(h);
}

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
                      Node* q = p->parent()->CreateChild("q");
                      q->CreateChild("x");
                      q->FindChild("x")->SetParent(p, false, 1);
                    },
                    "axbcd"}),
    [](const auto& info) { return std::string(info.param.name); });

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
  n->RotateAround({1, 0}, -90);  // clockwise a quarter turn
  EXPECT_NEAR(n->position().x, 1, 1e-5);
  EXPECT_NEAR(n->position().y, -1, 1e-5);
  EXPECT_FLOAT_EQ(n->localRotation(), -90);
}

TEST_F(SceneTest, ReparentingRefusesCyclesAndNullMeansTheRoot) {
  Node* a = scene().root()->CreateChild("a");
  Node* b = a->CreateChild("b");
  Log::SetQuiet(true);
  a->SetParent(b);
  Log::SetQuiet(false);
  EXPECT_EQ(a->parent(), scene().root());
  Handle<Node> hb(b);
  b->SetParent(nullptr);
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
  n->SetParent(freeRoot.get());
  EXPECT_FALSE(n->activeInHierarchy());
  EXPECT_EQ(n->scene(), nullptr);
  EXPECT_EQ(scene().liveComponentCount(), 0u);
  Step();
  // Back into the scene: it runs again without a second Awake or Start.
  scene().root()->AddChild(freeRoot);
  Step();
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
  Step();
  EXPECT_TRUE(scene().root()->alive());
  EXPECT_NE(scene().root()->CreateChild("a"), nullptr);
}

TEST_F(SceneTest, FindByPath) {
  Node* a = scene().root()->CreateChild("a");
  Node* c = a->CreateChild("b")->CreateChild("c");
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
  auto* rec = kid->AddComponent<Recorder>(nullptr);
  Handle<Node> hk(kid);
  Handle<Recorder> hr(rec);
  Scene::Destroy(tree.get());
  EXPECT_FALSE(hk);
  EXPECT_FALSE(hr);
}

}  // namespace
}  // namespace zv
