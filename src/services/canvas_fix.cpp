/*
 * Computes a size and scale for the UI root and applies them on Awake and, while enabled, whenever
 * the canvas above it is resized. FitToParent feeds the parent's size to Compute and centres the
 * root.
 */
#include "services/canvas_fix.h"

#include "engine/core/log.h"
#include "engine/ui/canvas.h"

CanvasFix::Fit CanvasFix::Compute(float w, float h, float pixelWidth) {
  Fit fit;
  // Keeps the divisions by w, h and pixelWidth - 1 below away from zero.
  if (w <= 0.0f || h <= 0.0f || pixelWidth <= 1.0f) {
    zv::Log::Error("CanvasFix: 画布尺寸无效");
    fit.size = {kDesignWidth, kDesignWidth * maxRate};
    return fit;
  }
  float a = 0.0f;
  if (maxRate > h / w) {
    zv::Log::Infof("{}", w / h);
    a = maxRate * kDesignWidth;
  } else {
    a = h * kDesignWidth / w;
  }
  fit.size = {kDesignWidth, a};
  const float k = a / h;
  const float s = (pixelWidth - 1.0f) / kDesignWidth;
  // For 1080 × 1440 and pixelWidth 1080, a is 1920, k is 1.333 and s is 0.999, so the scale is
  // about 0.751.
  fit.scale = 1.0f / k / s;
  return fit;
}

void CanvasFix::Awake() {
  FitToParent();
}

void CanvasFix::OnEnable() {
  zv::Handle<CanvasFix> self(this);
  resizedId_ = zv::Canvas::Resized().Add([self](zv::Canvas* canvas) {
    CanvasFix* fix = self.get();
    // The event carries the canvas that changed; one that is not directly above this node is
    // ignored.
    if (fix && canvas->node() == fix->node()->parent()) fix->FitToParent();
  });
}

void CanvasFix::OnDisable() {
  zv::Canvas::Resized().Remove(resizedId_);
  resizedId_ = 0;
}

void CanvasFix::FitToParent() {
  zv::Node* root = node();
  zv::Node* parent = root->parent();
  if (!parent) return;
  const zv::Vec2 parentSize = parent->size();
  zv::Log::Infof("{} {}", parentSize.x, parentSize.y);
  // The engine's canvas is laid out in design units, not pixels: its width in those units
  // is the screen width the formula is written for.
  const Fit fit = Compute(parentSize.x, parentSize.y, parentSize.x);
  root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  root->SetSizeDelta(fit.size);
  root->SetAnchoredPosition({0.0f, 0.0f});
  root->SetLocalScale(fit.scale);
  root->SetLocalPosition({0.0f, 0.0f});
  for (auto& bar : black)
    if (bar) bar->SetActive(true);
}
