#pragma once

#include <string>
#include <string_view>

// Storage of the save store's copies, one string per copy name.
class ISave {
 public:
  virtual ~ISave() = default;
  // Stores value under the copy name, replacing what was there.
  virtual void Save(std::string_view file, std::string value) = 0;
  // The stored string, or empty when there is none.
  virtual std::string Load(std::string_view file) = 0;
  virtual void Delete(std::string_view file) = 0;
  // Blocks until every write asked for so far is on storage.
  virtual void Flush() {}
};
