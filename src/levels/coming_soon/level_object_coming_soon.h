#pragma once

#include <memory>

#include "core/level_object.h"

// Stands in for a test that is not built yet: it says so plainly and leads back to the
// level selection. Nothing is played, so no run is recorded.
class LevelObject_ComingSoon : public LevelObject {
 public:
  zv::Handle<zv::Text> titleText;

  void Init(std::shared_ptr<LevelItem> li) override;
  void OnClickBack();

  static std::shared_ptr<zv::Node> BuildTemplate();
};
