/*
 * Desktop counterpart: reports no file support and silently ignores a share.
 */
#include "platform/device/share_sheet.h"

namespace zv::platform {

bool ShareSheet::TakesFiles() {
  return false;
}

void ShareSheet::Share(std::string_view, std::string_view, const std::string&) {}

}  // namespace zv::platform
