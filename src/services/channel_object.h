#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

// Shows its object only on the listed distribution channels.
class ChannelObject : public zv::Component {
 public:
  std::vector<std::string> channelName;

 protected:
  void Start() override;
};
