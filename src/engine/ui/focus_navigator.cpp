#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/ui_raycaster.h"
#include "engine/runtime/engine.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/focus_skip.h"
#include "engine/ui/graphic.h"
#include "engine/ui/keyboard_owner.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"

namespace zv {

namespace {

struct Placed {
  Button* button;
  Rect rect;
  // For a scroll list's block: its index among the lists.
  int list;
};

Node* RootCanvasNode(Node* node) {
  Node* found = nullptr;
  for (Node* n = node; n; n = n->parent())
    if (n->GetComponent<Canvas>()) found = n;
  return found;
}

// The scroll view whose content holds the node, if any.
ScrollView* EnclosingScroll(const Node& node) {
  for (Node* n = node.parent(); n; n = n->parent())
    if (auto* sv = n->GetComponent<ScrollView>();
        sv && sv->content && node.IsChildOf(sv->content.get()))
      return sv;
  return nullptr;
}

// Kept out of the focus by an enabled FocusSkip on the node or above it.
bool Skipped(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    if (auto* skip = n->GetComponent<FocusSkip>(); skip && skip->enabled()) return true;
  return false;
}

bool UnderFocusStart(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    if (auto* start = n->GetComponent<FocusStart>(); start && start->enabled()) return true;
  return false;
}

// An active, enabled FocusStart at or below the node.
bool HasFocusStart(Node* node) {
  if (!node->activeInHierarchy()) return false;
  if (auto* start = node->GetComponent<FocusStart>(); start && start->enabled()) return true;
  for (const auto& child : node->children())
    if (HasFocusStart(child.get())) return true;
  return false;
}

bool AnyFocusStart() {
  for (Canvas* canvas : Canvas::RootCanvases())
    if (canvas->isActiveAndEnabled() && HasFocusStart(canvas->node())) return true;
  return false;
}

bool TapReaches(const Node& node, Node* hit) {
  return hit && (hit == &node || hit->IsChildOf(&node));
}

// What a tap would hit, with the canvases' graphics gathered once for many points (a
// focus order casts at every button). Canvases that follow the window share the screen's
// units; any other makes it ask the raycaster point by point.
class TapProbe {
 public:
  TapProbe() {
    for (Canvas* canvas : Canvas::RootCanvases()) {
      if (!canvas->isActiveAndEnabled()) continue;
      if (!canvas->followsWindow()) exact_ = false;
      graphics_.emplace_back();
      canvas->CollectGraphics(graphics_.back());
    }
  }
  Node* Cast(Vec2 screen) const {
    if (!exact_) return UiRaycaster::Cast(screen).node;
    for (auto list = graphics_.rbegin(); list != graphics_.rend(); ++list)
      for (auto g = list->rbegin(); g != list->rend(); ++g)
        if ((*g)->Raycast(screen)) return (*g)->node();
    return nullptr;
  }

