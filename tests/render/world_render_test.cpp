/*
 * Draws world objects through a camera and probes pixels for position, order, tiling, lines and
 * particles; the last test runs tweens on UI graphics to their end. MakeCamera fixes the view at
 * 100 pixels per world unit with y up, so with the camera at the origin world (1, 1) is pixel
 * (370, 380). Frame() draws and returns the pixels, while Step() moves time on for particles and
 * tweens.
 */
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_tweens.h"
#include "engine/world/camera.h"
#include "engine/world/line_renderer.h"
#include "engine/world/particle_burst.h"
#include "engine/world/sprite_renderer.h"
#include "render_fixture.h"

namespace zv::test {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
// Differs from black and from the sprite colours, so an empty probe also shows that the camera
// painted its background.
const Color kSky = Color::FromHex(0x204060);

class WorldRenderTest : public RenderTest {
 protected:
  // 540 x 960 pixels, orthographic size 4.8: 100 pixels per world unit.
  Camera* MakeCamera(Vec2 at = {}) {
    Node* n = scene().root()->CreateChild("Camera");
    n->SetLocalPosition(at);
    auto* cam = n->AddComponent<Camera>();
    // The size is half the view height: 9.6 units over 960 pixels.
    cam->SetOrthographicSize(4.8f);
    cam->SetBackgroundColor(kSky);
    return cam;
  }
  SpriteRenderer* MakeBox(const char* name, Vec2 at, Vec2 size, Color c, int order = 0) {
    Node* n = scene().root()->CreateChild(name);
    n->SetLocalPosition(at);
    auto* r = n->AddComponent<SpriteRenderer>();
    r->SetSize(size);
    r->SetColor(c);
    r->SetSortingOrder(order);
    return r;
  }
};

TEST_F(WorldRenderTest, CameraConvertsBetweenScreenAndWorld) {
  Camera* cam = MakeCamera({1, 2});
  EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 100.0f);
  EXPECT_NEAR(cam->viewSize().x, 5.4f, 1e-4f);
  struct Case {
    Vec2 world, screen;
  };
  // The last pair is the top-left corner: 1 - 2.7 = -1.7 across and 2 + 4.8 = 6.8 up. World y
  // points up, so one unit higher is 100 pixels less on screen.
  const Case cases[] = {
      {{1, 2}, {270, 480}}, {{2, 2}, {370, 480}}, {{1, 3}, {270, 380}}, {{-1.7f, 6.8f}, {0, 0}}};
  for (const Case& c : cases) {
    Vec2 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    Vec2 w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
  }
  EXPECT_EQ(Camera::main(), cam);
}

TEST_F(WorldRenderTest, SpritesDrawAtTheirSizeInSortingOrderUnderTheUi) {
  MakeCamera();
  // Made first yet drawn last: the sorting order decides, not the order of creation.
  MakeBox("top", {0, 0}, {1, 1}, kBlue, 5);
  SpriteRenderer* under = MakeBox("under", {0, 0}, {2, 1}, kRed, 1);
  Pixels px = Frame();
  EXPECT_TRUE(Near(px.At(270, 480), kBlue));
  EXPECT_TRUE(Near(px.At(270 + 80, 480), kRed));  // the 2-unit box is 200 px wide
  EXPECT_TRUE(Near(px.At(270 + 120, 480), kSky));
  under->SetSortingOrder(9);
  EXPECT_TRUE(Near(Frame().At(270, 480), kRed));
  // A canvas draws over the world.
  Canvas* canvas = MakeCanvas();
  MakeImage(canvas->node(), "hud", {0, 0}, {100, 100}, Color::White());
  EXPECT_TRUE(Near(Frame().At(270, 480), Color::White()));
}

TEST_F(WorldRenderTest, ShapesTilesAndFlips) {
  MakeCamera();
  SpriteRenderer* ball = MakeBox("ball", {0, 0}, {2, 2}, kRed);
  ball->SetShape(Shape::Circle);
  Pixels px = Frame();
  // The radius is 100 pixels. The next probe is 120 from the centre, outside the disc but inside
  // its box.
  EXPECT_TRUE(Near(px.At(270 + 90, 480), kRed));
  EXPECT_TRUE(Near(px.At(270 + 85, 480 + 85), kSky));
  scene().DestroyImmediate(ball->node());
  // A 2 x 1 sprite, red then blue, tiled at half a unit per tile over 2 units.
  const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
  auto sprite = Sprite::FromRgba(2, 1, rgba);
  SpriteRenderer* strip = MakeBox("strip", {0, 0}, {2, 0.5f}, Color::White());
  strip->SetSprite(sprite);
  strip->SetDrawMode(SpriteDrawMode::Tiled);
  strip->SetTileSize({0.5f, 0.5f});
  px = Frame();
  // Tiles of 50 px from x = 170: red then blue halves, four times.
  for (int tile = 0; tile < 4; ++tile) {
    // 12 and 37 are about the middles of a tile's two 25-pixel halves.
    EXPECT_TRUE(Near(px.At(170 + tile * 50 + 12, 480), kRed));
    EXPECT_TRUE(Near(px.At(170 + tile * 50 + 37, 480), kBlue));
  }
  strip->SetDrawMode(SpriteDrawMode::Simple);
  // In simple mode one copy stretches over x 170..370, so the flip puts blue on the left.
  strip->SetFlip(true, false);
  px = Frame();
  EXPECT_TRUE(Near(px.At(190, 480), kBlue));
  EXPECT_TRUE(Near(px.At(350, 480), kRed));
}

