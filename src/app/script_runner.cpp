#include "app/script_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "app/scene_probe.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/ui_raycaster.h"
#include "engine/runtime/engine.h"
#include "engine/ui/graphic.h"
#include "platform/device/clipboard.h"

namespace zv::app {

namespace {
using Op = ScriptCommand::Op;
constexpr int kPointer = EventSystem::kMousePointer;

// Whether the node, or a part of it, can take a press at all. One that cannot (a picture
// that only shows where the level's full-screen pad is) is tapped for its place.
bool TakesPresses(const Node& node) {
  if (!node.activeInHierarchy()) return false;
  for (const Graphic* g : node.GetComponents<Graphic>())
    if (g->isActiveAndEnabled() && g->raycastTarget()) return true;
  for (const auto& child : node.children())
    if (child && child->alive() && TakesPresses(*child)) return true;
  return false;
}
}  // namespace

ScriptRunner::ScriptRunner(Script script)
    : script_(std::move(script)), clockFrame_(Engine::Instance().time().frameCount) {
  if (!script_.ok()) {
    result_ = Result::BadScript;
    message_ = script_.error;
  }
}

double ScriptRunner::Now() const {
  return clock_;
}

void ScriptRunner::AdvanceClock() {
  // Each frame counts as the game counts it: its real length, but never more than the
  // engine's longest step, and unscaled, so a paused game does not stop the script. A
  // slow window then waits, holds and times out with the game instead of ahead of it.
  const Time& t = Engine::Instance().time();
  if (t.frameCount == clockFrame_) return;
  clockFrame_ = t.frameCount;
  clock_ += std::min(t.unscaledDeltaTime, t.maximumDeltaTime);
}

bool ScriptRunner::NextIsPress() const {
  if (next_ + 1 >= script_.commands.size()) return false;
  switch (script_.commands[next_ + 1].op) {
    case Op::Tap:
    case Op::TapText:
    case Op::TapAt:
    case Op::Key:
    case Op::Hold:
      return true;
    default:
      return false;
  }
}

double ScriptRunner::GameTimeAt(double moment) const {
  const Time& t = Engine::Instance().time();
  return t.time + std::max(0.0, moment - Now()) * t.timeScale;
}

void ScriptRunner::PostPress(const ScriptCommand& cmd) {
  EventSystem& events = EventSystem::Instance();
  pressClock_ = pressDue_;
  pressDue_.reset();
  if (cmd.op == Op::Key) {
    if (cmd.withShift) events.PostKey(Key::Shift, true);
    if (pressClock_)
      events.PostKeyAt(cmd.key, true, GameTimeAt(*pressClock_));
    else
      events.PostKey(cmd.key, true);
  } else if (pressClock_) {
    events.PostPointerDownAt(kPointer, from_, GameTimeAt(*pressClock_));
  } else {
    events.PostPointerDown(kPointer, from_);
  }
}

bool ScriptRunner::WithinAFrame(double moment) const {
  return Now() + Engine::Instance().time().maximumDeltaTime + 1e-6 >= moment;
}

bool ScriptRunner::PressPending() const {
  return pressClock_ && EventSystem::Instance().inputWaiting();
}

void ScriptRunner::StartWatch() {
  startTime_ = Now();
  wallStart_ = std::chrono::steady_clock::now();
}

bool ScriptRunner::WatchOver(double seconds) const {
  if (Now() + 1e-6 < startTime_ + seconds) return false;
  // Both clocks must agree. If 600 headless frames of 1/60 s run in 2 real seconds, a 10 s watch
  // still stays open for 8 more.
  return std::chrono::steady_clock::now() - wallStart_ >= std::chrono::duration<double>(seconds);
}

void ScriptRunner::Tick() {
  AdvanceClock();
  while (!done()) {
    if (next_ >= script_.commands.size()) {
      result_ = Result::Passed;
      return;
    }
    if (!Step(script_.commands[next_])) return;
    ++next_;
    phase_ = 0;
    pressClock_.reset();
  }
}

void ScriptRunner::Fail(Result result, const ScriptCommand& cmd, const std::string& what) {
  result_ = result;
  message_ = fmt::format("line {}: {}: {}", cmd.line, OpName(cmd.op), what);
}

Node* ScriptRunner::Resolve(const ScriptCommand& cmd) {
  Node* n = ScenePath(cmd.path);
  // A missing node counts as a bad script, not a failed expectation. By the time a caller sees
  // null the run is already over, so it only has to return true.
  if (!n) Fail(Result::BadScript, cmd, fmt::format("no node at path \"{}\"", cmd.path));
  return n;
}

bool ScriptRunner::TapReaches(const ScriptCommand& cmd, const Node& target) {
  // The press lands on what the pointer is over: the node, a part of it (a button's
  // label), or the node it belongs to. Anything else covers it, and a script that went on
  // would only seem to have tapped.
  if (!TakesPresses(target)) return true;
  Node* hit = UiRaycaster::Cast(from_).node;
  if (hit == nullptr || hit->IsChildOf(&target) || target.IsChildOf(hit)) return true;
  const std::string what = cmd.op == Op::Tap ? cmd.path : "the text \"" + cmd.text + "\"";
  Fail(Result::ExpectationFailed, cmd,
       fmt::format("{} is covered at its centre by {}", what, hit->Path()));
  return false;
}

ScriptRunner::Handler ScriptRunner::HandlerOf(Op op) {
  // One handler a command; the taps, and the hold and the drag, share theirs.
  static constexpr std::pair<Op, Handler> kHandlers[] = {
      {Op::Wait, &ScriptRunner::RunWait},
      {Op::Mark, &ScriptRunner::RunMark},
      {Op::WaitMark, &ScriptRunner::RunWaitMark},
      {Op::Frames, &ScriptRunner::RunFrames},
      {Op::Tap, &ScriptRunner::RunTap},
      {Op::TapText, &ScriptRunner::RunTap},
      {Op::TapAt, &ScriptRunner::RunTap},
      {Op::Hold, &ScriptRunner::RunHoldOrDrag},
      {Op::Drag, &ScriptRunner::RunHoldOrDrag},
      {Op::Axis, &ScriptRunner::RunAxis},
      {Op::Key, &ScriptRunner::RunKey},
      {Op::Shot, &ScriptRunner::RunShot},
      {Op::Dump, &ScriptRunner::RunDump},
      {Op::Clipboard, &ScriptRunner::RunClipboard},
      {Op::ExpectText, &ScriptRunner::RunExpectText},
      {Op::ExpectActive, &ScriptRunner::RunExpectActive},
      {Op::ExpectShown, &ScriptRunner::RunExpectShown},
      {Op::ExpectNotShown, &ScriptRunner::RunExpectNotShown},
      {Op::ExpectMatch, &ScriptRunner::RunExpectMatch},
      {Op::WaitUntilActive, &ScriptRunner::RunWaitUntilActive},
      {Op::WaitUntilShown, &ScriptRunner::RunWaitUntilShown},
      {Op::Monkey, &ScriptRunner::RunMonkey},
      {Op::Quit, &ScriptRunner::RunQuit},
  };
  static_assert(std::size(kHandlers) == static_cast<std::size_t>(Op::Quit) + 1,
                "every command has a handler");
  for (const auto& [candidate, handler] : kHandlers)
    if (candidate == op) return handler;
  return nullptr;
}

bool ScriptRunner::Step(const ScriptCommand& cmd) {
  const Handler handler = HandlerOf(cmd.op);
  return handler == nullptr || (this->*handler)(cmd);
}

bool ScriptRunner::RunWait(const ScriptCommand& cmd) {
  if (phase_ == 0) {
    startTime_ = Now();
    phase_ = 1;
    return cmd.seconds <= 0.0;
  }
  // A small tolerance keeps sums of 1/60 s steps from missing the mark by a frame.
  return Now() + 1e-6 >= startTime_ + cmd.seconds;
}

bool ScriptRunner::RunMark(const ScriptCommand& /*cmd*/) {
  markTime_ = Now();
  return true;
}

bool ScriptRunner::RunWaitMark(const ScriptCommand& cmd) {
  // Measured from the mark, not from the end of the command before: however long
  // the frames of a window take, a series of these keeps its spacing without drift.
  const double moment = markTime_ + cmd.seconds;
  if (!NextIsPress()) return Now() + 1e-6 >= moment;
  // A press after it is posted before any frame can reach its moment, stamped with
  // that moment: it lands on it however late or long the frames are.
  if (!WithinAFrame(moment)) return false;
  pressDue_ = moment;
  return true;
}

bool ScriptRunner::RunFrames(const ScriptCommand& cmd) {
  if (phase_ == 0) {
    framesLeft_ = cmd.frames;
    phase_ = 1;
  }
  if (framesLeft_ == 0) return true;
  --framesLeft_;
  return false;
}

bool ScriptRunner::RunTap(const ScriptCommand& cmd) {
  EventSystem& events = EventSystem::Instance();
  if (phase_ == 0) {
    if (cmd.op == Op::TapAt) {
      from_ = {cmd.x, cmd.y};
    } else if (cmd.op == Op::Tap) {
      Node* n = Resolve(cmd);
      if (!n) return true;
      from_ = UiRaycaster::ScreenCenter(*n);
      if (!TapReaches(cmd, *n)) return true;
    } else {
      Node* n = TopmostShowing(cmd.text);
      if (!n) {
        Fail(Result::ExpectationFailed, cmd,
             fmt::format("expected a shown node with text \"{}\", found none", cmd.text));
        return true;
      }
      from_ = UiRaycaster::ScreenCenter(*n);
      if (!TapReaches(cmd, *n)) return true;
    }
    PostPress(cmd);
    phase_ = 1;
    return false;
  }
  if (phase_ == 1) {
    if (PressPending()) return false;
    events.PostPointerUp(kPointer, from_);
    phase_ = 2;
    return false;
  }
  return true;
}

bool ScriptRunner::RunHoldOrDrag(const ScriptCommand& cmd) {
  EventSystem& events = EventSystem::Instance();
  if (phase_ == 0) {
    Node* n = Resolve(cmd);
    if (!n) return true;
    from_ = UiRaycaster::ScreenCenter(*n);
    if (cmd.op == Op::Hold)
      PostPress(cmd);
    else
      events.PostPointerDown(kPointer, from_);
    startTime_ = Now();
    phase_ = 1;
    return false;
  }
  if (phase_ == 1 && cmd.op == Op::Hold && pressClock_) {
    // A stamped press is let go as exactly, its seconds after its moment.
    const double release = *pressClock_ + cmd.seconds;
    if (!WithinAFrame(release)) return false;
    events.PostPointerUpAt(kPointer, from_, GameTimeAt(release));
    phase_ = 2;
    return false;
  }
  if (phase_ == 1 && cmd.op == Op::Hold) {
    if (Now() + 1e-6 < startTime_ + cmd.seconds) return false;
    events.PostPointerUp(kPointer, from_);
    phase_ = 2;
    return false;
  }
  if (phase_ == 1) {
    double t = cmd.seconds > 0.0 ? std::clamp((Now() - startTime_) / cmd.seconds, 0.0, 1.0) : 1.0;
    Vec2 at = from_ + Vec2{cmd.x, cmd.y} * static_cast<float>(t);
    events.PostPointerMove(kPointer, at);
    if (t + 1e-6 >= 1.0) {
      events.PostPointerUp(kPointer, at);
      phase_ = 2;
    }
    return false;
  }
  return !PressPending();
}

bool ScriptRunner::RunMonkey(const ScriptCommand& cmd) {
  if (phase_ == 0) {
    monkey_.emplace(cmd.frames, cmd.seed);
    phase_ = 1;
  }
  if (!monkey_->Step()) return false;
  monkey_.reset();
  return true;
}

bool ScriptRunner::RunAxis(const ScriptCommand& cmd) {
  if (phase_ == 0) {
    Input::SetAxisOverride(cmd.path, {cmd.x, cmd.y});
    startTime_ = Now();
    phase_ = 1;
    return false;
  }
  if (Now() + 1e-6 < startTime_ + cmd.seconds) return false;
  Input::ClearAxisOverride(cmd.path);
  return true;
}

bool ScriptRunner::RunKey(const ScriptCommand& cmd) {
  EventSystem& events = EventSystem::Instance();
  if (phase_ == 0) {
    PostPress(cmd);
    phase_ = 1;
    return false;
  }
  if (phase_ == 1) {
    if (PressPending()) return false;
    events.PostKey(cmd.key, false);
    if (cmd.withShift) events.PostKey(Key::Shift, false);
    phase_ = 2;
    return false;
  }
  return true;
}

bool ScriptRunner::RunShot(const ScriptCommand& cmd) {
  if (std::string e = SaveScreenshot(cmd.path); !e.empty()) Fail(Result::ExpectationFailed, cmd, e);
  return true;
}

bool ScriptRunner::RunDump(const ScriptCommand& cmd) {
  if (std::string e = DumpScene(cmd.path); !e.empty()) Fail(Result::ExpectationFailed, cmd, e);
  return true;
}

bool ScriptRunner::RunClipboard(const ScriptCommand& cmd) {
  // What the game copied, byte for byte, for a later stage to compare.
  std::ofstream out(cmd.path, std::ios::binary | std::ios::trunc);
  out << zv::platform::Clipboard::GetText();
  out.close();
  // An output that cannot be written fails the run as a shot or a dump does.
  if (!out) Fail(Result::ExpectationFailed, cmd, fmt::format("cannot write \"{}\"", cmd.path));
  return true;
}

bool ScriptRunner::RunExpectText(const ScriptCommand& cmd) {
  Node* n = Resolve(cmd);
  if (!n) return true;
  auto text = ShownText(*n);
  if (!text || *text != cmd.text)
    Fail(Result::ExpectationFailed, cmd,
         fmt::format("{}: expected text \"{}\", actual {}", cmd.path, cmd.text,
                     text ? fmt::format("\"{}\"", *text) : std::string("no text")));
  return true;
}

bool ScriptRunner::RunExpectActive(const ScriptCommand& cmd) {
  Node* n = Resolve(cmd);
  if (!n) return true;
  if (!n->activeInHierarchy())
    Fail(Result::ExpectationFailed, cmd,
         fmt::format("{}: expected active, actual inactive{}", cmd.path,
                     n->activeSelf() ? " (an ancestor is inactive)" : ""));
  return true;
}

bool ScriptRunner::RunExpectShown(const ScriptCommand& cmd) {
  if (!TopmostShowing(cmd.text))
    Fail(Result::ExpectationFailed, cmd,
         fmt::format("expected some shown node with text \"{}\", found none", cmd.text));
  return true;
}

bool ScriptRunner::RunExpectNotShown(const ScriptCommand& cmd) {
  if (phase_ == 0) {
    StartWatch();
    phase_ = 1;
  }
  if (TopmostShowing(cmd.text)) {
    Fail(Result::ExpectationFailed, cmd,
         fmt::format("expected no shown node with text \"{}\", found one{}", cmd.text,
                     cmd.seconds > 0.0 ? fmt::format(" after {:.2f} s", Now() - startTime_)
                                       : std::string()));
    return true;
  }
  return cmd.seconds <= 0.0 || WatchOver(cmd.seconds);
}

bool ScriptRunner::RunExpectMatch(const ScriptCommand& cmd) {
  Node* n = Resolve(cmd);
  if (!n) return true;
  auto text = ShownText(*n);
  if (!text || !MatchesPattern(cmd.text, *text))
    Fail(Result::ExpectationFailed, cmd,
         fmt::format("{}: expected text matching \"{}\", actual {}", cmd.path, cmd.text,
                     text ? fmt::format("\"{}\"", *text) : std::string("no text")));
  return true;
}

bool ScriptRunner::RunWaitUntilActive(const ScriptCommand& cmd) {
  if (phase_ == 0) {
    StartWatch();
    phase_ = 1;
  }
  Node* n = ScenePath(cmd.path);
  if (n && n->activeInHierarchy()) return true;
  if (!WatchOver(cmd.seconds)) return false;
  Fail(Result::ExpectationFailed, cmd,
       fmt::format("{}: {} after {:g} s", cmd.path, n ? "still inactive" : "no node at this path",
                   cmd.seconds));
  return true;
}

bool ScriptRunner::RunWaitUntilShown(const ScriptCommand& cmd) {
  if (phase_ == 0) {
    StartWatch();
    phase_ = 1;
  }
  if (TopmostShowing(cmd.text)) return true;
  if (!WatchOver(cmd.seconds)) return false;
  Fail(Result::ExpectationFailed, cmd,
       fmt::format("no shown node with text \"{}\" after {:g} s", cmd.text, cmd.seconds));
  return true;
}

bool ScriptRunner::RunQuit(const ScriptCommand& /*cmd*/) {
  result_ = Result::Passed;
  return true;
}

}  // namespace zv::app
