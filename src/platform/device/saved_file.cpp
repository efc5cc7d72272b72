/*
 * Desktop counterpart: the path comes back unchanged and unchecked.
 */
#include "platform/device/saved_file.h"

namespace zv::platform {

std::string SavedFile::Offer(const std::string& path) {
  return path;
}

}  // namespace zv::platform