TEST_F(WorldRenderTest, LineRendererDrawsItsPolyline) {
  MakeCamera();
  Node* n = scene().root()->CreateChild("line");
  auto* line = n->AddComponent<LineRenderer>();
  line->SetPoints({{-2, 0}, {0, 0}, {0, 2}});
  // 20 pixels wide, 10 to each side of the path, so a probe 20 below the corner misses it.
  line->SetWidth(0.2f);
  line->SetColor(kRed);
  Pixels px = Frame();
  EXPECT_TRUE(Near(px.At(170, 480), kRed));       // on the first leg
  EXPECT_TRUE(Near(px.At(270, 380), kRed));       // on the second
  EXPECT_TRUE(Near(px.At(270, 480 + 20), kSky));  // beside the corner
  EXPECT_TRUE(Near(px.At(200, 400), kSky));
  line->SetUseWorldSpace(false);
  // The points now move with the node: (0, 1) on the second leg lands at world (1, 1), pixel (370,
  // 380).
  n->SetLocalPosition({1, 0});
  EXPECT_TRUE(Near(Frame().At(370, 380), kRed));
}

TEST_F(WorldRenderTest, ParticleBurstFliesFadesAndEnds) {
  MakeCamera();
  Node* n = scene().root()->CreateChild("burst");
  auto* burst = n->AddComponent<ParticleBurst>();
  burst->SetCount(30);
  burst->SetLifetime(0.5f);
  // Without speed or gravity all 30 particles stay on the centre pixel, so its colour shows their
  // fade.
  burst->SetSpeed(0.0f);
  burst->SetGravity(0.0f);
  burst->SetStartSize(1.0f);
  burst->SetStartColor(kRed);
  burst->Play();
  EXPECT_EQ(burst->aliveCount(), 30u);
  Color fresh = Frame().At(270, 480);
  EXPECT_TRUE(Near(fresh, kRed, 0.1f));
  burst->Step(0.4f);
  Color late = Frame().At(270, 480);
  EXPECT_LT(late.r, fresh.r);
  EXPECT_TRUE(burst->isPlaying());
  // 0.4 + 0.2 passes the lifetime of 0.5, which ends the burst.
  burst->Step(0.2f);
  EXPECT_FALSE(burst->isPlaying());
  // Falling particles move down.
  burst->SetCount(1);
  burst->SetGravity(10.0f);
  burst->SetLifetime(5.0f);
  // Play starts a finished burst again. The speed is still 0, so gravity alone takes the particle
  // off the centre.
  burst->Play();
  for (int i = 0; i < 30; ++i) Step();
  Pixels px = Frame();
  EXPECT_TRUE(Near(px.At(270, 480), kSky, 0.05f));
}

TEST_F(WorldRenderTest, GraphicTweensReachTheirTargets) {
  Canvas* canvas = MakeCanvas();
  Image* img = MakeImage(canvas->node(), "img", {0, 0}, {100, 100}, Color::White());
  auto* group = canvas->node()->AddComponent<CanvasGroup>();
  img->SetType(ImageType::Filled);
  TweenFillAmount(img, 0.25f, 0.2);
  TweenAlpha(group, 0.5f, 0.2);
  TweenColor(img, kRed, 0.2);
  for (int i = 0; i < 20; ++i) Step();
  // The steps must add up to at least the 0.2 seconds of the tweens. Each tween has to end on its
  // target itself, as the colour is compared with ==.
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  EXPECT_TRUE(img->color() == kRed);
  // A tween dies with its graphic.
  TweenHandle h = TweenAlpha(img, 0.0f, 1.0);
  scene().DestroyImmediate(img->node());
  Step();
  EXPECT_FALSE(h.active());
}

}  // namespace
}  // namespace zv::test
