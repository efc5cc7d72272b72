/*
 * Appends analytics events to a file, one JSON object per line, and reads online parameters from a
 * second file in the same folder. Init opens the log, and until it succeeds events are dropped.
 * The On methods build their fields as JSON and pass them to Write, which adds time and kind and
 * writes under the lock. OnErrorFromSignal bypasses that path: it takes no lock and formats into a
 * stack buffer, since a crash handler may have interrupted code that holds the lock or is
 * allocating.
 */
#include "platform/analytics/analytics_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "platform/json/json_parse.h"
#include "platform/storage/checked_file_reader.h"

namespace zv::platform {
namespace {

// Wall-clock time since the epoch: 12 s and 345678901 ns give 12345. Also called on the signal
// path, where clock_gettime is permitted.
std::int64_t NowMilliseconds() noexcept {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Accepts exactly 32 lower-case hexadecimal digits; upper case is refused.
bool IsAppKey(std::string_view key) {
  if (key.size() != 32) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Writes all of text, going on after short writes and interruptions. Safe in a signal
// handler.
bool WriteAll(int fd, const char* text, std::size_t size) noexcept {
  while (size > 0) {
    ssize_t n = ::write(fd, text, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A fixed buffer for building a line without allocating (signal path).
class LineBuffer {
 public:
  void Raw(const char* s) noexcept {
    while (*s) Put(*s++);
  }
  // A JSON string body: quotes, backslashes and control characters escaped.
  void Escaped(const char* s) noexcept {
    static const char kHex[] = "0123456789abcdef";
    for (; *s; ++s) {
      auto c = static_cast<unsigned char>(*s);
      if (c == '"' || c == '\\') {
        Put('\\');
        Put(static_cast<char>(c));
      } else if (c == '\n') {
        Raw("\\n");
      } else if (c < 0x20) {
        Raw("\\u00");
        Put(kHex[c >> 4]);
        Put(kHex[c & 0xF]);
      } else {
        Put(static_cast<char>(c));
      }
    }
  }
  // Digits come out lowest first and are then emitted backwards: -120 stores 0, 2, 1 and prints as
  // -120. The magnitude is negated as unsigned because the smallest int64 has no positive
  // counterpart.
  void Number(std::int64_t v) noexcept {
    char digits[24];
    int n = 0;
    bool negative = v < 0;
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    do {
      digits[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (negative) Put('-');
    while (n > 0) Put(digits[--n]);
  }
  // Ends the last string and the object; room for it is always kept, so a cut message
  // still gives a whole line.
  void Finish() noexcept {
    for (const char* s = "\"}\n"; *s; ++s) buffer_[size_++] = *s;
  }
  const char* data() const noexcept { return buffer_; }
  std::size_t size() const noexcept { return size_; }

 private:
  static constexpr std::size_t kTail = 3;
  // Drops characters once 8189 are stored, leaving the last 3 bytes of the 8192 for Finish, which
  // writes without a bounds check. Finish must therefore be called only once.
  void Put(char c) noexcept {
    if (size_ + kTail < sizeof(buffer_)) buffer_[size_++] = c;
  }
  char buffer_[8192];
  std::size_t size_ = 0;
};

}  // namespace

AnalyticsLog::~AnalyticsLog() {
  Close();
}

bool AnalyticsLog::Init(const std::string& folder, std::string_view appKey,
                        std::string_view channel) {
  if (!IsAppKey(appKey)) {
    zv::Log::Error("统计库初始化失败: app key 格式不对");
    return false;
  }
  std::error_code ec;
  // A failure here is not checked, because the open below then fails and reports it.
  std::filesystem::create_directories(folder, ec);
  std::string path = (std::filesystem::path(folder) / kFileName).string();
  // Non-blocking, so that a FIFO in the file's place cannot hold the start up waiting for
  // a reader; and only a regular file is written to.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    zv::Log::Errorf("统计库初始化失败: 无法打开 {}: {}", path, std::strerror(errno));
    return false;
  }
  struct stat info {};
  // Checked on the open descriptor, not the path, so the file cannot be swapped between check and
  // use.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    zv::Log::Errorf("统计库初始化失败: {} 不是普通文件", path);
    return false;
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
  {
    std::lock_guard lock(lock_);
    folder_ = folder;
    // A repeated Init switches to the new file before closing the old one. The failure returns
    // above leave an already open log in use.
    int old = fd_.exchange(fd);
    if (old >= 0) ::close(old);
  }
  nlohmann::json fields = {{"channel", std::string(channel)}};
  // Called after the lock is released, since Write takes it itself. The replace handler
  // substitutes invalid UTF-8, where dump would otherwise throw; the event methods below rely on
  // the same setting.
  Write("init", fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return true;
}

void AnalyticsLog::Close() {
  // Taking the lock keeps the descriptor from being closed, and its number reused, in the middle
  // of a Write.
  std::lock_guard lock(lock_);
  int old = fd_.exchange(-1);
  if (old >= 0) ::close(old);
}

void AnalyticsLog::EnableOnlineConfig() {
  onlineConfig_ = true;
}
void AnalyticsLog::EnableCrashReport() {
  crashReport_ = true;
}

// Leaves the log file open: events are still recorded until Close.
void AnalyticsLog::DisableAll() {
  onlineConfig_ = false;
  crashReport_ = false;
  echo_ = false;
}

void AnalyticsLog::SetEcho(bool enabled, int level) {
  echoLevel_ = level;
  echo_ = enabled;
}

// Reads the file anew on each call, so edits show up without a restart. A disabled feature, a
// missing or broken file, and an absent or null key all give def.
std::string AnalyticsLog::GetOnlineConfig(std::string_view param, std::string_view def) const {
  if (!onlineConfig_) return std::string(def);
  std::string folder;
  {
    std::lock_guard lock(lock_);
    // Copied so that the file is read and parsed without holding up writers.
    folder = folder_;
  }
  const std::string path = (std::filesystem::path(folder) / kConfigFileName).string();
  zv::platform::CheckedFileRead read =
      zv::platform::ReadCheckedFile(path, zv::platform::FileKind::Settings);
  if (read.status == zv::platform::CheckedFileRead::Status::Missing) return std::string(def);
  if (!read.ok()) {
    zv::Log::Errorf("在线参数文件 {} 无法读取: {}", kConfigFileName, read.error);
    return std::string(def);
  }
  auto doc = zv::platform::ParseJson<nlohmann::json>(read.text);
  if (doc.is_discarded() || !doc.is_object()) {
    zv::Log::Errorf("在线参数文件 {} 已损坏", kConfigFileName);
    return std::string(def);
  }
  auto it = doc.find(param);
  if (it == doc.end() || it->is_null()) return std::string(def);
  if (it->is_string()) return it->get<std::string>();
  // Other types come back as their JSON text: the number 5 as "5", true as "true".
  return it->dump();
}

void AnalyticsLog::OnStart() {
  Write("start", "{}");
}
void AnalyticsLog::OnEnd() {
  Write("end", "{}");
}
void AnalyticsLog::OnExit() {
  Write("exit", "{}");
}

void AnalyticsLog::OnEvent(std::string_view name, std::string_view stage) {
  nlohmann::json f = {{"name", std::string(name)}, {"stage", std::string(stage)}};
  Write("event", f.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsLog::OnUse(std::string_view item, int count, std::string_view stage) {
  nlohmann::json f = {{"item", std::string(item)}, {"count", count}, {"stage", std::string(stage)}};
  Write("use", f.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsLog::OnSubEnd(std::string_view stage) {
  nlohmann::json f = {{"stage", std::string(stage)}};
  Write("subEnd", f.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsLog::OnError(std::string_view type, std::string_view message) {
  nlohmann::json f = {{"type", std::string(type)}, {"message", std::string(message)}};
  Write("error", f.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsLog::OnErrorFromSignal(const char* type, const char* message) const noexcept {
  int fd = fd_.load();
  if (fd < 0) return;
  LineBuffer line;
  line.Raw("{\"time\":");
  line.Number(NowMilliseconds());
  line.Raw(",\"kind\":\"error\",\"type\":\"");
  line.Escaped(type);
  line.Raw("\",\"message\":\"");
  line.Escaped(message);
  line.Finish();
  WriteAll(fd, line.data(), line.size());
}

std::string AnalyticsLog::filePath() const {
  std::lock_guard lock(lock_);
  return (std::filesystem::path(folder_) / kFileName).string();
}

// Joins two objects by dropping the opening brace of fieldsJson: {"stage":"a"} becomes
// {"time":1,"kind":"subEnd","stage":"a"}. A length of 2 means an empty {}, which needs only the
// closing brace.
void AnalyticsLog::Write(std::string_view kind, const std::string& fieldsJson) {
  // fieldsJson is an object; its members follow time and kind on the same line.
  std::ostringstream line;
  line << "{\"time\":" << NowMilliseconds() << ",\"kind\":\"" << kind << '"';
  if (fieldsJson.size() > 2)
    line << ',' << std::string_view(fieldsJson).substr(1);
  else
    line << '}';
  line << '\n';
  std::string text = line.str();
  int error = 0;
  {
    std::lock_guard lock(lock_);
    int fd = fd_.load();
    if (fd < 0) return;
    // errno is saved at once, before later calls can overwrite it.
    if (!WriteAll(fd, text.data(), text.size())) error = errno;
  }
  // Logged outside the lock: the log's listeners may report back into this file.
  if (error != 0) zv::Log::Errorf("统计库写入失败: {}", std::strerror(error));
  // From echo level 2 upwards only errors are echoed. The final newline is cut off for the log.
  if (echo_ && (echoLevel_ < 2 || kind == "error"))
    zv::Log::Info("[analytics] " + text.substr(0, text.size() - 1));
}

}  // namespace zv::platform
