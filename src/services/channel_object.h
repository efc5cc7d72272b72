#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

// Shows its object only on the listed distribution channels.
class ChannelObject : public zv::Component {
 public:
  // The build's channel id, as the game's owner tells it; with none set the object stays
  // hidden.
  static inline std::function<std::string()> channelSource;

  std::vector<std::string> channelName;

 protected:
  void Start() override;
};
