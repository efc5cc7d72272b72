#pragma once

#include <any>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace OnlineConfigMng {

// Loosely typed arguments of a panel's Show (may be empty).
using PanelArgs = std::vector<std::any>;

// Base of every panel of the module.
class OnlineConfigPanelBase : public zv::Component {
 public:
  // The name the panel is registered under when a game hands it over.
  virtual std::string_view PanelClassName() const = 0;
  // Derived panels call the base first: it activates the panel's object.
  virtual void Show(const PanelArgs& args);
  // Deactivates the panel's object.
  virtual void Close();
};

using VoidPanelBaseFunc = std::function<void(OnlineConfigPanelBase*)>;

}  // namespace OnlineConfigMng
