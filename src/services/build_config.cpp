/*
 * Pairs device and path by index, logging uneven lists and dropping the surplus; emplace keeps the
 * first path of a repeated device.
 */
#include "services/build_config.h"

#include <algorithm>

#include "engine/core/log.h"

const std::map<std::string, std::string>& BuildConfig::BuildPath() {
  if (buildPath_) return *buildPath_;
  buildPath_.emplace();
  if (device.size() != path.size()) zv::Log::Error("BuildConfig: device和path数量不一致");
  const std::size_t n = std::min(device.size(), path.size());
  for (std::size_t i = 0; i < n; ++i) buildPath_->emplace(device[i], path[i]);
  return *buildPath_;
}
