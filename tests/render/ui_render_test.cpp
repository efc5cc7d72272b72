/*
 * Builds small UI scenes, draws them and reads single pixels back to check layout, draw order,
 * fading, fills, shapes, clipping and sprites. The usual path is canvas, then images or graphics
 * on its nodes, then a frame whose pixels are compared with expected colours. Positions are given
 * in design units with y up, while probes use window pixels with y down, so at 540 x 960 a design
 * length is halved and a vertical offset changes sign. Probes are taken a few pixels or more from
 * an edge, so a result shows which side was painted. Raycasts and scale factors are checked
 * directly on the objects, without reading pixels.
 */
#include <SDL_image.h>

#include <filesystem>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/vertex_graphic.h"
#include "render_fixture.h"
#include "support/scratch_folder.h"

namespace zv::test {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
// Also the colour of a frame where nothing was drawn, so a black probe means no graphic covered
// that pixel.
const Color kBlack{0, 0, 0, 1};

using UiRenderTest = RenderTest;

TEST_F(UiRenderTest, ImageLandsWhereItsRectIs) {
  Canvas* canvas = MakeCanvas();
  // 540 x 960 pixels: the design space is 1080 x 1920 at half scale.
  EXPECT_FLOAT_EQ(canvas->designSize().y, 1920.0f);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  MakeImage(canvas->node(), "red", {200, 300}, {200, 100}, kRed);
  Pixels px = Frame();
  // Centre (740, 1260) design, y up, 200 x 100: pixels x 320..420, y 305..355.
  EXPECT_TRUE(Near(px.At(370, 330), kRed));
  EXPECT_TRUE(Near(px.At(322, 307), kRed));
  EXPECT_TRUE(Near(px.At(317, 330), kBlack));
  EXPECT_TRUE(Near(px.At(370, 358), kBlack));
  // The window's centre lies outside the image, which shows that the position offset was applied.
  EXPECT_TRUE(Near(px.At(270, 480), kBlack));
}

TEST_F(UiRenderTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
  Canvas* back = MakeCanvas("Back");
  Canvas* front = MakeCanvas("Front");
  // The canvas order is set explicitly: the smaller blue square must cover the centre although the
  // red one is given its image later.
  front->SetSortingOrder(5);
  back->SetSortingOrder(1);
  MakeImage(front->node(), "blue", {0, 0}, {200, 200}, kBlue);
  MakeImage(back->node(), "red", {0, 0}, {400, 400}, kRed);
  // Centred 75 pixels to the right and 50 wide, so green spans offsets 50 to 100. Offset 90 hits
  // both green and red (which reaches 100) but not blue, which ends at 50.
  Image* top = MakeImage(back->node(), "red2", {150, 0}, {100, 100}, Color{0, 1, 0, 1});
  Pixels px = Frame();
  EXPECT_TRUE(Near(px.At(270, 480), kBlue));
  EXPECT_TRUE(Near(px.At(270 + 90, 480), Color(0, 1, 0, 1)));
  // As first sibling it is drawn before the red square, which then covers it at the same probe.
  top->node()->SetAsFirstSibling();
  px = Frame();
  EXPECT_TRUE(Near(px.At(270 + 90, 480), kRed));
}

TEST_F(UiRenderTest, CanvasGroupFadesWhatIsBelowIt) {
  Canvas* canvas = MakeCanvas();
  Node* group = canvas->node()->CreateRectChild("group");
  group->SetFillParent();
  auto* g = group->AddComponent<CanvasGroup>();
  Node* inner = group->CreateRectChild("inner");
  inner->SetFillParent();
  auto* g2 = inner->AddComponent<CanvasGroup>();
  MakeImage(inner, "white", {0, 0}, {400, 400}, Color::White());
  g->SetAlpha(0.5f);
  g2->SetAlpha(0.5f);
  // Nested group alphas multiply: 0.5 x 0.5 leaves white at 0.25 over black.
  Color c = Frame().At(270, 480);
  EXPECT_NEAR(c.r, 0.25f, 0.02f);
  // Cuts the outer group out of the product, so only the inner 0.5 remains.
  g2->SetIgnoreParentGroups(true);
  c = Frame().At(270, 480);
  EXPECT_NEAR(c.r, 0.5f, 0.02f);
  g2->SetAlpha(0.0f);
  c = Frame().At(270, 480);
  EXPECT_NEAR(c.r, 0.0f, 0.02f);
  // AlphaAt gives the combined alpha at a node, here that of the inner group alone because it
  // still ignores its parent.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(inner), 0.0f);
}

TEST_F(UiRenderTest, HorizontalVerticalAndRadialFill) {
  Canvas* canvas = MakeCanvas();
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    // Pixel y grows downward, so {0, 50} probes the lower half. For the right-hand fill of 0.25,
    // red covers offsets 50 to 100: 90 is filled and 10 is empty. For the top fill of 0.3, red
    // covers offsets -100 to -40.
    Vec2 filledProbe;  // offsets in pixels from the image's centre
    Vec2 emptyProbe;
  };
  // The image is 400 x 400 design units: 200 x 200 pixels around (270, 480).
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, 0.5f, {-50, 0}, {50, 0}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {90, 0}, {10, 0}},
      {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {0, 50}, {0, -50}},
      {FillMethod::Vertical, FillOrigin::Top, 0.3f, {0, -80}, {0, 0 + 20}},
      // Clockwise from the top: a quarter fills the upper-right quadrant.
      {FillMethod::Radial360, FillOrigin::RadialTop, 0.25f, {50, -50}, {-50, -50}},
      {FillMethod::Radial360, FillOrigin::RadialTop, 0.25f, {50, -50}, {50, 50}},
      {FillMethod::Radial360, FillOrigin::RadialBottom, 0.5f, {-50, 30}, {50, 30}},
  };
  // Every fill is repeated for each shape, so the probes must also lie inside the circle of radius
  // 100 pixels. The farthest, {90, 0}, does, and it stays clear of the rounded corners.
  for (Shape shape : {Shape::Rect, Shape::RoundedRect, Shape::Circle}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(shape) << " method "
                                      << static_cast<int>(c.method) << " origin " << c.origin);
      Image* img = MakeImage(canvas->node(), "fill", {0, 0}, {400, 400}, kRed);
      img->SetShape(shape);
      img->SetCornerRadius(40);
      img->SetType(ImageType::Filled);
      img->SetFillMethod(c.method);
      img->SetFillOrigin(c.origin);
      img->SetFillAmount(c.amount);
      Pixels px = Frame();
      EXPECT_TRUE(Near(px.At(270 + c.filledProbe.x, 480 + c.filledProbe.y), kRed));
      EXPECT_TRUE(Near(px.At(270 + c.emptyProbe.x, 480 + c.emptyProbe.y), kBlack));
      // The image must be gone before the next case, or its red would show through at a probe that
      // should be empty.
      scene().DestroyImmediate(img->node());
    }
  }
}

