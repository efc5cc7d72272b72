#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/channel_config.h"

// Build-time settings; nothing reads them while the game runs.
struct BuildConfig {
  std::vector<ChannelType> channels;
  std::vector<bool> channelsState;
  std::array<int, 2> DateTime{};
  int BuildIndex = 0;
  std::vector<std::string> Defines;
  std::vector<bool> DefineEnable;
  std::vector<std::string> device;
  std::vector<std::string> path;

  // Each entry of device mapped to the entry of path at the same index; built on the
  // first read and kept.
  const std::map<std::string, std::string>& BuildPath();

 private:
  std::optional<std::map<std::string, std::string>> buildPath_;
};
