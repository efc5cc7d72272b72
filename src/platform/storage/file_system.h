#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/checked_file_reader.h"

namespace zv::platform {

// Whole-file helpers on the local file system. Every failure is logged with the path and
// answered with a neutral value (nullopt, false, empty list); nothing throws.
class FileSystem {
 public:
  // The whole content, or nullopt when the file is missing, not a regular file, larger
  // than the kind's limit or unreadable (all but the first are logged: a missing file is
  // an ordinary answer).
  static std::optional<std::string> ReadText(const std::string& path,
                                             FileKind kind = FileKind::Content);
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path,
                                                            FileKind kind = FileKind::Content);

  // Replaces the file atomically: the data goes to a temporary file in the same folder,
  // is flushed to the disk, and is then renamed over the target, so a crash leaves
  // either the old or the new content, never a mix. Creates missing parent folders.
  static bool WriteAtomic(const std::string& path, std::string_view data);
  static bool WriteAtomic(const std::string& path, const std::vector<std::uint8_t>& data);
  // The same without logging: a failure's cause goes to error, for callers that report
  // each cause once.
  static bool WriteAtomic(const std::string& path, std::string_view data, std::string& error);

  static bool Exists(const std::string& path);
  static bool IsFile(const std::string& path);
  static bool IsDirectory(const std::string& path);
  // Creates the folder and its missing parents; true when it exists afterwards.
  static bool MakeDirectories(const std::string& path);
  // Removes a file (not a folder). A missing file counts as success.
  static bool Delete(const std::string& path);
  // Renames or moves a file, replacing the target.
  static bool Move(const std::string& from, const std::string& to);
  // Names (not paths) of the regular files directly in the folder, sorted.
  static std::vector<std::string> ListFiles(const std::string& directory);

  // Turns any text (say a name from a downloaded document) into one safe file name:
  // separators, control and reserved characters become '_', and the names "." and ".."
  // are changed, so the result always names a file directly inside its folder.
  static std::string SafeFileName(std::string_view name);
};

}  // namespace zv::platform
