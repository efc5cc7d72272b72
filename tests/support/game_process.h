#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace zv::test {

// The real game binary run as a child process, its stderr kept in a file beside it.
class GameProcess {
 public:
  // Starts ZORVANE_BINARY with the arguments; extra environment entries ("NAME=value")
  // are added to the test's own.
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& errFile,
              const std::vector<std::string>& env = {})
      : errFile_(errFile) {
    std::vector<std::string> argv{ZORVANE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ != 0) return;
    int quiet = ::open("/dev/null", O_WRONLY);
    int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(err >= 0 ? err : quiet, STDERR_FILENO);
    for (const std::string& entry : env) ::putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  ~GameProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }

  // Waits for the end of the process and returns its exit code; -1 when it did not end
  // within `giveUp` (then it is killed) or ended by a signal. The bound only stops a hung
  // game from hanging the test: every game here ends within seconds.
  int Wait(std::chrono::seconds giveUp = std::chrono::seconds(120)) {
    const auto until = std::chrono::steady_clock::now() + giveUp;
    int status = 0;
    for (;;) {
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (std::chrono::steady_clock::now() > until) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Asks the game to end, as a desktop does when a session ends, and waits for it.
  int Stop() {
    ::kill(pid_, SIGTERM);
    return Wait();
  }

  std::string Stderr() const {
    std::ifstream in(errFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  std::filesystem::path errFile_;
};

}  // namespace zv::test
