/*
 * Checks the Expand helpers that work on live scene objects and images: sprite centres, collider
 * copies and resized sprites. The scene tests build small node trees under the engine's root, set
 * up components by hand and compare the helpers' results with values worked out from those
 * settings. All tests share the one engine instance, which the fixture resets around each of them.
 * Null or unusable input is expected to come back as null, and an object without renderers as a
 * zero centre.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/runtime/engine.h"
#include "engine/world/sprite_renderer.h"
#include "services/expand.h"

namespace {

// Resets before as well as after, so a test neither inherits nodes from whatever ran earlier in
// the process nor leaves its own behind.
class ExpandSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { zv::Engine::Instance().Reset(); }
  void TearDown() override { zv::Engine::Instance().Reset(); }
  zv::Node* Root() { return zv::Engine::Instance().scene().root(); }
};

TEST_F(ExpandSceneTest, CentresFollowPivotScaleAndPositionAndAverageOverRenderers) {
  zv::Node* parent = Root()->CreateChild("Group");
  zv::Node* a = parent->CreateChild("A");
  a->SetPosition({1.0f, 1.0f});
  auto* ra = a->AddComponent<zv::SpriteRenderer>();
  ra->SetSize({2.0f, 4.0f});
  // The centre is position + (0.5 - pivot) * size * scale: x = 1 + 0.5 * 2 = 2 and y = 1 + 0.5 * 4
  // = 3.
  ra->SetPivot({0.0f, 0.0f});
  // Bottom-left pivot: the centre sits half the size up and right of the node.
  EXPECT_FLOAT_EQ(Expand::GetSpriteRenderCenter(*ra).x, 2.0f);
  EXPECT_FLOAT_EQ(Expand::GetSpriteRenderCenter(*ra).y, 3.0f);

  zv::Node* b = parent->CreateChild("B");
  b->SetPosition({-5.0f, 0.0f});
  b->SetLocalScale(2.0f);
  auto* rb = b->AddComponent<zv::SpriteRenderer>();
  rb->SetSize({1.0f, 1.0f});
  rb->SetPivot({1.0f, 1.0f});
  // Top-right pivot at twice the scale: one unit down and left.
  EXPECT_FLOAT_EQ(Expand::GetSpriteRenderCenter(*rb).x, -6.0f);
  EXPECT_FLOAT_EQ(Expand::GetSpriteRenderCenter(*rb).y, -1.0f);

  // Averages the two centres found above, (2, 3) and (-6, -1), to (-2, 1). The group has no
  // renderer of its own and adds nothing to the mean.
  zv::Vec2 mean = Expand::GetObjectCenter(parent);
  EXPECT_FLOAT_EQ(mean.x, -2.0f);
  EXPECT_FLOAT_EQ(mean.y, 1.0f);
  zv::Vec2 none = Expand::GetObjectCenter(Root()->CreateChild("Empty"));
  EXPECT_FLOAT_EQ(none.x, 0.0f);
  EXPECT_FLOAT_EQ(none.y, 0.0f);
}

TEST_F(ExpandSceneTest, CopyColliderKeepsKindShapeOffsetAndTrigger) {
  zv::Node* from = Root()->CreateChild("From");
  zv::Node* to = Root()->CreateChild("To");
  auto* box = from->AddComponent<zv::BoxCollider2D>();
  box->SetSize({3.0f, 0.5f});
  box->SetOffset({0.25f, -1.0f});
  box->SetTrigger(true);
  // The cast doubles as the check on the kind: it yields null if the copy isn't a box.
  auto* copy = dynamic_cast<zv::BoxCollider2D*>(Expand::CopyCollider(to, box));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->node(), to);
  EXPECT_FLOAT_EQ(copy->size().x, 3.0f);
  EXPECT_FLOAT_EQ(copy->size().y, 0.5f);
  EXPECT_FLOAT_EQ(copy->offset().y, -1.0f);
  EXPECT_TRUE(copy->isTrigger());

  auto* capsule = from->AddComponent<zv::CapsuleCollider2D>(
      zv::Vec2{1.0f, 2.0f}, zv::CapsuleDirection2D::Horizontal);
  auto* capsuleCopy = dynamic_cast<zv::CapsuleCollider2D*>(Expand::CopyCollider(to, capsule));
  ASSERT_NE(capsuleCopy, nullptr);
  EXPECT_EQ(capsuleCopy->direction(), zv::CapsuleDirection2D::Horizontal);

  auto* edge = from->AddComponent<zv::EdgeCollider2D>();
  edge->SetEdgeRadius(0.1f);
  auto* edgeCopy = dynamic_cast<zv::EdgeCollider2D*>(Expand::CopyCollider(to, edge));
  ASSERT_NE(edgeCopy, nullptr);
  EXPECT_FLOAT_EQ(edgeCopy->edgeRadius(), 0.1f);

  EXPECT_EQ(Expand::CopyCollider(to, nullptr), nullptr);
  EXPECT_EQ(Expand::CopyCollider(nullptr, box), nullptr);
}

TEST_F(ExpandSceneTest, ResizedImagesBlendNeighboursAndRefuseBadSizes) {
  // One black and one white pixel, stretched to four: the outer pixels keep the ends
  // and the inner ones blend towards each other.
  const std::array<std::uint8_t, 8> rgba = {0, 0, 0, 255, 255, 255, 255, 255};
  auto sprite = zv::Sprite::FromRgba(2, 1, rgba.data());
  ASSERT_NE(sprite, nullptr);
  sprite->SetPixelsPerUnit(50.0f);
  auto wide = Expand::ReSetTextureSize(sprite.get(), 4, 1);
  ASSERT_NE(wide, nullptr);
  ASSERT_EQ(wide->width(), 4);
  ASSERT_EQ(wide->height(), 1);
  EXPECT_FLOAT_EQ(wide->pixelsPerUnit(), 50.0f);
  // Four bytes per pixel, so 0, 4, 8 and 12 are the red values of the four pixels from left to
  // right, and 3 is the first pixel's alpha.
  const auto& px = wide->rgba();
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[12], 255);
  EXPECT_GT(px[4], 0);
  EXPECT_LT(px[4], px[8]);
  EXPECT_LT(px[8], 255);
  EXPECT_EQ(px[3], 255);

  EXPECT_EQ(Expand::ReSetTextureSize(nullptr, 4, 4), nullptr);
  EXPECT_EQ(Expand::ReSetTextureSize(sprite.get(), 0, 4), nullptr);
  // Ten thousand million pixels, more than a 32-bit int can count; the request must be refused,
  // not attempted.
  EXPECT_EQ(Expand::ReSetTextureSize(sprite.get(), 100000, 100000), nullptr);
}

}  // namespace
