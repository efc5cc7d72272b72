#pragma once

#include "engine/core/event.h"
#include "engine/input/pointer_handlers.h"
#include "engine/math/rect.h"
#include "engine/scene/component.h"

namespace zv {

// What a copy of a scroll view takes over: its parts and settings.
struct ScrollViewSettings {
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Handle<Node> content;
  Handle<Node> viewport;
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the content takes to spring back from past an end.
  float elasticity = 0.1f;
  bool inertia = true;
  // Share of the speed left after one second of coasting.
  float decelerationRate = 0.135f;

  bool operator==(const ScrollViewSettings&) const = default;
  void Remap(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
  }
};

// Scrolls a content node inside a viewport by dragging, with inertia and elastic or
// clamped ends. The viewport (the scroll view's node unless set) clips with a RectMask;
// the content is a child of the viewport. Motion runs on real time, so lists scroll
// while game time is stopped.
class ScrollView : public ClonableComponent<ScrollView>,
                   public ScrollViewSettings,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  using Settings = ScrollViewSettings;

  ScrollView() = default;
  // A copy keeps the settings but not the listeners of the original.
  ScrollView(const ScrollView& other);

  // (0, 0) shows the bottom-left end of the content, (1, 1) the top-right; an axis whose
  // content fits in the viewport reads 0.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x) { SetAxisNormalized(0, x); }
  void SetVerticalNormalizedPosition(float y) { SetAxisNormalized(1, y); }

  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // Raised with the normalized position whenever the content moves.
  Event<Vec2> onValueChanged;

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Node* View() const;
  // Content and viewport rectangles in the viewport's local space; a content smaller
  // than the viewport counts as the viewport's size, placed by its pivot.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  // How far the content must move to be back inside, were it moved by delta.
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 anchored);
  void SetAxisNormalized(int axis, float value);
  bool Usable() const;

  Vec2 velocity_{};
  bool dragging_ = false;
  int dragPointer_ = -1;
  Vec2 pointerStartLocal_{};
  Vec2 contentStartPosition_{};
  Vec2 previousPosition_{};
  bool havePrevious_ = false;
};

}  // namespace zv
