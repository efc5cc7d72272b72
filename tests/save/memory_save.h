#pragma once

#include <map>
#include <string>
#include <vector>

#include "save/i_save.h"

// A back-end in memory that remembers every call, for checking what the store writes.
class MemorySave : public ISave {
 public:
  explicit MemorySave(std::map<std::string, std::string>* storage) : storage_(storage) {}
  void Save(std::string_view file, std::string value) override {
    saved.push_back(std::string(file));
    (*storage_)[std::string(file)] = std::move(value);
  }
  std::string Load(std::string_view file) override {
    auto it = storage_->find(std::string(file));
    return it == storage_->end() ? std::string() : it->second;
  }
  std::vector<std::string> ListCopies() override {
    std::vector<std::string> names;
    for (const auto& [name, text] : *storage_) names.push_back(name);
    return names;
  }
  void Delete(std::string_view file) override {
    deleted.push_back(std::string(file));
    storage_->erase(std::string(file));
  }

  std::string UnwritableLocation() const override { return unwritable; }

  std::vector<std::string> saved;
  std::vector<std::string> deleted;
  // Set by a test to make the back-end report that its writes fail.
  std::string unwritable;

 private:
  std::map<std::string, std::string>* storage_;
};
