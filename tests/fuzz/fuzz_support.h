#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "save/i_save.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Splits the input at the first byte 0x00: two documents from one input.
inline std::pair<std::string, std::string> TwoParts(std::string_view input) {
  const std::size_t cut = input.find('\0');
  if (cut == std::string_view::npos) return {std::string(input), std::string()};
  return {std::string(input.substr(0, cut)), std::string(input.substr(cut + 1))};
}

// A save back-end in memory, so a harness runs the real store without a disk.
class MemorySave : public ISave {
 public:
  explicit MemorySave(std::map<std::string, std::string>* storage) : storage_(storage) {}
  void Save(std::string_view file, std::string value) override {
    (*storage_)[std::string(file)] = std::move(value);
  }
  std::string Load(std::string_view file) override {
    auto it = storage_->find(std::string(file));
    return it == storage_->end() ? std::string() : it->second;
  }
  void Delete(std::string_view file) override { storage_->erase(std::string(file)); }
  std::vector<std::string> ListCopies() override {
    std::vector<std::string> names;
    for (const auto& [name, text] : *storage_) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, std::string>* storage_;
};

// Harnesses run millions of inputs: the log would only slow them down.
inline int Quiet() {
  zv::Log::SetQuiet(true);
  return 0;
}

}  // namespace fuzz