 private:
  std::vector<std::vector<Graphic*>> graphics_;
  bool exact_ = true;
};

bool Reachable(Button& b, const TapProbe& probe) {
  Node* node = b.node();
  const Vec2 centre = UiRaycaster::ScreenCenter(*node);
  if (EventSystem::FindHandlerNode<IPointerClickHandler>(probe.Cast(centre)) == node) return true;
  // Scrolled out of sight: reachable when the list itself is, and when nothing inside the
  // list hides it (a folded drawer clips its entries away).
  ScrollView* sv = EnclosingScroll(*node);
  if (!sv) return false;
  Node* view = sv->viewport ? sv->viewport.get() : sv->node();
  if (FocusNavigator::ScreenRect(*view).Contains(centre)) return false;
  for (Node* n = node->parent(); n && n != view; n = n->parent())
    if (n->GetComponent<RectMask>() && !FocusNavigator::ScreenRect(*n).Contains(centre))
      return false;
  return TapReaches(*view, probe.Cast(UiRaycaster::ScreenCenter(*view)));
}

// Seen on screen: a button still growing from nothing, or faded out with its screen, is
// not there for the keyboard yet.
bool Visible(const Button& b) {
  constexpr float kMinSide = 4.0f;
  constexpr float kMinAlpha = 0.05f;
  const Rect r = FocusNavigator::ScreenRect(*b.node());
  return r.width >= kMinSide && r.height >= kMinSide && CanvasGroup::AlphaAt(b.node()) >= kMinAlpha;
}

bool Takes(Button& b, const TapProbe& probe) {
  return b.isActiveAndEnabled() && b.IsInteractable() && Visible(b) && Reachable(b, probe);
}

void Collect(Node* node, const TapProbe& probe, std::vector<Button*>& out) {
  if (!node->activeInHierarchy()) return;
  if (auto* skip = node->GetComponent<FocusSkip>(); skip && skip->enabled()) return;
  for (Button* b : node->GetComponents<Button>())
    if (Takes(*b, probe)) out.push_back(b);
  for (const auto& child : node->children()) Collect(child.get(), probe, out);
}

bool Usable(Button& b) {
  return b.node()->activeInHierarchy() && !Skipped(*b.node()) && Takes(b, TapProbe());
}

// Default buttons under the node in drawing order, with their ranks.
void CollectDefaults(Node* node, std::vector<std::pair<Button*, int>>& out) {
  if (!node->activeInHierarchy()) return;
  if (auto* mark = node->GetComponent<FocusDefault>(); mark && mark->enabled())
    if (Button* b = node->GetComponent<Button>()) out.emplace_back(b, mark->rank);
  for (const auto& child : node->children()) CollectDefaults(child.get(), out);
}

// Reading order: rows from the top, a button joining the row whose first button it
// overlaps by half its height; left to right within a row.
void SortReadingOrder(std::vector<Placed>& items) {
  std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
    return a.rect.center().y > b.rect.center().y;
  });
  std::size_t start = 0;
  while (start < items.size()) {
    const Rect first = items[start].rect;
    std::size_t end = start + 1;
    while (end < items.size()) {
      const Rect r = items[end].rect;
      const float tolerance = 0.5f * std::min(first.height, r.height);
      if (first.center().y - r.center().y > tolerance) break;
      ++end;
    }
    std::stable_sort(
        items.begin() + static_cast<std::ptrdiff_t>(start),
        items.begin() + static_cast<std::ptrdiff_t>(end),
        [](const Placed& a, const Placed& b) { return a.rect.center().x < b.rect.center().x; });
    start = end;
  }
}

Vec2 DirectionOf(Key key) {
  switch (key) {
    case Key::Up:
      return {0.0f, 1.0f};
    case Key::Down:
      return {0.0f, -1.0f};
    case Key::Left:
      return {-1.0f, 0.0f};
    default:
      return {1.0f, 0.0f};
  }
}

}  // namespace

FocusNavigator& FocusNavigator::Instance() {
  static FocusNavigator navigator;
  return navigator;
}

FocusNavigator::FocusNavigator() {
  EventSystem::Instance().onInputHandled.Add([this] { OnInput(); });
  Engine::Instance().onEndOfFrame.Add([this] { PlaceRing(); });
}

