#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/storage/write_back_off.h"
#include "save/i_save.h"
#include "save/save_value_para.h"

// Keeps each save copy as a text file in the persistent data folder + "/File/". Save
// only queues the text; a writer thread, started when none runs and ending when the
// queue is empty, writes the queue in order. Every copy is replaced atomically (temp
// file, flush, fsync, rename), so a kill at any moment leaves either the old or the new
// text, never a torn one.
class FileSavingMethod : public ISave {
 public:
  FileSavingMethod();
  // A back-end over another folder (tools, tests).
  explicit FileSavingMethod(std::string folder);
  // Waits for the queued writes, so nothing asked for is dropped.
  ~FileSavingMethod() override;
  FileSavingMethod(const FileSavingMethod&) = delete;
  FileSavingMethod& operator=(const FileSavingMethod&) = delete;

  void Save(std::string_view file, std::string value) override;
  std::string Load(std::string_view file) override;
  std::string LoadCopy(std::string_view file, bool& unreadable) override;
  void Delete(std::string_view file) override;
  std::vector<std::string> ListCopies() override;
  void Flush() override;
  std::string UnwritableLocation() const override;

  const std::string& filePath() const { return filePath_; }
  // How many writer threads this back-end has started.
  int writersStarted() const;
  // Writes that have failed, retries included.
  int failedWrites() const;

 private:
  // The writer thread's body.
  void SaveValue();
  void EnsureFolder() const;
  // Removes the temps of writes that a kill cut short.
  void RemoveLeftoverTemps() const;

  std::thread saveThread_;
  // A writer that has ended but not been joined yet: the next writer joins it, so the
  // frame that starts a writer never waits for the last one to finish exiting.
  std::thread finished_;
  bool writerRunning_ = false;
  std::deque<SaveValuePara> queue_;
  std::string filePath_;
  mutable std::mutex lock_;
  std::condition_variable idle_;
  // Wakes a writer waiting to retry: new writes have come, or the back-end is closing.
  std::condition_variable wake_;
  bool writing_ = false;
  bool stopping_ = false;
  // The newest text of every copy whose write failed, by copy name, for the next retry.
  std::map<std::string, std::string> retry_;
  // Copies whose last write failed: the folder counts as unwritable while any is left,
  // whatever other copies manage to write meanwhile.
  std::set<std::string> unsaved_;
  zv::platform::WriteBackOff backOff_;
  int writersStarted_ = 0;
  mutable std::atomic<bool> folderUnwritable_{false};
  mutable std::atomic<bool> folderReported_{false};
};
