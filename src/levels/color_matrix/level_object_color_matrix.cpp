/*
 * Shows a grid with one tile off in colour and judges taps on it. Init ties each present button to
 * its index, GameStart makes sure steps and colours exist, and CreatLevel draws a grid from
 * CurrentStep. OnClick compares the tapped index with resoult: a match moves to the next step and
 * redraws, a miss costs time and keeps the grid.
 */
#include "levels/color_matrix/level_object_color_matrix.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "services/expand.h"

namespace {

constexpr double kPopTime = 0.18;

// R(a, b): uniform in [a, b) from the engine's global generator.
int R(int a, int b) {
  return zv::Random::Range(a, b);
}

}  // namespace

void LevelObject_ColorMatrix::Init(std::shared_ptr<LevelItem> item) {
  LevelObject::Init(std::move(item));
  zv::Handle<LevelObject_ColorMatrix> self(this);
  for (std::size_t i = 0; i < bottons.size(); ++i) {
    zv::Button* button = bottons[i].get();
    // A missing button is skipped but still uses up its index, so the others keep matching images.
    if (!button) continue;
    const int index = static_cast<int>(i);
    button->AddListener([self, index] {
      if (LevelObject_ColorMatrix* level = self.get()) level->OnClick(index);
    });
  }
}

void LevelObject_ColorMatrix::GameStart() {
  LevelObject::GameStart();
  if (config.empty()) {
    zv::Log::Error("色彩感知没有难度配置，使用默认配置");
    config.push_back(ColorMatrixConfig{});
  }
  if (defoultColors.empty()) {
    zv::Log::Error("色彩感知没有底色，使用默认颜色");
    defoultColors.push_back(zv::Color::FromHex(0x6A9FD4));
  }
  configIndex = 0;
  CreatLevel();
}

const ColorMatrixConfig& LevelObject_ColorMatrix::CurrentStep() const {
  // Needs a non-empty config, or size() - 1 would wrap; GameStart sees to that. With 4 steps,
  // configIndex 6 gives the step at index 3.
  const std::size_t last = config.size() - 1;
  return config[std::min(static_cast<std::size_t>(std::max(configIndex, 0)), last)];
}

void LevelObject_ColorMatrix::CreatLevel() {
  const ColorMatrixConfig& step = CurrentStep();
  int n = step.count;
  // A grid larger than the board would hide the odd tile; show the largest that fits.
  const int fits = static_cast<int>(std::sqrt(static_cast<double>(images.size())));
  if (n * n > static_cast<int>(images.size()) || n < 1) {
    zv::Log::Errorf("色彩感知的格子只有{}个，放不下{}x{}的网格", images.size(), n, n);
    // With 16 tiles and a step of 6, 36 does not fit, so n becomes 4. With no tiles it becomes 1.
    n = std::clamp(n, 1, std::max(fits, 1));
  }
  gridCount = n;
  resoult = R(0, n * n);
  baseColor = Expand::GetRandom(defoultColors, false);
  for (std::size_t i = 0; i < images.size(); ++i) {
    zv::Image* image = images[i].get();
    if (!image) continue;
    image->node()->SetActive(static_cast<int>(i) < n * n);
    image->SetColor(baseColor);
    // A pop left running from a wrong tap would overwrite the scale reset below.
    zv::KillTweens(image->node());
    image->node()->SetLocalScale(1.0f);
  }
  if (zv::GridLayoutGroup* grid = layoutGroup.get()) {
    // Integer division rounds down, so the grid fits: for n = 3, 800 / 3 is 266 and a cell is 251,
    // and three cells with two gaps of 15 take 783.
    const float q = static_cast<float>(kGridWidth / n - 15);
    grid->cellSize = {q, q};
    grid->constraint = zv::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = n;
    grid->Rebuild();
  }
  const int k = R(0, 3);
  const int e = R(0, 100);
  const float sigma = e <= 50 ? 1.0f : -1.0f;
  // 0.00390625 is 1/256, so a colorDelta of 40 shifts a channel by 0.15625, up or down by sigma.
  const float delta = sigma * step.colorDelta * 0.00390625f;
  if (step.changeAllChannel)
    offsetColor = {delta, delta, delta, 1.0f};
  else
    offsetColor = {k == 0 ? delta : 0.0f, k == 1 ? delta : 0.0f, k == 2 ? delta : 0.0f, 1.0f};
  if (resoult < static_cast<int>(images.size())) {
    if (zv::Image* odd = images[static_cast<std::size_t>(resoult)].get())
      odd->SetColor({baseColor.r + offsetColor.r, baseColor.g + offsetColor.g,
                     baseColor.b + offsetColor.b, baseColor.a + offsetColor.a});
  }
}

void LevelObject_ColorMatrix::OnClick(int index) {
  if (done || !start) return;
  // Hidden tiles are not part of the grid.
  if (index < 0 || index >= gridCount * gridCount) return;
  if (index == resoult) {
    // Raised before CreatLevel, which picks the step from it.
    configIndex += 1;
    CreatLevel();
    AddScore(1);
    rightAuduio.Play();
    if (zv::Node* grid = layoutGroup ? layoutGroup->node() : nullptr) {
      zv::KillTweens(grid, true);
      zv::TweenScale(grid, 1.0f, kPopTime).From(zv::Vec2{0.94f, 0.94f}).SetEase(zv::Ease::OutBack);
    }
    return;
  }
  AddTime(-5.0f);
  errorAudio.Play();
  if (zv::Image* tile = images[static_cast<std::size_t>(index)].get()) {
    zv::KillTweens(tile->node(), true);
    zv::TweenScale(tile->node(), 1.0f, kPopTime).From(zv::Vec2{0.82f, 0.82f});
  }
}
