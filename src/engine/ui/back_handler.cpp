/*
 * Finds the handler drawn on top by walking the active root canvases in draw order, each later
 * find replacing the earlier one, and then runs its action or clicks its button. The search starts
 * afresh on each press, so no separate list has to follow scene changes.
 */
#include "engine/ui/back_handler.h"

#include "engine/ui/canvas.h"

namespace zv {

namespace {

void CollectInDrawOrder(Node* node, BackHandler*& last) {
  if (!node->activeInHierarchy()) return;
  for (BackHandler* h : node->GetComponents<BackHandler>())
    if (h->alive() && h->isActiveAndEnabled()) last = h;
  for (const auto& child : node->children()) CollectInDrawOrder(child.get(), last);
}

}  // namespace

BackHandler* BackHandler::AddTo(Node* node, std::function<void()> action) {
  auto* h = node->AddComponent<BackHandler>();
  h->action = std::move(action);
  return h;
}

BackHandler* BackHandler::AddTo(Node* node, Button* button) {
  auto* h = node->AddComponent<BackHandler>();
  h->button = button;
  return h;
}

void BackHandler::Invoke() {
  if (action) {
    action();
    return;
  }
  if (Button* b = button.get(); b && b->node()->activeInHierarchy()) b->Click();
}

BackHandler* BackHandler::Topmost() {
  BackHandler* last = nullptr;
  for (Canvas* canvas : Canvas::RootCanvases())
    if (canvas->isActiveAndEnabled()) CollectInDrawOrder(canvas->node(), last);
  return last;
}

bool BackHandler::HandleBack() {
  BackHandler* top = Topmost();
  if (!top) return false;
  top->Invoke();
  // Reported as handled even when Invoke did nothing, so the caller still consumes the key.
  return true;
}

}  // namespace zv
