/*
 * Answers each permission check with true whatever the name, and turns requests into log lines.
 */
#include "sdk/runtime_permissions.h"

#include "engine/core/log.h"

bool RuntimePermissions::HasUserAuthorizedPermission(std::string_view) {
  return true;
}

void RuntimePermissions::RequestUserPermission(std::string_view permission) {
  zv::Log::Infof("请求权限 {}", permission);
}
