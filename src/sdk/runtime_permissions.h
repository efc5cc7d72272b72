#pragma once

#include <string>
#include <string_view>

// The operating system's runtime permissions. A desktop has none to ask for: every
// permission counts as granted, and a request is only logged.
class RuntimePermissions {
 public:
  static bool HasUserAuthorizedPermission(std::string_view permission);
  static void RequestUserPermission(std::string_view permission);
};
