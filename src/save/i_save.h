#pragma once

#include <string>
#include <string_view>
#include <vector>

// Storage of the save store's copies, one string per copy name.
class ISave {
 public:
  virtual ~ISave() = default;
  // Stores value under the copy name, replacing what was there.
  virtual void Save(std::string_view file, std::string value) = 0;
  // The stored string, or empty when there is none.
  virtual std::string Load(std::string_view file) = 0;
  // As Load, and sets unreadable when something is stored under the name that cannot be
  // read (not a file, too large, a read error): the store counts that copy as damaged.
  virtual std::string LoadCopy(std::string_view file, bool& unreadable) {
    unreadable = false;
    return Load(file);
  }
  virtual void Delete(std::string_view file) = 0;
  // Every copy name kept on storage, so the store can find its files when no index copy
  // can be read. A back-end that cannot list answers none.
  virtual std::vector<std::string> ListCopies() { return {}; }
  // Where writes fail now (shown to the player), or empty while they succeed.
  virtual std::string UnwritableLocation() const { return {}; }
  // Blocks until every write asked for so far is on storage.
  virtual void Flush() {}
};