TEST_F(UiRenderTest, ShapesCoverTheirOutlines) {
  Canvas* canvas = MakeCanvas();
  Image* circle = MakeImage(canvas->node(), "c", {0, 0}, {400, 400}, kRed);
  circle->SetShape(Shape::Circle);
  Pixels px = Frame();
  EXPECT_TRUE(Near(px.At(270, 480), kRed));
  EXPECT_TRUE(Near(px.At(270 + 95, 480), kRed));
  // The distance from the centre is about 113 pixels, beyond the radius of 100.
  EXPECT_TRUE(Near(px.At(270 + 80, 480 + 80), kBlack));  // outside the disc, inside the box
  circle->SetShape(Shape::RoundedRect);
  // A radius of 100 units is 50 pixels, so the corner arc is centred at offset (50, 50). Offset
  // (97, 97) is about 66 pixels from it and stays empty, while (60, 60) is about 14 away and is
  // filled.
  circle->SetCornerRadius(100);
  px = Frame();
  EXPECT_TRUE(Near(px.At(270 + 95, 480), kRed));
  EXPECT_TRUE(Near(px.At(270 + 97, 480 + 97), kBlack));
  EXPECT_TRUE(Near(px.At(270 + 60, 480 + 60), kRed));
  circle->SetShape(Shape::Polygon);
  // Points are fractions of the rect with y up. The upper-left probe falls at (0.1, 0.9), where
  // the triangle spans only 0.45 to 0.55; upside down it would cover that point.
  circle->SetPolygon({{0, 0}, {1, 0}, {0.5f, 1}});  // a triangle pointing up
  px = Frame();
  EXPECT_TRUE(Near(px.At(270, 480 + 50), kRed));
  EXPECT_TRUE(Near(px.At(270 - 80, 480 - 80), kBlack));
}

