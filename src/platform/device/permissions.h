#pragma once

#include <string_view>

namespace zv::platform {

// Runtime permissions ("android.permission.…"). A desktop app has what its user has, so
// every permission counts as granted and a request returns at once.
class Permissions {
 public:
  static bool HasUserAuthorizedPermission(std::string_view permission);
  static void RequestUserPermission(std::string_view permission);
};

}  // namespace zv::platform
