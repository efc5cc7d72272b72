#include "app/application.h"

#include <SDL.h>
#include <fmt/format.h>
#ifdef ZORVANE_WEB
#include <emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <optional>

#include "app/scene_bootstrap.h"
#include "app/script_runner.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/sdl_input.h"
#include "engine/input/window_event_queue.h"
#include "engine/render/display.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/frame_stats_overlay.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/node.h"
#include "platform/launch_options.h"
#include "platform/storage/data_paths.h"
#include "sdk/app_logger_behaviour.h"

namespace zv::app {

namespace {

std::atomic<bool> gStopRequested{false};

// Just sets the flag, since little else may be done inside a signal handler. The frame under way
// finishes, and the loop then leaves through the ordinary teardown.
void OnStopSignal(int) {
  gStopRequested = true;
}

// The analytics library counts periods of use. On a desktop the window losing focus
// stands for the app going to the background, and regaining it for its return.
void ForwardPauseAndResume(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
    AppLoggerBehaviour::OnApplicationPause(true);
  else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
    AppLoggerBehaviour::OnApplicationPause(false);
  else if (e.type == SDL_APP_DIDENTERBACKGROUND)
    AppLoggerBehaviour::OnApplicationPause(true);
  else if (e.type == SDL_APP_DIDENTERFOREGROUND)
    AppLoggerBehaviour::OnApplicationPause(false);
}

void ToggleStatsOnF3(const SDL_Event& e) {
  // A held key sends repeated key-down events; without the repeat test the overlay would flicker
  // on and off while F3 is down.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat)
    FrameStatsOverlay::Instance().Toggle();
}

void ToggleFullscreenOnF11(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
    Display::Instance().ToggleFullscreen();
}

// A window that was uncovered or changed its surface has lost the frame shown last.
void KeepWindowContents(const SDL_Event& e) {
  // These two are renderer events, not window events, so they must be tested before the early
  // return below.
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
    Display::Instance().Invalidate();
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Display::Instance().Invalidate();
      break;
    default:
      break;
  }
}

// The last shown child of a node that shows something itself, or nullptr.
Node* LastShownPanel(const Node& parent) {
  const auto& panels = parent.children();
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    const auto& children = (*it)->children();
    if ((*it)->activeInHierarchy() &&
        std::any_of(children.begin(), children.end(),
                    [](const auto& child) { return child->activeInHierarchy(); }))
      return it->get();
  }
  return nullptr;
}

// The screen in front, for the frame log: the last shown panel of the UI root, or the
// level playing in the level space.
std::string FrontScreenName() {
  Node* ui = Engine::Instance().scene().Find("Canvas/UIRoot");
  Node* front = ui ? LastShownPanel(*ui) : nullptr;
  if (front == nullptr) return "-";
  if (front->name() == "uiSpeace")
    if (Node* level = LastShownPanel(*front)) return level->name();
  return front->name();
}

// Without a script, reaching the end counts as success. With one, the runner decides the code,
// also when a signal ended the loop before the script was done.
int Finish(const std::optional<ScriptRunner>& runner) {
  if (!runner) return kExitOk;
  if (runner->result() != ScriptRunner::Result::Passed)
    fmt::print(stderr, "zorvane: script: {}\n", runner->message());
  return runner->exitCode();
}

int RunHeadless(const std::string& sceneName, std::optional<ScriptRunner>& runner) {
  // Declared before the driver because the callback writes to it by reference. It is read right
  // after construction, so the driver has to build the scene in its constructor.
  bool built = false;
  HeadlessDriver driver([&](Scene& scene) { built = SceneBootstrap::Build(sceneName, scene); });
  if (!built) {
    fmt::print(stderr, "zorvane: the scene \"{}\" could not be built\n", sceneName);
    return kExitStartFailed;
  }
  // The script starts after a first frame, once components have started and layouts
  // are built. Without a script a headless run goes on until it is interrupted.
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!gStopRequested) {
    auto start = Clock::now();
    driver.RunFrames(1);
    auto end = Clock::now();
    // The first figure runs from the end of the previous frame to the end of this one and so
    // includes the script's tick; the second covers RunFrames alone. Drawing is not timed
    // separately here, hence the zero.
    FrameStatsOverlay::Instance().RecordFrame(std::chrono::duration<double>(end - last).count(),
                                              std::chrono::duration<double>(end - start).count(),
                                              0.0);
    last = end;
    if (runner) {
      runner->Tick();
      if (runner->done()) break;
    }
  }
  return Finish(runner);
}

// The window's frames: events, the engine's frame, drawing, then the script's next step.
class WindowLoop {
 public:
  using Clock = WindowEventQueue::Clock;

  explicit WindowLoop(std::optional<ScriptRunner>& runner) : runner_(runner) {}

  // One frame; false once the window is closed or the script has ended.
  bool Step() {
    Engine& engine = Engine::Instance();
    Display& display = Display::Instance();
    events_.Poll();
    now_ = Clock::now();
    const double nowSeconds = WindowEventQueue::Seconds(now_);
    EventSystem::Instance().SetInputClock(nowSeconds);
    for (const WindowEventQueue::Stamped& s : events_.Take()) {
      const SDL_Event& e = s.event;
      ForwardPauseAndResume(e);
      ToggleStatsOnF3(e);
      ToggleFullscreenOnF11(e);
      KeepWindowContents(e);
      if (!input_.Handle(e, std::max(0.0, nowSeconds - s.time))) return false;
    }
    engine.Frame(std::chrono::duration<double>(now_ - last_).count());
    auto drawStart = Clock::now();
    display.Render();
    events_.Poll();
    display.Present();
    events_.Poll();
    auto drawEnd = Clock::now();
    FrameStatsOverlay::Instance().RecordFrame(
        std::chrono::duration<double>(now_ - last_).count(),
        std::chrono::duration<double>(drawStart - now_).count(),
        std::chrono::duration<double>(drawEnd - drawStart).count());
    last_ = now_;
    // Script steps post their input for the next frame, as the window's events do.
    if (runner_) {
      runner_->Tick();
      if (runner_->done()) return false;
    }
    return true;
  }