TEST_F(UiRenderTest, RotatedImageFollowsItsNode) {
  Canvas* canvas = MakeCanvas();
  Image* bar = MakeImage(canvas->node(), "bar", {0, 0}, {600, 40}, kRed);
  // Unrotated, the bar is 300 x 20 pixels. Turned upright it reaches 150 pixels up and only 10
  // sideways, so the two probes would swap results without the rotation.
  bar->node()->SetLocalRotation(90.0f);
  Pixels px = Frame();
  EXPECT_TRUE(Near(px.At(270, 480 - 130), kRed));
  EXPECT_TRUE(Near(px.At(270 + 130, 480), kBlack));
}

TEST_F(UiRenderTest, RectMaskClipsChildren) {
  Canvas* canvas = MakeCanvas();
  Node* view = canvas->node()->CreateRectChild("viewport");
  view->SetSizeDelta({400, 400});
  view->AddComponent<RectMask>();
  // The content reaches 250 pixels to each side but the viewport only 100, so offsets 110 and 150
  // are inside the image and outside the mask.
  Image* content = MakeImage(view, "content", {0, 0}, {1000, 200}, kRed);
  Pixels px = Frame();
  EXPECT_TRUE(Near(px.At(270 + 90, 480), kRed));
  EXPECT_TRUE(Near(px.At(270 + 110, 480), kBlack));
  // The mask also hides the clipped part from pointers.
  Vec2 inside = canvas->PixelToCanvas({270 + 90, 480});
  Vec2 clipped = canvas->PixelToCanvas({270 + 150, 480});
  EXPECT_TRUE(content->Raycast(inside));
  EXPECT_FALSE(content->Raycast(clipped));
  // Disabling the mask lifts both effects: the same point can be hit and is painted again.
  view->GetComponent<RectMask>()->SetEnabled(false);
  EXPECT_TRUE(content->Raycast(clipped));
  EXPECT_TRUE(Near(Frame().At(270 + 150, 480), kRed));
}

TEST_F(UiRenderTest, RaycastHonoursTargetsAndGroups) {
  Canvas* canvas = MakeCanvas();
  Image* img = MakeImage(canvas->node(), "btn", {0, 0}, {200, 200}, kRed);
  Vec2 centre = canvas->PixelToCanvas({270, 480});
  EXPECT_TRUE(img->Raycast(centre));
  // The image spans 50 pixels each way from the centre, so a point near the window's corner misses
  // it.
  EXPECT_FALSE(img->Raycast(canvas->PixelToCanvas({10, 10})));
  auto* group = canvas->node()->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_FALSE(img->Raycast(centre));
  // Blocking is restored first, so the next miss can come only from the image's own raycast target
  // flag.
  group->SetBlocksRaycasts(true);
  img->SetRaycastTarget(false);
  EXPECT_FALSE(img->Raycast(centre));
  std::vector<Graphic*> order;
  // Collecting does not filter by raycast target: the image is still listed although its flag is
  // off.
  canvas->CollectGraphics(order);
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0], img);
}

