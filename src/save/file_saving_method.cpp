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
// Returns why it failed, or "" when the text is on the disk.
std::string ReplaceFile(const std::string& folder, const std::string& path,
                        const std::string& text) {
  std::lock_guard guard(ReplaceLock());
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return std::strerror(err);
  }
  SyncFolder(folder);
  return {};
}

}  // namespace

FileSavingMethod::FileSavingMethod()
    : FileSavingMethod(zv::platform::DataPaths::PersistentDataPath() + "/File/") {}

FileSavingMethod::FileSavingMethod(std::string folder) : filePath_(std::move(folder)) {
  if (filePath_.empty() || filePath_.back() != '/') filePath_ += '/';
  RemoveLeftoverTemps();
}

void FileSavingMethod::RemoveLeftoverTemps() const {
  // A temp exists only while ReplaceFile holds the lock: one found under it was left by a
  // process killed mid-write, and its copy still holds the old text.
  std::lock_guard guard(ReplaceLock());
  std::error_code ec;
  for (auto it = fs::directory_iterator(filePath_, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code ignored;
    if (it->path().extension() == ".tmp" && it->is_regular_file(ignored) &&
        !it->is_symlink(ignored))
      fs::remove(it->path(), ignored);
  }
}

FileSavingMethod::~FileSavingMethod() {
  Flush();
  std::thread writer;
  std::thread finished;
  {
    // Copies still waiting for a retry were reported when they failed; they go no further.
    std::lock_guard guard(lock_);
    stopping_ = true;
    wake_.notify_all();
    writer = std::move(saveThread_);
    finished = std::move(finished_);
  }
  if (writer.joinable()) writer.join();
  if (finished.joinable()) finished.join();
}

void FileSavingMethod::Save(std::string_view file, std::string value) {
  std::lock_guard guard(lock_);
  queue_.push_back({std::string(file), std::move(value)});
  if (writerRunning_) {
    wake_.notify_all();
    return;
  }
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
      std::string error = ReplaceFile(filePath_, filePath_ + item.file, item.value);
      if (error.empty()) {
        backOff_.Succeeded();
        unsaved_.erase(item.file);
        continue;
      }
      unsaved_.insert(item.file);
      if (backOff_.Failed(error, zv::platform::WriteBackOff::Clock::now()))
        zv::Log::Errorf("{}写入失败: {}", filePath_ + item.file, error);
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
  std::unique_lock guard(lock_);
  for (;;) {
    if (queue_.empty()) {
      if (retry_.empty() || stopping_) {
        writerRunning_ = false;
        idle_.notify_all();
        return;
      }
      // Copies that could not be written wait for the back-off, unless new writes come.
      idle_.notify_all();
      const auto due = backOff_.next();
      wake_.wait_until(guard, due, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) continue;
      if (queue_.empty()) {
        for (auto& [file, value] : retry_) queue_.push_back({file, std::move(value)});
        retry_.clear();
        guard.unlock();
        EnsureFolder();
        guard.lock();
      }
      continue;
    }
    SaveValuePara item = std::move(queue_.front());
    queue_.pop_front();
    // A newer text of the copy replaces the one waiting for a retry.
    retry_.erase(item.file);
    writing_ = true;
    guard.unlock();
    std::string error = ReplaceFile(filePath_, filePath_ + item.file, item.value);
    guard.lock();
    writing_ = false;
    if (error.empty()) {
      backOff_.Succeeded();
      unsaved_.erase(item.file);
      continue;
    }
    unsaved_.insert(item.file);
    if (backOff_.Failed(error, zv::platform::WriteBackOff::Clock::now()))
      zv::Log::Errorf("{}写入失败: {}", filePath_ + item.file, error);
    // Unless a newer text of the copy is already queued, this one is tried again.
    bool newerQueued = false;
    for (const SaveValuePara& queued : queue_)
      newerQueued = newerQueued || queued.file == item.file;
    if (!newerQueued) retry_[item.file] = std::move(item.value);
  }
}

void FileSavingMethod::Flush() {
  // Copies waiting for a retry do not hold it up: their failure has been reported, and a
  // folder that stays unwritable must not keep the game from closing.
  std::unique_lock guard(lock_);
  idle_.wait(guard, [this] { return queue_.empty() && !writing_; });
}

std::string FileSavingMethod::UnwritableLocation() const {
  std::lock_guard guard(lock_);
  return !unsaved_.empty() || folderUnwritable_ ? filePath_ : std::string();
}

int FileSavingMethod::failedWrites() const {
  std::lock_guard guard(lock_);
  return backOff_.failures();
}

int FileSavingMethod::writersStarted() const {
  std::lock_guard guard(lock_);
  return writersStarted_;
}

void FileSavingMethod::EnsureFolder() const {
  std::error_code ec;
  fs::create_directories(filePath_, ec);
  // A folder that cannot be made, or not written (a read-only disk), is told to the player
  // before the first write is lost, and logged once.
  std::string cause;
  if (ec)
    cause = ec.message();
  else if (::access(filePath_.c_str(), W_OK) != 0)
    cause = std::strerror(errno);
  folderUnwritable_ = !cause.empty();
  if (!cause.empty() && !folderReported_.exchange(true))
    zv::Log::Errorf("无法创建存档文件夹{}: {}", filePath_, cause);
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
