#include "save/file_saving_method.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "platform/storage/checked_file_reader.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/file_system.h"

namespace fs = std::filesystem;

namespace {

// Temp names are per copy, so two back-ends of one process (the one before a game
// restart still finishing its queue) must not interleave on the same copy.
std::mutex& ReplaceLock() {
  static std::mutex lock;
  return lock;
}

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Replaces path with text so that a crash leaves either the old or the new content.
bool ReplaceFile(const std::string& folder, const std::string& path, const std::string& text) {
  std::lock_guard guard(ReplaceLock());
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    zv::Log::Errorf("{}写入失败: {}", path, std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    zv::Log::Errorf("{}写入失败: {}", path, std::strerror(err));
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace

FileSavingMethod::FileSavingMethod()
    : FileSavingMethod(zv::platform::DataPaths::PersistentDataPath() + "/File/") {}

FileSavingMethod::FileSavingMethod(std::string folder) : filePath_(std::move(folder)) {
  if (filePath_.empty() || filePath_.back() != '/') filePath_ += '/';
}

FileSavingMethod::~FileSavingMethod() {
  Flush();
  std::lock_guard guard(lock_);
  if (saveThread_.joinable()) saveThread_.join();
  if (finished_.joinable()) finished_.join();
}

void FileSavingMethod::Save(std::string_view file, std::string value) {
  std::lock_guard guard(lock_);
  queue_.push_back({std::string(file), std::move(value)});
  if (writerRunning_) return;
  // The previous writer has cleared its mark and is only returning: the new writer reaps
  // it. One is still waiting only when the last start failed; that one is long gone.
  if (saveThread_.joinable()) {
    if (finished_.joinable()) finished_.join();
    finished_ = std::move(saveThread_);
  }
  try {
    saveThread_ = std::thread(&FileSavingMethod::SaveValue, this);
    writerRunning_ = true;
    ++writersStarted_;
  } catch (const std::system_error& e) {
    zv::Log::Errorf("存档写入线程启动失败: {}", e.what());
    // Without a thread the writes still have to happen: do them here, in order.
    EnsureFolder();
    while (!queue_.empty()) {
      SaveValuePara item = std::move(queue_.front());
      queue_.pop_front();
      ReplaceFile(filePath_, filePath_ + item.file, item.value);
    }
  }
}

void FileSavingMethod::SaveValue() {
  std::thread predecessor;
  {
    std::lock_guard guard(lock_);
    predecessor = std::move(finished_);
  }
  if (predecessor.joinable()) predecessor.join();
  EnsureFolder();
  for (;;) {
    SaveValuePara item;
    {
      std::lock_guard guard(lock_);
      if (queue_.empty()) {
        writerRunning_ = false;
        idle_.notify_all();
        return;
      }
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    ReplaceFile(filePath_, filePath_ + item.file, item.value);
  }
}

void FileSavingMethod::Flush() {
  std::unique_lock guard(lock_);
  idle_.wait(guard, [this] { return !writerRunning_ && queue_.empty(); });
}

int FileSavingMethod::writersStarted() const {
  std::lock_guard guard(lock_);
  return writersStarted_;
}

void FileSavingMethod::EnsureFolder() const {
  std::error_code ec;
  fs::create_directories(filePath_, ec);
  if (ec) zv::Log::Errorf("无法创建存档文件夹{}: {}", filePath_, ec.message());
}

std::string FileSavingMethod::Load(std::string_view file) {
  bool unreadable = false;
  return LoadCopy(file, unreadable);
}

std::string FileSavingMethod::LoadCopy(std::string_view file, bool& unreadable) {
  unreadable = false;
  EnsureFolder();
  std::string path = filePath_ + std::string(file);
  zv::platform::CheckedFileRead read =
      zv::platform::ReadCheckedFile(path, zv::platform::FileKind::Save);
  if (read.ok()) return std::move(read.text);
  if (read.status == zv::platform::CheckedFileRead::Status::Missing) {
    // A name the store has looked for exists afterwards, as an empty file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) ::close(fd);
    return {};
  }
  unreadable = true;
  zv::Log::Errorf("{}读取失败: {}", path, read.error);
  return {};
}

std::vector<std::string> FileSavingMethod::ListCopies() {
  std::error_code ec;
  if (!fs::is_directory(filePath_, ec)) return {};
  return zv::platform::FileSystem::ListFiles(filePath_);
}

void FileSavingMethod::Delete(std::string_view file) {
  EnsureFolder();
  std::string path = filePath_ + std::string(file);
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    zv::Log::Info(path + "文件不存在");
    return;
  }
  ::chmod(path.c_str(), 0644);
  if (!fs::remove(path, ec) && ec) zv::Log::Errorf("{}删除失败: {}", path, ec.message());
}
