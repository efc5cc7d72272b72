/*
 * Rotates a scroll view's entries on a timer. Update counts the time and starts a tween, and
 * OnSlideDone moves the first entry to the end and puts the view back at the start. The sliding
 * flag links the two: it holds the timer until the tween completes.
 */
#include "online/utilities/auto_scroll_view_horizontal.h"

#include "engine/runtime/engine.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_tweens.h"
#include "engine/ui/scroll_view.h"

namespace OnlineConfigMng::Utilities {

// One entry's share of the scroll range, slightly shortened: n = 5 gives 0.25 - 0.006 = 0.244. n =
// 1 would divide by zero, which Update rules out by returning below 2.
float AutoScrollView_Horizontal::SlideTarget(int n) {
  return 1.0f / static_cast<float>(n - 1) - 0.0012f * static_cast<float>(n);
}

void AutoScrollView_Horizontal::Awake() {
  scrollRect = GetComponent<zv::ScrollView>();
  if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0.0f);
}

void AutoScrollView_Horizontal::OnEnable() {
  sliding = false;
  slideTimer = 0.0f;
}

void AutoScrollView_Horizontal::Update() {
  if (totalItemNum < 2 || !scrollRect) return;
  if (!sliding) slideTimer += static_cast<float>(zv::Engine::Instance().time().deltaTime);
  if (slideTimer <= slideNextTime) return;
  sliding = true;
  slideTimer = 0.0f;
  zv::Handle<AutoScrollView_Horizontal> self(this);
  slide_ = zv::TweenHorizontalNormalizedPosition(scrollRect.get(), SlideTarget(totalItemNum),
                                                 kSlideSeconds)
               .SetEase(zv::Ease::OutQuint)
               .SetRealTime(false)
               .OnComplete([self] {
                 if (self) self->OnSlideDone();
               });
}

void AutoScrollView_Horizontal::OnSlideDone() {
  if (zv::Node* content = scrollRect ? scrollRect->content.get() : nullptr) {
    if (content->childCount() > 0) content->child(0)->SetAsLastSibling();
    // The layout is rebuilt before the position is reset, so that position 0 already refers to the
    // new order.
    if (auto* layout = content->GetComponent<zv::LayoutGroup>()) layout->Rebuild();
  }
  if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0.0f);
  sliding = false;
}

}  // namespace OnlineConfigMng::Utilities
