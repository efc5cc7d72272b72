#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/scene/component.h"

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
  std::vector<std::string> want = {"awake", "enable", "start", "update", "disable",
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

}  // namespace
}  // namespace zv
