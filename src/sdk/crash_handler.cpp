#include "sdk/crash_handler.h"

#include <execinfo.h>
#include <fmt/format.h>
#include <signal.h>
#include <string.h>

#include <atomic>
#include <cstdlib>
#include <optional>

#include "sdk/app_logger.h"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;

std::mutex gHookLock;
std::optional<zv::Log::MessageEvent::Id> gLogSubscription;
bool gFatalHooked = false;
std::terminate_handler gPreviousTerminate = nullptr;
struct sigaction gPreviousActions[sizeof(kFatalSignals) / sizeof(kFatalSignals[0])];

// Set by whichever fatal path reports first, so that the abort after a terminate does
// not report the same end a second time as a signal.
std::atomic<bool> gFatalReported{false};

// The signal path builds its report here: no allocation there.
char gSignalText[16384];
std::size_t gSignalTextSize = 0;
alignas(16) char gAltStack[64 * 1024];

void SignalAppend(const char* s) noexcept {
  while (*s && gSignalTextSize + 1 < sizeof(gSignalText)) gSignalText[gSignalTextSize++] = *s++;
  gSignalText[gSignalTextSize] = '\0';
}

void SignalAppendHex(std::uintptr_t v) noexcept {
  char digits[2 + sizeof(v) * 2 + 1];
  int n = 0;
  do {
    digits[n++] = "0123456789abcdef"[v & 0xF];
    v >>= 4;
  } while (v != 0);
  char out[sizeof(digits) + 2] = {'0', 'x'};
  int w = 2;
  while (n > 0) out[w++] = digits[--n];
  out[w] = '\0';
  SignalAppend(out);
}

void SignalAppendNumber(int v) noexcept {
  char digits[12];
  int n = 0;
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  char out[14];
  int w = 0;
  if (v < 0) out[w++] = '-';
  while (n > 0) out[w++] = digits[--n];
  out[w] = '\0';
  SignalAppend(out);
}

const char* SignalName(int sig) noexcept {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
  }
  return "signal";
}

void OnFatalSignal(int sig, siginfo_t*, void*) {
  if (!gFatalReported.exchange(true)) {
    // Same text as ReportText: reason, stack, then the "Binary Image:" line.
    gSignalTextSize = 0;
    SignalAppend("Fatal signal ");
    SignalAppendNumber(sig);
    SignalAppend(" (");
    SignalAppend(SignalName(sig));
    SignalAppend(")\n");
    void* frames[kMaxFrames];
    int n = backtrace(frames, kMaxFrames);
    for (int i = 0; i < n; ++i) {
      SignalAppendHex(reinterpret_cast<std::uintptr_t>(frames[i]));
      SignalAppend("\n");
    }
    SignalAppend("\nBinary Image:\n");
    AppLogger::onErrorFromSignal("UnHandled", gSignalText);
  }
  // Hand the signal on as it would have gone without us, so the process ends as usual.
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == sig) sigaction(sig, &gPreviousActions[i], nullptr);
  raise(sig);
}

void OnTerminate() {
  if (!gFatalReported.exchange(true)) {
    std::exception_ptr current = std::current_exception();
    if (current)
      CrashHandler::OnUncaughtHandler(current);
    else
      CrashHandler::AddCrash("UnHandled", "std::terminate called", CrashHandler::CurrentStack());
  }
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

void HookFatalPaths() {
  // backtrace loads its unwinder on first use, which allocates: do it now, not in a
  // signal handler.
  void* warm[1];
  backtrace(warm, 1);

  stack_t alt{};
  alt.ss_sp = gAltStack;
  alt.ss_size = sizeof(gAltStack);
  sigaltstack(&alt, nullptr);

  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &action, &gPreviousActions[i]);
  gPreviousTerminate = std::set_terminate(OnTerminate);
}

}  // namespace

void CrashHandler::Init() {
  RegisterHandler();
}

void CrashHandler::RegisterHandler() {
  std::lock_guard lock(gHookLock);
  // Boot runs again after a scene reload; hooking twice would count every crash twice.
  if (!gLogSubscription) gLogSubscription = zv::Log::Subscribe(&CrashHandler::OnLogHandler);
  if (!gFatalHooked) {
    gFatalHooked = true;
    HookFatalPaths();
  }
}

void CrashHandler::OnLogHandler(const std::string& condition, const std::string& stackTrace,
                                zv::LogType type) {
  if (type == zv::LogType::Exception)
    AddCrash("Exception", condition, stackTrace);
  else if (type == zv::LogType::Assert)
    AddCrash("Assert", condition, stackTrace);
}

void CrashHandler::OnUncaughtHandler(std::exception_ptr e) {
  std::string message = "unknown exception";
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    message = ex.what();
  } catch (...) {
  }
  AddCrash("UnHandled", message, CurrentStack());
}

void CrashHandler::AddCrash(std::string_view type, std::string_view reason,
                            std::string_view stack) {
  {
    std::lock_guard lock(listLock);
    for (crash_struct& entry : crash) {
      if (entry.reason == reason && entry.stack == stack) {
        crash_struct again = entry;
        ++again.count;
        entry = std::move(again);
        return;
      }
    }
    crash.push_back({0, std::string(type), std::string(reason), std::string(stack)});
  }
  // Reported after the lock is let go: reporting may log, and a log listener on another
  // thread may be waiting for this lock.
  AppLogger::onError(type, ReportText(reason, stack));
}

crash_struct CrashHandler::popCrash() {
  std::lock_guard lock(listLock);
  if (popIndex < 0 || static_cast<std::size_t>(popIndex) >= crash.size()) return {};
  return crash[static_cast<std::size_t>(popIndex++)];
}

std::vector<crash_struct> CrashHandler::Snapshot() {
  std::lock_guard lock(listLock);
  return crash;
}

std::string CrashHandler::ReportText(std::string_view reason, std::string_view stack) {
  return fmt::format("{0}\n{1}\nBinary Image:\n", reason, stack);
}

std::string CrashHandler::CurrentStack() {
  void* frames[kMaxFrames];
  int n = backtrace(frames, kMaxFrames);
  std::string text;
  if (char** symbols = backtrace_symbols(frames, n)) {
    for (int i = 0; i < n; ++i) {
      text += symbols[i];
      text += '\n';
    }
    std::free(symbols);
  }
  return text;
}

void CrashHandler::Reset() {
  {
    std::lock_guard lock(gHookLock);
    if (gLogSubscription) zv::Log::Unsubscribe(*gLogSubscription);
    gLogSubscription.reset();
  }
  std::lock_guard lock(listLock);
  crash.clear();
  popIndex = 0;
}
