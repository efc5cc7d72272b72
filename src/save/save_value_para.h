#pragma once

#include <string>

// One queued write of the file back-end: the copy name and its whole text.
struct SaveValuePara {
  std::string file;
  std::string value;
};