TEST_F(UiRenderTest, VertexGraphicDrawsItsMeshTinted) {
  Canvas* canvas = MakeCanvas();
  Node* n = canvas->node()->CreateRectChild("mesh");
  n->SetSizeDelta({400, 400});
  auto* vg = n->AddComponent<VertexGraphic>();
  Mesh mesh;
  // Vertices are design units around the node's centre with y up, so the base is at the bottom.
  // The upper-left probe maps to (-180, 180), beside the apex.
  int a = mesh.AddVertex({-200, -200}, Color::White());
  int b = mesh.AddVertex({200, -200}, Color::White());
  int c = mesh.AddVertex({0, 200}, Color::White());
  mesh.AddTriangle(a, b, c);
  vg->SetMesh(mesh);
  // The tint multiplies the vertex colours, so white vertices come out plain blue.
  vg->SetColor(kBlue);
  Pixels px = Frame();
  EXPECT_TRUE(Near(px.At(270, 480 + 50), kBlue));
  EXPECT_TRUE(Near(px.At(270 - 90, 480 - 90), kBlack));
}

TEST_F(UiRenderTest, LayoutFollowsTheWindowAndLetterboxesFixedDesigns) {
  struct Size {
    int w, h;
  };
  for (Size s : {Size{540, 960}, Size{600, 1300}}) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    Open(s.w, s.h);
    Canvas* canvas = MakeCanvas();
    // A 100-unit square pinned to the top-right corner, and a bar along the bottom.
    Node* corner = canvas->node()->CreateRectChild("corner");
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({100, 100});
    corner->AddComponent<Image>()->SetColor(kRed);
    Node* bar = canvas->node()->CreateRectChild("bar");
    // Anchors spanning the full width make the x size delta an addition to the parent's width: 0
    // means exactly as wide. The height, with both y anchors at 0, is the 50 itself.
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({0, 50});
    bar->AddComponent<Image>()->SetColor(kBlue);
    // Pixels per design unit, with the width fixed at 1080 units. At 540 wide, k is 0.5: the
    // square starts at x = 490 and the probe at 485 falls just outside it.
    float k = s.w / 1080.0f;
    Pixels px = Frame();
    EXPECT_TRUE(Near(px.At(s.w - 2, 2), kRed));
    EXPECT_TRUE(Near(px.At(static_cast<int>(s.w - 110 * k), 2), kBlack));
    EXPECT_TRUE(Near(px.At(s.w / 2, s.h - 2), kBlue));
    EXPECT_TRUE(Near(px.At(s.w / 2, static_cast<int>(s.h - 60 * k)), kBlack));
  }
  // A square window showing a fixed 1080 x 1920 design: bars left and right.
  Open(800, 800);
  Canvas* canvas = MakeCanvas();
  canvas->SetDesignSize({1080, 1920});
  Node* full = canvas->node()->CreateRectChild("full");
  full->SetFillParent();
  full->AddComponent<Image>()->SetColor(kRed);
  // The height is the tighter fit. The design is then about 450 pixels wide, leaving bars of about
  // 175 on each side.
  float scale = 800.0f / 1920.0f;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), scale);
  int barWidth = static_cast<int>((800 - 1080 * scale) / 2);
  Pixels px = Frame();
  EXPECT_TRUE(Near(px.At(400, 400), kRed));
  EXPECT_TRUE(Near(px.At(barWidth + 3, 5), kRed));
  EXPECT_TRUE(Near(px.At(barWidth - 3, 400), kBlack));
  EXPECT_TRUE(Near(px.At(800 - barWidth + 3, 400), kBlack));
  Vec2 d = Display::Instance().WindowToDesign({400, 400});
  EXPECT_NEAR(d.x, 540.0f, 1.0f);
  EXPECT_NEAR(d.y, 960.0f, 1.0f);
}

