// The scene, physics, animation and image part of Expand's toolbox.
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/world/sprite_renderer.h"
#include "services/expand.h"

namespace {

// Largest side of an image this makes; keeps a bad size from asking for gigabytes.
constexpr int kMaxTextureSide = 8192;

// Adds a T to go and copies the settings of collider into it. The cast is unchecked, so collider
// must really be a T; CopyCollider makes sure of that before calling. The last branch is meant for
// the edge kind, so a further kind needs a branch of its own.
template <typename T>
T* CopyShape(zv::Node* go, const zv::Collider2D* collider) {
  const auto* from = static_cast<const T*>(collider);
  T* to = go->AddComponent<T>();
  if constexpr (std::is_same_v<T, zv::BoxCollider2D>) {
    to->SetSize(from->size());
  } else if constexpr (std::is_same_v<T, zv::CircleCollider2D>) {
    to->SetRadius(from->radius());
  } else if constexpr (std::is_same_v<T, zv::CapsuleCollider2D>) {
    to->SetSize(from->size());
    to->SetDirection(from->direction());
  } else {
    to->SetEdgeRadius(from->edgeRadius());
  }
  to->SetOffset(from->offset());
  to->SetTrigger(from->isTrigger());
  return to;
}

}  // namespace

zv::Vec2 Expand::GetObjectCenter(const zv::Node* gameObject) {
  if (!gameObject) return {};
  std::vector<zv::SpriteRenderer*> renderers;
  gameObject->GetComponentsInChildren<zv::SpriteRenderer>(renderers);
  // Also keeps the division below from running with a count of zero.
  if (renderers.empty()) return {};
  zv::Vec2 sum{};
  for (const zv::SpriteRenderer* sr : renderers) sum = sum + GetSpriteRenderCenter(*sr);
  // Each renderer counts equally, whatever its size. Centres at x 0, 0 and 6 give 2, not the
  // middle of their extent, which would be 3.
  return sum * (1.0f / static_cast<float>(renderers.size()));
}

zv::Vec2 Expand::GetSpriteRenderCenter(const zv::SpriteRenderer& sr) {
  // The pivot is where the node sits inside the drawn rectangle; the centre lies half
  // the size minus the pivot's share of it away.
  const zv::Vec2 size = sr.size(), pivot = sr.pivot();
  // With size 2, a pivot of 0.25 gives 1 - 0.5 = 0.5, a centred pivot gives 0, and a pivot of 1
  // gives -1.
  const float offsetX = size.x * 0.5f - pivot.x * size.x;
  const float offsetY = size.y * 0.5f - pivot.y * size.y;
  zv::Log::Infof("x{}", offsetX);
  zv::Log::Infof("y{}", offsetY);
  const zv::Node* n = sr.node();
  // Without a node there is no position or scale to apply, so the bare offset is returned.
  if (!n) return {offsetX, offsetY};
  const zv::Vec2 scale = n->lossyScale(), position = n->position();
  // The offset is scaled before the position is added; a negative scale mirrors it to the other
  // side of the node.
  return {offsetX * scale.x + position.x, offsetY * scale.y + position.y};
}

zv::Collider2D* Expand::CopyCollider(zv::Node* go, const zv::Collider2D* collider) {
  // Both pointers are tested before typeid, which throws when given a dereferenced null pointer.
  // Null arguments and unmatched kinds end in the same error line below.
  if (go && collider) {
    // The kind is matched exactly: a kind derived from one of these is not copied as it.
    const std::type_info& kind = typeid(*collider);
    if (kind == typeid(zv::BoxCollider2D)) return CopyShape<zv::BoxCollider2D>(go, collider);
    if (kind == typeid(zv::CircleCollider2D)) return CopyShape<zv::CircleCollider2D>(go, collider);
    if (kind == typeid(zv::CapsuleCollider2D))
      return CopyShape<zv::CapsuleCollider2D>(go, collider);
    if (kind == typeid(zv::EdgeCollider2D)) return CopyShape<zv::EdgeCollider2D>(go, collider);
  }
  zv::Log::Error("未实现的碰撞类型");
  return nullptr;
}

float Expand::GetClipLength(const zv::Animator* animator, std::string_view clip) {
  if (!animator || clip.empty()) return 0.0f;
  // The search compares clip names, not state names, and skips states that have no clip.
  for (const zv::Animator::State& state : animator->states())
    if (state.clip && state.clip->name == clip) return state.clip->length;
  return 0.0f;
}

void Expand::SetAnimProgress(zv::Animator* anim, std::string_view name, float progress) {
  // Only the upper end is limited: 1.5 plays from 1, while a negative progress is passed on
  // unchanged.
  if (anim) anim->Play(name, 0, std::min(progress, 1.0f));
}

std::shared_ptr<zv::Sprite> Expand::ReSetTextureSize(const zv::Sprite* tex, int width, int height) {
  if (!tex || tex->width() <= 0 || tex->height() <= 0) {
    zv::Log::Error("ReSetTextureSize: no image to resize");
    return nullptr;
  }
  // Must run before the buffer is sized, because a negative side would convert to an enormous
  // unsigned count. A side of exactly 8192 is still accepted.
  if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
    zv::Log::Errorf("ReSetTextureSize: cannot make a {}x{} image", width, height);
    return nullptr;
  }
  const int sw = tex->width(), sh = tex->height();
  const std::vector<std::uint8_t>& src = tex->rgba();
  // Four bytes per pixel, row after row; the cast makes the whole product be computed in size_t.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  // Each output pixel samples the source at its centre, blending the four nearest source
  // pixels, with the edges clamped: what a linear-filtered quad over the target draws.
  for (int y = 0; y < height; ++y) {
    // The half-pixel shifts line up pixel centres. From 2 rows to 4, row 0 maps to -0.25 and is
    // clamped to 0, row 1 maps to 0.25, and row 3 maps to 1.25 and is clamped to 1.
    const float fy = std::clamp((y + 0.5f) * sh / height - 0.5f, 0.0f, sh - 1.0f);
    // On the last source row y1 stays equal to y0, so no row past the end is read. Columns are
    // treated the same way.
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, sh - 1);
    const float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      const float fx = std::clamp((x + 0.5f) * sw / width - 0.5f, 0.0f, sw - 1.0f);
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, sw - 1);
      const float tx = fx - x0;
      auto at = [&](int px, int py, int c) {
        return static_cast<float>(src[(static_cast<std::size_t>(py) * sw + px) * 4 + c]);
      };
      for (int c = 0; c < 4; ++c) {
        // Blends along x in the upper and lower rows first, then between those two results by ty.
        // All weights lie in 0 to 1, so the rounded value fits a byte.
        const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * tx;
        const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * tx;
        out[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
            static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
      }
    }
  }
  auto resized = zv::Sprite::FromRgba(width, height, out.data());
  // The name and pixel density are carried over only if an image was created; otherwise null goes
  // back to the caller.
  if (resized) {
    resized->SetName(tex->name());
    resized->SetPixelsPerUnit(tex->pixelsPerUnit());
  }
  return resized;
}
