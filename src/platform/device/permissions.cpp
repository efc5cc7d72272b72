/*
 * Both methods ignore the permission name, so an unknown or empty one is granted too.
 */
#include "platform/device/permissions.h"

namespace zv::platform {

bool Permissions::HasUserAuthorizedPermission(std::string_view) {
  return true;
}

void Permissions::RequestUserPermission(std::string_view) {}

}  // namespace zv::platform
