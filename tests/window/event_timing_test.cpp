// Presses sent through the X server at known times into the timing levels of the real
// game in a real window (Xvfb), against the game's own record of when each press
// happened. The X test extension is what xdotool and a real keyboard's driver path use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

double Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void SleepUntil(double t) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(std::floor(t));
  ts.tv_nsec = static_cast<long>((t - std::floor(t)) * 1e9);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

// Polls a state every few milliseconds until it holds or the limit passes.
template <typename F>
bool WaitFor(F&& holds, double limitSeconds) {
  const double end = Monotonic() + limitSeconds;
  while (!holds()) {
    if (Monotonic() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A child process, ended and reaped when this goes (the test failing included).
class Child {
 public:
  // Starts argv[0] in dir with the extra environment; the child's output goes to
  // dir/logName.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const fs::path& dir, const char* logName, int keepFd = -1) {
    const fs::path logFile = dir / logName;
    pid_ = fork();
    if (pid_ != 0) return;
    // Ends with the test, also when the test itself is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    int out = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keepFd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  ~Child() {
    if (pid_ <= 0) return;
    if (!exited_) {
      kill(pid_, SIGTERM);
      if (!WaitFor([this] { return Exited(); }, 10.0)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  bool Exited() {
    if (exited_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) exited_ = true;
    return exited_;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

// A window may go between listing and asking about it (the game's start opens and
// closes some); Xlib's default handler would end the test for that.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Xvfb on a display number it picks itself; empty when it cannot start here.
class VirtualScreen {
 public:
  explicit VirtualScreen(const fs::path& dir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                             "-screen", "0", "720x1080x24", "-nolisten", "tcp"},
                    std::vector<std::string>{}, dir, "xvfb.log", fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const double end = Monotonic() + 30.0;
    while (Monotonic() < end && !server_->Exited()) {
      if (poll(&p, 1, 100) <= 0) continue;
      char c = 0;
      if (read(fds[0], &c, 1) != 1) break;
      if (c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    XSetErrorHandler(IgnoreXError);
  }
  ~VirtualScreen() {
    if (display_) XCloseDisplay(display_);
  }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  Display* display() const { return display_; }
  const std::string& name() const { return name_; }

 private:
  std::optional<Child> server_;
  std::string name_;
  Display* display_ = nullptr;
};

struct WindowPlace {
  int x = 0;
  int y = 0;
};

// The game's window once it is mapped: the one top-level window of the screen.
std::optional<WindowPlace> FindGameWindow(Display* d) {
  Window root = DefaultRootWindow(d);
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::optional<WindowPlace> found;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return found;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    if (a.width < 400 || a.height < 700) continue;
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(d, children[i], root, 0, 0, &x, &y, &child);
    found = WindowPlace{x, y};
  }
  if (children) XFree(children);
  return found;
}

struct Entry {
  std::string what;
  std::string which;
  double clock = 0.0;
};

std::vector<Entry> ReadPressLog(const fs::path& file) {
  std::vector<Entry> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Entry e;
    if (words >> e.what >> e.which >> e.clock) out.push_back(e);
  }
  return out;
}

struct Figures {
  double mean = 0.0;
  double p90 = 0.0;
  double max = 0.0;
};

// Of absolute errors in seconds.
Figures Summarise(std::vector<double> errors) {
  Figures f;
  if (errors.empty()) return f;
  std::sort(errors.begin(), errors.end());
  for (double e : errors) f.mean += e;
  f.mean /= static_cast<double>(errors.size());
  // The nearest-rank 90th percentile.
  const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(errors.size())));
  f.p90 = errors[std::max<std::size_t>(rank, 1) - 1];
  f.max = errors.back();
  return f;
}

enum class Device { Keyboard, Mouse };

struct TimingCase {
  const char* label;
  const char* level;
  // A node that is up once the level runs.
  const char* readyNode;
  // Where the mouse presses, in window pixels of a 540x960 window.
  int pressX;
  int pressY;
  // How long each press is held down; a held press is judged at both ends.
  double holdSeconds;
  bool judgeRelease;
  Device device;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.label;
}

std::string ScriptFor(const TimingCase& c) {
  // Into the level from the title as a player goes, then a picture as the signal that it
  // runs, then the game stays there while the presses come.
  std::string group = "Canvas/UIRoot/LevelSelect/Content/Scroll/Groups/精准";
  std::ostringstream s;
  s << "wait-until-active Canvas/UIRoot/TitlePanel/NewGame 60\n"
    << "tap Canvas/UIRoot/TitlePanel/NewGame\n"
    << "wait-until-active Canvas/UIRoot/TextDialogue/Skip 20\n"
    << "wait 0.4\n"
    << "tap Canvas/UIRoot/TextDialogue/Skip\n"
    << "wait-until-active " << group << "/Header 20\n"
    << "tap " << group << "/Header\n"
    << "wait-until-shown " << c.level << " 20\n"
    << "wait 0.4\n"
    << "tap " << group << "/Drawer/Levels/" << c.level << "\n"
    << "wait-until-active Canvas/UIRoot/LevelTeach/Card/Play 20\n"
    << "wait 0.4\n"
    << "tap Canvas/UIRoot/LevelTeach/Card/Play\n"
    << "wait-until-active " << c.readyNode << " 30\n"
    << "shot ready.png\n"
    << "wait 300\n";
  return s.str();
}

// One press or release as sent: when it was due, and the span in which the server took
// it (from just before the request to the reply that it was handled).
struct Sent {
  double due = 0.0;
  double before = 0.0;
  double after = 0.0;
  // Sent on time and handled at once: a press the test can judge on a loaded machine.
  bool judged() const { return before - due < 0.001 && after - before < 0.001; }
  double at() const { return (before + after) / 2.0; }
};

class Sender {
 public:
  Sender(Display* d, WindowPlace place) : d_(d), place_(place) {}

  void MoveTo(int x, int y) {
    XTestFakeMotionEvent(d_, -1, place_.x + x, place_.y + y, CurrentTime);
    XSync(d_, False);
  }
  Sent Send(Device device, bool down, double due) {
    SleepUntil(due);
    Sent s;
    s.due = due;
    s.before = Monotonic();
    if (device == Device::Keyboard)
      XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, XK_space), down ? True : False, CurrentTime);
    else
      XTestFakeButtonEvent(d_, 1, down ? True : False, CurrentTime);
    XSync(d_, False);
    s.after = Monotonic();
    return s;
  }

 private:
  Display* d_;
  WindowPlace place_;
};

class WindowTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(WindowTiming, PressesCountAtTheirOwnTime) {
  const TimingCase& c = GetParam();
  zv::test::ScratchFolder dir{"window"};
  ASSERT_FALSE(dir.path().empty());
  VirtualScreen screen(dir.path());
  if (!screen.display()) GTEST_SKIP() << "Xvfb cannot start here";

  const fs::path script = dir.path() / "timing.zscript";
  std::ofstream(script) << ScriptFor(c);
  fs::create_directories(dir.path() / "data");
  const fs::path pressLog = dir.path() / "press.log";
  const fs::path ready = dir.path() / "ready.png";
  // The game runs from inside the folder, so the script's picture lands there.
  Child zorvane({ZORVANE_BINARY, "--mute", "--data-dir", (dir.path() / "data").string(), "--seed",
                 "7", "--online-root", "off", "--window", "540x960", "--script", script.string()},
                {"DISPLAY=" + screen.name(), "ZORVANE_PRESS_LOG=" + pressLog.string()}, dir.path(),
                "game.log");
  ASSERT_TRUE(zorvane.started());

  std::optional<WindowPlace> place;
  ASSERT_TRUE(WaitFor(
      [&] { return zorvane.Exited() || (place = FindGameWindow(screen.display())); }, 120.0))
      << "no game window";
  ASSERT_TRUE(place) << "the game ended before its window showed";
  ASSERT_TRUE(WaitFor([&] { return zorvane.Exited() || fs::exists(ready); }, 180.0))
      << "the level did not start";
  ASSERT_FALSE(zorvane.Exited()) << "the game ended before the level ran";
  // Where the window is now that the game runs (windows of its start may have gone).
  place = FindGameWindow(screen.display());
  ASSERT_TRUE(place) << "the game's window went";

  Sender sender(screen.display(), *place);
  // The pointer over the press point, also for the keyboard: without a window manager
  // the keyboard goes to the window under the pointer.
  sender.MoveTo(c.pressX, c.pressY);
  const std::size_t before = ReadPressLog(pressLog).size();

  // Twelve judged presses, at intervals that fall on every phase of the frame; a press
  // the sender itself sent late (a loaded machine) is sent but not judged, and another
  // one follows, up to eight times as many in all.
  std::vector<Sent> downs;
  std::vector<Sent> ups;
  int judged = 0;
  double due = Monotonic() + 0.3;
  for (int i = 0; i < 96 && judged < 12; ++i) {
    downs.push_back(sender.Send(c.device, true, due));
    ups.push_back(sender.Send(c.device, false, due + c.holdSeconds));
    if (downs.back().judged() && (!c.judgeRelease || ups.back().judged())) ++judged;
    due += c.holdSeconds + 0.0937 + 0.0031 * i;
  }
  ASSERT_GE(judged, 12) << "the machine is too loaded to judge the presses";

  const std::string downWhat = c.device == Device::Keyboard ? "key-down" : "pointer-down";
  const std::string upWhat = c.device == Device::Keyboard ? "key-up" : "pointer-up";
  const std::string which = c.device == Device::Keyboard ? "space" : "0";
  std::vector<Entry> logged;
  auto count = [&](const std::string& what) {
    return std::count_if(logged.begin(), logged.end(),
                         [&](const Entry& e) { return e.what == what && e.which == which; });
  };
  ASSERT_TRUE(WaitFor(
      [&] {
        logged = ReadPressLog(pressLog);
        logged.erase(logged.begin(), logged.begin() + static_cast<long>(before));
        return count(upWhat) >= static_cast<long>(ups.size());
      },
      30.0))
      << "the game logged " << count(downWhat) << " of " << downs.size() << " presses";

  std::vector<double> gotDowns;
  std::vector<double> gotUps;
  for (const Entry& e : logged) {
    if (e.which != which) continue;
    if (e.what == downWhat) gotDowns.push_back(e.clock);
    if (e.what == upWhat) gotUps.push_back(e.clock);
  }
  ASSERT_EQ(gotDowns.size(), downs.size());
  ASSERT_EQ(gotUps.size(), ups.size());
  std::vector<double> errors;
  double signedSum = 0.0;
  for (std::size_t i = 0; i < downs.size(); ++i) {
    if (!downs[i].judged() || (c.judgeRelease && !ups[i].judged())) continue;
    auto judge = [&](const char* what, double got, const Sent& sent) {
      const double error = got - sent.at();
      errors.push_back(std::fabs(error));
      signedSum += error;
      if (std::fabs(error) > 0.001)
        std::printf("%s %zu: %+.2f ms (sent in %.2f ms)\n", what, i, error * 1e3,
                    (sent.after - sent.before) * 1e3);
    };
    judge("press", gotDowns[i], downs[i]);
    if (c.judgeRelease) judge("release", gotUps[i], ups[i]);
  }
  const Figures f = Summarise(errors);
  std::printf(
      "%s: %zu presses judged of %zu sent; error mean %.2f ms (signed %.2f), p90 %.2f ms, "
      "max %.2f ms\n",
      c.label, static_cast<std::size_t>(judged), downs.size(), f.mean * 1e3,
      signedSum / static_cast<double>(errors.size()) * 1e3, f.p90 * 1e3, f.max * 1e3);
  EXPECT_LE(f.p90, 0.002);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WindowTiming,
    ::testing::Values(
        TimingCase{"time_keyboard", "时间精准", "Canvas/UIRoot/uiSpeace/Time/Stopwatch", 270, 800,
                   0.06, false, Device::Keyboard},
        TimingCase{"time_mouse", "时间精准", "Canvas/UIRoot/uiSpeace/Time/Stopwatch", 270, 800,
                   0.06, false, Device::Mouse},
        TimingCase{"rhythm_keyboard", "节奏精准", "Canvas/UIRoot/uiSpeace/Rhythm/TapPad", 270, 800,
                   0.06, false, Device::Keyboard},
        TimingCase{"rhythm_mouse", "节奏精准", "Canvas/UIRoot/uiSpeace/Rhythm/TapPad", 270, 800,
                   0.06, false, Device::Mouse},
        TimingCase{"control_keyboard", "控制精准",
                   "Canvas/UIRoot/uiSpeace/ControlPrecision/WorldView", 270, 500, 0.25, true,
                   Device::Keyboard},
        TimingCase{"control_mouse", "控制精准", "Canvas/UIRoot/uiSpeace/ControlPrecision/WorldView",
                   270, 500, 0.25, true, Device::Mouse}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.label); });

}  // namespace
