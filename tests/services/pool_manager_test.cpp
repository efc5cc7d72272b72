/*
 * Tests a pool that lends out copies of a template node and takes them back, keyed by the
 * template's address. Get places a copy under the scene root, and Recycle parks it under an
 * inactive container until a later Get takes it out again. Init has to run first with a component
 * of the scene, since the container is hung below that component's node.
 */
#include "services/pool_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "save/log_capture.h"

namespace {

// Adds no behaviour: Init needs some component, and its node becomes the container's parent.
class Host : public zv::Component {};

class PoolManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::Engine::Instance().Reset();
    zv::Node* managerNode = scene().root()->CreateChild("GameManager");
    host = managerNode->AddComponent<Host>();
    // The template stays outside the scene tree and is owned by this pointer. The pool's
    // dictionary uses its raw address as key, so it must outlive the calls that pass it.
    prefab = zv::Node::Create("Bullet");
    prefab->CreateChild("Trail");
    pool.Init(host);
  }
  void TearDown() override { zv::Engine::Instance().Reset(); }
  static zv::Scene& scene() { return zv::Engine::Instance().scene(); }

  Host* host = nullptr;
  std::shared_ptr<zv::Node> prefab;
  PoolManager pool;
  LogCapture log;
};

TEST_F(PoolManagerTest, TheContainerIsAnInactiveChildOfTheManager) {
  ASSERT_TRUE(pool.poolContainer);
  EXPECT_EQ(pool.poolContainer->name(), "PoolContainer");
  EXPECT_EQ(pool.poolContainer->parent(), host->node());
  EXPECT_FALSE(pool.poolContainer->activeSelf());
}

TEST_F(PoolManagerTest, GetOfANewTemplateMakesACopyNamedLikeIt) {
  zv::Node* copy = pool.Get(prefab.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Bullet");
  EXPECT_EQ(copy->parent(), scene().root());
  EXPECT_NE(copy->FindChild("Trail"), nullptr);
  EXPECT_NE(copy, prefab.get());
}

TEST_F(PoolManagerTest, ARecycledCopyIsHiddenAndHandedOutAgain) {
  zv::Node* copy = pool.Get(prefab.get());
  pool.Recycle(prefab.get(), copy);
  EXPECT_EQ(copy->parent(), pool.poolContainer.get());
  EXPECT_FALSE(copy->activeInHierarchy());
  pool.Recycle(prefab.get(), copy);  // twice is harmless
  // A second entry for the same node would let two later Gets hand it to two users at once. The
  // fresh copy requested below checks that this does not happen.
  EXPECT_EQ(pool.poolDic[prefab.get()].size(), 1u);

  EXPECT_EQ(pool.Get(prefab.get()), copy);
  EXPECT_EQ(copy->parent(), scene().root());
  EXPECT_TRUE(copy->activeInHierarchy());
  zv::Node* fresh = pool.Get(prefab.get());
  EXPECT_NE(fresh, copy);
}

// Idle copies come back in stack order: a goes in, then b, so b comes out first.
TEST_F(PoolManagerTest, LastRecycledFirstReused) {
  zv::Node* a = pool.Get(prefab.get());
  zv::Node* b = pool.Get(prefab.get());
  pool.Recycle(prefab.get(), a);
  pool.Recycle(prefab.get(), b);
  EXPECT_EQ(pool.Get(prefab.get()), b);
  EXPECT_EQ(pool.Get(prefab.get()), a);
}

TEST_F(PoolManagerTest, ACopyDestroyedWhileIdleIsSkipped) {
  zv::Node* a = pool.Get(prefab.get());
  zv::Node* b = pool.Get(prefab.get());
  pool.Recycle(prefab.get(), a);
  pool.Recycle(prefab.get(), b);
  // b was recycled last, so Get meets the dead entry first, logs it and goes on to a instead of
  // returning null.
  scene().DestroyImmediate(b);
  EXPECT_EQ(pool.Get(prefab.get()), a);
  EXPECT_TRUE(log.HasError("出现bug!!!为啥存进来一个空的东西?BulletBulletBullet"));
}

TEST_F(PoolManagerTest, ProblemsAreLoggedAndSurvived) {
  EXPECT_EQ(pool.Get(nullptr), nullptr);
  EXPECT_TRUE(log.HasError("空prefab"));
  pool.Recycle(prefab.get(), nullptr);
  EXPECT_TRUE(log.HasInfo("存入nullBullet"));
  auto stranger = zv::Node::Create("Stranger");
  zv::Node* loose = scene().root()->AddChild(zv::Node::Create("Loose"));
  // A template the pool has not seen is logged, yet the node is accepted under it. The next Get
  // with that template returns this very node, although their names differ.
  pool.Recycle(stranger.get(), loose);
  EXPECT_TRUE(log.HasInfo("存入不存在的物体Stranger"));
  EXPECT_EQ(pool.Get(stranger.get()), loose);
}

TEST_F(PoolManagerTest, DelayedRecycleWaitsForGameTime) {
  zv::Node* copy = pool.Get(prefab.get());
  // The delay is 0.5 s. The first frame brings 0.3 s, the five frozen frames add nothing, and the
  // last two bring the total to 0.61 s.
  pool.Recycle(prefab.get(), copy, 0.5f);
  auto& engine = zv::Engine::Instance();
  engine.Frame(0.3);
  EXPECT_EQ(copy->parent(), scene().root());
  engine.SetTimeScale(0);
  for (int i = 0; i < 5; ++i) engine.Frame(0.3);
  EXPECT_EQ(copy->parent(), scene().root());  // frozen game time does not count
  engine.SetTimeScale(1);
  engine.Frame(0.3);
  engine.Frame(0.01);
  EXPECT_EQ(copy->parent(), pool.poolContainer.get());
}

}  // namespace