TEST_F(UiRenderTest, SpritesDrawTintedAndCaptureWritesPng) {
  Canvas* canvas = MakeCanvas();
  // A 2 x 1 sprite: white on the left, green on the right.
  const std::uint8_t rgba[] = {255, 255, 255, 255, 0, 255, 0, 255};
  auto sprite = Sprite::FromRgba(2, 1, rgba);
  ASSERT_TRUE(sprite);
  Image* img = MakeImage(canvas->node(), "sprite", {0, 0}, {400, 200}, Color(1, 0, 0, 1));
  img->SetSprite(sprite);
  Pixels px = Frame();
  // The probes stay 80 pixels from the seam between the two texels, well within each half.
  EXPECT_TRUE(Near(px.At(270 - 80, 480), kRed));    // white tinted red
  EXPECT_TRUE(Near(px.At(270 + 80, 480), kBlack));  // green tinted red
  zv::test::ScratchFolder scratch("render-capture");
  auto path = scratch / "shot.png";
  ASSERT_TRUE(Display::Instance().Capture(path.string()));
  auto loaded = Sprite::LoadFile(path.string());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width(), 540);
  EXPECT_EQ(loaded->height(), 960);
  // Row 480, column 190, four bytes per pixel: the same spot as the red probe at 270 - 80, now
  // read from the saved file.
  const std::uint8_t* p = &loaded->rgba()[(480u * 540u + 190u) * 4u];
  EXPECT_GT(p[0], 240);
  EXPECT_LT(p[1], 15);
}

TEST_F(UiRenderTest, MissingSpriteFileIsLoggedNotFatal) {
  // A failed load gives a null sprite instead of throwing, so callers have to test the result.
  EXPECT_EQ(Sprite::LoadFile("no/such/file.png"), nullptr);
  EXPECT_EQ(Sprite::FromRgba(0, 4, nullptr), nullptr);
}

// A page laid out for a phone keeps its size in a wide window while its backdrop reaches
// the window's sides; a portrait or taller window is laid out as without the floor.
TEST_F(UiRenderTest, AMinimumDesignHeightWidensTheDesignInAWideWindow) {
  struct Case {
    int w, h;
    Vec2 design;
  };
  // In the 1600 x 900 window the floor sets the scale to 900 / 1920 = 0.46875, which widens the
  // design to about 3413 units. At 540 x 1200 the width gives a height of 2400, already above the
  // floor, so nothing changes.
  for (Case c : {Case{1600, 900, {1920.0f * 1600.0f / 900.0f, 1920.0f}},
                 Case{540, 960, {1080.0f, 1920.0f}}, Case{540, 1200, {1080.0f, 2400.0f}}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Open(c.w, c.h);
    Canvas* canvas = MakeCanvas();
    canvas->SetMinDesignHeight(1920.0f);
    EXPECT_NEAR(canvas->designSize().x, c.design.x, 0.01f);
    EXPECT_NEAR(canvas->designSize().y, c.design.y, 0.01f);
    Node* full = canvas->node()->CreateRectChild("full");
    full->SetFillParent();
    full->AddComponent<Image>()->SetColor(kBlue);
    // A 1080-unit card in the middle is as wide as the portrait page would be there.
    MakeImage(canvas->node(), "card", {0, 0}, {1080, 200}, kRed);
    // About 506 pixels at 1600 x 900, putting the card's right edge near x = 1053. The probes 3
    // pixels either side of it read red, then blue.
    const float pageWidth = 1080.0f * canvas->scaleFactor();
    Pixels px = Frame();
    EXPECT_TRUE(Near(px.At(2, 2), kBlue));
    EXPECT_TRUE(Near(px.At(c.w - 2, c.h - 2), kBlue));
    EXPECT_TRUE(Near(px.At(c.w / 2, c.h / 2), kRed));
    EXPECT_TRUE(Near(px.At(static_cast<int>((c.w + pageWidth) / 2) - 3, c.h / 2), kRed));
    // In the portrait windows the card is as wide as the window, so there is no backdrop beside it
    // to probe.
    if (pageWidth < c.w - 6) {
      EXPECT_TRUE(Near(px.At(static_cast<int>((c.w + pageWidth) / 2) + 3, c.h / 2), kBlue));
    }
  }
}

}  // namespace
}  // namespace zv::test