Rect FocusNavigator::ScreenRect(const Node& node) {
  // Centred where a tap lands; sized in the canvas's units, which are the screen's.
  const Vec2 centre = UiRaycaster::ScreenCenter(node);
  const Vec2 size = Rect::Enclosing(node.WorldCorners()).size();
  return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

Button* FocusNavigator::DefaultButton() {
  std::vector<std::pair<Button*, int>> marked;
  for (Canvas* canvas : Canvas::RootCanvases())
    if (canvas->isActiveAndEnabled()) CollectDefaults(canvas->node(), marked);
  if (marked.empty()) return nullptr;
  const TapProbe probe;
  Button* best = nullptr;
  int bestRank = 0;
  for (auto [button, rank] : marked) {
    if (Skipped(*button->node()) || !Takes(*button, probe)) continue;
    if (!best || rank >= bestRank) {
      best = button;
      bestRank = rank;
    }
  }
  return best;
}

std::vector<Button*> FocusNavigator::Focusables() {
  std::vector<Button*> found;
  const TapProbe probe;
  for (Canvas* canvas : Canvas::RootCanvases())
    if (canvas->isActiveAndEnabled()) Collect(canvas->node(), probe, found);
  // A scroll list reads as one block where its viewport stands, its buttons in the order of
  // the content (those scrolled out of sight included) inside the block.
  std::vector<Placed> outer;
  std::vector<std::pair<ScrollView*, std::vector<Placed>>> lists;
  for (Button* b : found) {
    ScrollView* sv = EnclosingScroll(*b->node());
    if (!sv) {
      outer.push_back({b, ScreenRect(*b->node()), -1});
      continue;
    }
    auto it =
        std::find_if(lists.begin(), lists.end(), [sv](const auto& l) { return l.first == sv; });
    if (it == lists.end()) {
      Node* view = sv->viewport ? sv->viewport.get() : sv->node();
      outer.push_back({nullptr, ScreenRect(*view), static_cast<int>(lists.size())});
      lists.push_back({sv, {}});
      it = lists.end() - 1;
    }
    it->second.push_back({b, ScreenRect(*b->node()), -1});
  }
  SortReadingOrder(outer);
  std::vector<Button*> out;
  out.reserve(found.size());
  for (const Placed& p : outer) {
    if (p.button) {
      out.push_back(p.button);
      continue;
    }
    auto& inner = lists[static_cast<std::size_t>(p.list)].second;
    SortReadingOrder(inner);
    for (const Placed& q : inner) out.push_back(q.button);
  }
  return out;
}

Rect FocusNavigator::ArrowRect(const Button& button) {
  Rect r = ScreenRect(*button.node());
  ScrollView* sv = EnclosingScroll(*button.node());
  if (!sv) return r;
  // Out of sight in a list, a button stands at the list's edge: the arrow that points
  // there reaches it before anything beyond the list.
  Node* view = sv->viewport ? sv->viewport.get() : sv->node();
  const Rect v = ScreenRect(*view);
  const Vec2 c = r.center();
  const Vec2 clamped{std::clamp(c.x, v.x, v.x + v.width), std::clamp(c.y, v.y, v.y + v.height)};
  r.x += clamped.x - c.x;
  r.y += clamped.y - c.y;
  return r;
}

void FocusNavigator::Focus(Button* button) {
  SetFocus(button);
  shown_ = button != nullptr;
}

void FocusNavigator::Clear() {
  focused_ = Handle<Button>();
  shown_ = false;
}

void FocusNavigator::Remember(Button* button) {
  std::erase_if(covered_, [button](const Handle<Button>& h) { return !h || h.get() == button; });
  covered_.insert(covered_.begin(), Handle<Button>(button));
  if (covered_.size() > kCoveredKept) covered_.resize(kCoveredKept);
}

void FocusNavigator::Recall() {
  std::erase_if(covered_, [](const Handle<Button>& h) { return !h; });
  for (auto it = covered_.begin(); it != covered_.end(); ++it) {
    if (!Usable(*it->get())) continue;
    focused_ = *it;
    shown_ = true;
    covered_.erase(it);
    return;
  }
}

void FocusNavigator::SetFocus(Button* button) {
  focused_ = button;
  if (button) ScrollIntoView(*button);
}

void FocusNavigator::OnInput() {
  if (Input::GetKeyDown(Key::Escape) && BackHandler::HandleBack())
    Input::ConsumeKeyDown(Key::Escape);

  if (EventSystem::Instance().pressedPointerCount() > 0) {
    shown_ = false;
    covered_.clear();
  }
  if (KeyboardOwner::AnyOwns()) {
    Clear();
    return;
  }
  const bool back = Input::GetKey(Key::Shift);
  for (Key key : {Key::Tab, Key::Up, Key::Down, Key::Left, Key::Right}) {
    if (!Input::GetKeyDown(key)) continue;
    if (Navigate(key, back)) Input::ConsumeKeyDown(key);
  }
  Activate();
  bool anyDown = false;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    anyDown = anyDown || Input::GetKeyDown(static_cast<Key>(k));
  if (!anyDown) return;
  if (BackHandler* top = BackHandler::Topmost(); top && top->modal)
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
      Input::ConsumeKeyDown(static_cast<Key>(k));
}

void FocusNavigator::Activate() {
  if (!ringShown()) {
    if (!Input::GetKeyDown(Key::Enter)) return;
    if (Button* b = DefaultButton()) {
      Input::ConsumeKeyDown(Key::Enter);
      b->Click();
    }
    return;
  }
  for (Key key : {Key::Enter, Key::Space}) {
    if (!Input::GetKeyDown(key)) continue;
    Button* b = focused_.get();
    if (!b || !Usable(*b)) {
      Clear();
      return;
    }
    Input::ConsumeKeyDown(key);
    b->Click();
    return;
  }
}

bool FocusNavigator::Navigate(Key key, bool back) {
  const std::vector<Button*> all = Focusables();
  if (all.empty()) {
    Clear();
    return false;
  }
  const auto current = std::find(all.begin(), all.end(), focused_.get());
  const bool wasShown = shown_;
  shown_ = true;
  if (current == all.end()) {
    const auto start =
        std::find_if(all.begin(), all.end(), [](Button* b) { return UnderFocusStart(*b->node()); });
    if (key == Key::Tab && back)
      SetFocus(all.back());
    else if (start != all.end())
      SetFocus(*start);
    else if (key == Key::Tab || !AnyFocusStart())
      SetFocus(all.front());
    // Else the arrows wait for the board that cannot take the focus yet.
    return true;
  }
  // The first key after a pointer press shows where the focus is before moving it.
  if (!wasShown) return true;
  if (key == Key::Tab) {
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    const auto i = current - all.begin();
    SetFocus(all[static_cast<std::size_t>((i + (back ? n - 1 : 1)) % n)]);
    return true;
  }
  // Arrows: the nearest button ahead, a sideways offset counting double; of equals, the
  // one nearest in reading order (buttons waiting at a list's edge).
  const Vec2 dir = DirectionOf(key);
  const Vec2 from = ArrowRect(**current).center();
  const auto here = current - all.begin();
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  std::ptrdiff_t bestGap = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    Button* b = all[i];
    if (b == *current) continue;
    const Vec2 d = ArrowRect(*b).center() - from;
    const float along = Vec2::Dot(d, dir);
    if (along <= 1.0f) continue;
    const float across = std::abs(Vec2::Dot(d, {dir.y, -dir.x}));
    const float score = along + 2.0f * across;
    const std::ptrdiff_t gap = std::abs(static_cast<std::ptrdiff_t>(i) - here);
    if (score < bestScore - 0.5f || (score < bestScore + 0.5f && gap < bestGap)) {
      bestScore = std::min(score, bestScore);
      best = b;
      bestGap = gap;
    }
  }
  if (best) SetFocus(best);
  return true;
}

