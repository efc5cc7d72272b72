#pragma once

#include <string>

namespace zv {

// An authored text file from the content folder (JSON tables, score tables, curves).
struct TextAsset {
  std::string name;  // file name without extension
  std::string text;
};

}  // namespace zv
