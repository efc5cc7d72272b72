#pragma once

#include <string>

namespace zv::platform {

// A stable identifier of this installation: 32 lower-case hex digits made at random the
// first time and kept in the persistent data folder ("device_id"), so it survives
// restarts and says nothing about the machine or the person.
class DeviceId {
 public:
  static std::string Get();
};

}  // namespace zv::platform