void FocusNavigator::ScrollIntoView(Button& button) {
  ScrollView* sv = EnclosingScroll(*button.node());
  if (!sv) return;
  Node* view = sv->viewport ? sv->viewport.get() : sv->node();
  Node* content = sv->content.get();
  constexpr float kMargin = 24.0f;
  const Rect v = view->rect();
  const Rect box = button.node()->BoundsIn(*view);
  const Vec2 lo = box.min();
  const Vec2 hi = box.max();
  Vec2 shift{};
  if (sv->vertical) {
    if (hi.y > v.max().y - kMargin)
      shift.y = v.max().y - kMargin - hi.y;
    else if (lo.y < v.y + kMargin)
      shift.y = v.y + kMargin - lo.y;
  }
  if (sv->horizontal) {
    if (hi.x > v.max().x - kMargin)
      shift.x = v.max().x - kMargin - hi.x;
    else if (lo.x < v.x + kMargin)
      shift.x = v.x + kMargin - lo.x;
  }
  if (shift == Vec2{}) return;
  sv->StopMovement();
  content->SetAnchoredPosition(content->anchoredPosition() + shift);
}

void FocusNavigator::PlaceRing() {
  Button* b = focused_.get();
  // A button that went away, or that an overlay now covers, loses the focus; the keyboard
  // finds it again when it comes back (the tutorial closed over the entry that opened it).
  if (b && !Usable(*b)) {
    if (shown_) Remember(b);
    Clear();
  }
  if (!focused_ && !KeyboardOwner::AnyOwns()) Recall();
  b = focused_.get();
  const bool show = shown_ && b;
  Node* ring = ring_.get();
  if (!show) {
    if (ring) ring->SetActive(false);
    return;
  }
  Node* canvasNode = RootCanvasNode(b->node());
  if (!canvasNode) return;
  if (!ring) {
    ring = canvasNode->CreateRectChild("FocusRing");
    ring->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    ring->AddComponent<FocusRing>();
    ring_ = ring;
  }
  if (ring->parent() != canvasNode) ring->SetParent(canvasNode, false);
  // Drawn over everything on its canvas, the button's own overlays included.
  if (ring->siblingIndex() != static_cast<int>(canvasNode->childCount()) - 1)
    ring->SetAsLastSibling();
  ring->SetActive(true);

  const Rect box = b->node()->BoundsIn(*canvasNode);
  const Vec2 lo = box.min();
  const Vec2 hi = box.max();
  // The ring is drawn at the scale of the screen the button is on (a screen fitted into
  // a wide window is scaled down as a whole), so its stroke matches the button's look.
  Node* scaled = b->node()->parent() ? b->node()->parent() : b->node();
  const float unit =
      std::max(1e-3f, (canvasNode->InverseTransformPoint(scaled->TransformPoint({1.0f, 0.0f})) -
                       canvasNode->InverseTransformPoint(scaled->TransformPoint({0.0f, 0.0f})))
                          .Length());
  const Vec2 gap{ringGap, ringGap};
  const Vec2 size = (hi - lo) / unit + gap * 2.0f;
  ring->SetLocalScale(unit);
  ring->SetSizeDelta(size);
  ring->SetAnchoredPosition((lo + hi) * 0.5f - canvasNode->rect().center());
  auto* graphic = ring->GetComponent<FocusRing>();
  graphic->SetColor(ringColor);
  graphic->cornerRadius = std::min(36.0f, std::min(size.x, size.y) * 0.5f);
}

}  // namespace zv
