#pragma once

#include <map>
#include <string>
#include <vector>

#include "save/i_save.h"

namespace calibrate {

// A save back-end in memory: what a simulated run records (its best score, its history)
// must not reach the disk.
class MemoryStore : public ISave {
 public:
  void Save(std::string_view file, std::string value) override {
    files_[std::string(file)] = std::move(value);
  }
  std::string Load(std::string_view file) override {
    auto it = files_.find(std::string(file));
    return it == files_.end() ? std::string() : it->second;
  }
  std::vector<std::string> ListCopies() override {
    std::vector<std::string> names;
    for (const auto& [name, text] : files_) names.push_back(name);
    return names;
  }
  void Delete(std::string_view file) override { files_.erase(std::string(file)); }
  std::string UnwritableLocation() const override { return {}; }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace calibrate