  // Paces to the target frame rate when vsync did not already, taking events in meanwhile.
  // Frames start on a fixed beat, so a late wake-up does not slow the rate below the target;
  // a frame that ran past the beat starts the next one at once, and the beat counts on from
  // there rather than hurrying the frames after it.
  void Pace() {
    int fps = Engine::Instance().time().targetFrameRate;
    if (fps <= 0) return;
    beat_ = std::max(beat_ + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(1.0 / fps)),
                     Clock::now());
    events_.WaitUntil(beat_);
  }

  std::optional<ScriptRunner>& runner() { return runner_; }

 private:
  std::optional<ScriptRunner>& runner_;
  SdlInput input_;
  // Events are taken in as they arrive, also while the loop sleeps, and each carries
  // the time it happened into the frame that handles it.
  WindowEventQueue events_;
  Clock::time_point last_ = Clock::now();
  Clock::time_point now_ = last_;
  Clock::time_point beat_ = last_;
};

#ifdef ZORVANE_WEB
// The browser calls a frame at a time (at its own display rate) and never lets a loop
// block: the loop, the script and its outcome live on past RunWindow's return.
void BrowserFrame(void* arg) {
  auto* loop = static_cast<WindowLoop*>(arg);
  if (loop->Step()) return;
  emscripten_cancel_main_loop();
  const int code = Finish(loop->runner());
  AppLoggerBehaviour::OnApplicationQuit();
  emscripten_force_exit(code);
}
#endif

int RunWindow(const std::string& sceneName, std::optional<ScriptRunner>& runner) {
  Engine& engine = Engine::Instance();
  engine.Reset();
  if (!SceneBootstrap::Build(sceneName, engine.scene())) {
    fmt::print(stderr, "zorvane: the scene \"{}\" could not be built\n", sceneName);
    return kExitStartFailed;
  }
#ifdef ZORVANE_WEB
  static std::optional<ScriptRunner> browserRunner;
  browserRunner = std::move(runner);
  emscripten_set_main_loop_arg(BrowserFrame, new WindowLoop(browserRunner), 0, true);
#endif
  WindowLoop loop(runner);
  while (!gStopRequested && loop.Step()) loop.Pace();
  return Finish(runner);
}

}  // namespace

int RunApplication(const std::vector<std::string>& args, const std::string& program) {
  platform::LaunchParseResult parsed = platform::ParseLaunchOptions(args);
  if (!parsed.ok()) {
    fmt::print(stderr, "zorvane: {}\nTry '{} --help'.\n", parsed.error, program);
    return kExitBadScript;
  }
  if (parsed.showHelp) {
    fmt::print("{}", platform::LaunchUsage(program));
    return kExitOk;
  }
  const platform::LaunchOptions& options = parsed.options;
  platform::LaunchOptions::SetCurrent(options);

  RegisterBuiltInScenes();
  std::string sceneName =
      options.sceneName.empty() ? SceneBootstrap::DefaultName() : options.sceneName;
  if (!SceneBootstrap::Has(sceneName)) {
    std::string names;
    for (const auto& n : SceneBootstrap::Names()) names += (names.empty() ? "" : ", ") + n;
    fmt::print(stderr, "zorvane: no scene \"{}\" (scenes: {})\n", sceneName, names);
    return kExitBadScript;
  }

  // A script that cannot be read stops the run before anything opens.
  std::optional<ScriptRunner> runner;
  if (!options.scriptPath.empty()) {
    Script script = Script::Load(options.scriptPath);
    if (!script.ok()) {
      fmt::print(stderr, "zorvane: script: {}\n", script.error);
      return kExitBadScript;
    }
    runner.emplace(std::move(script));
  }

  if (!options.dataDir.empty()) platform::DataPaths::SetPersistentDataPath(options.dataDir);
  // The whole log goes to a file in the data folder; the terminal keeps to errors.
  Log::SetVerbose(options.verbose);
  Log::OpenFile(platform::DataPaths::PersistentDataPath() + "/logs/zorvane.log");
  Random::InitState(platform::LaunchOptions::RunSeed());
  // The sound server is reached while the display opens and the first frame is built.
  AudioDevice::Instance().OpenInBackground(!options.mute && !options.headless);

  DisplayOptions display;
  display.width = options.windowWidth;
  display.height = options.windowHeight;
  display.headless = options.headless;
  display.fullscreen = options.fullscreen;
  if (!Display::Instance().Open(display)) {
    fmt::print(stderr, "zorvane: cannot open the display: {}\n", Display::Instance().lastError());
    AudioDevice::Instance().FinishOpening();
    return kExitStartFailed;
  }
  EventSystem::Instance();
  FrameStatsOverlay::Instance().Attach();
  FrameStatsOverlay::Instance().SetShown(options.stats);
  FrameStatsOverlay::Instance().SetScreenName(FrontScreenName);
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  int code = options.headless ? RunHeadless(sceneName, runner) : RunWindow(sceneName, runner);
  AppLoggerBehaviour::OnApplicationQuit();
  // A device still opening is taken over first, so that its thread ends before the program.
  AudioDevice::Instance().FinishOpening();
  Engine::Instance().Reset();
  Display::Instance().Close();
  return code;
}

}  // namespace zv::app
