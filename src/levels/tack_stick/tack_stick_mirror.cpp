/*
 * Looks the world node up once by name, then copies its pose to the picture's node on each Follow.
 */
#include "levels/tack_stick/tack_stick_mirror.h"

#include "engine/core/log.h"

void TackStickMirror::Bind(zv::Node* worldRoot) {
  source = worldRoot ? worldRoot->FindDeep(sourceName) : nullptr;
  if (!source.get()) zv::Log::Errorf("接住木棍的场景中没有{}", sourceName);
  Follow();
}

void TackStickMirror::Follow() {
  zv::Node* from = source.get();
  zv::Node* to = node();
  if (!from || !to) return;
  to->SetAnchoredPosition(from->position() * kUnitsPerWorld);
  to->SetLocalRotation(from->rotation());
  to->SetLocalScale(from->lossyScale());
  // Covers a source hidden through one of its parents too.
  to->SetActive(from->activeInHierarchy());
}
