#pragma once

#include "engine/scene/node.h"
#include "engine/scene/object.h"

// One cell of a panel: its node (which carries the button), its marker (the node's first
// child) and its place among the panel's cells.
struct FindDifferentObject {
  zv::Handle<zv::Node> go;
  zv::Handle<zv::Node> point;
  int index = 0;

  bool marked() const { return point && point->activeSelf(); }
  void SetMarked(bool on) {
    if (zv::Node* marker = point.get()) marker->SetActive(on);
  }
};
