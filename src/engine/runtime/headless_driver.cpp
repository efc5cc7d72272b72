/*
 * Steps the shared engine by a constant frame delta, converting durations to frame counts
 * beforehand so that the time scale does not change how many frames run. The lookups and the text
 * dump read the engine's current scene, and constructing another driver resets that same engine.
 */
#include "engine/runtime/headless_driver.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace zv {
namespace {

std::string TypeName(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && readable ? readable.get() : mangled;
  // Each prefix is removed at most once and in this order, so "zv::(anonymous namespace)::Foo"
  // becomes "Foo".
  for (std::string_view prefix : {"zv::", "(anonymous namespace)::"})
    if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
  return name;
}

void DumpNode(const Node& n, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += n.name().empty() ? std::string("(root)") : n.name();
  if (!n.activeSelf()) out += " (inactive)";
  bool first = true;
  for (auto& c : n.components()) {
    // Destruction is deferred, so dead components can still be listed here; dead children are
    // skipped below with their whole subtree.
    if (!c->alive()) continue;
    out += first ? " [" : ", ";
    out += TypeName(*c);
    first = false;
  }
  if (!first) out += "]";
  out += '\n';
  for (auto& child : n.children())
    if (child->alive()) DumpNode(*child, depth + 1, out);
}

}  // namespace

// Construct it outside a frame: there Reset acts at once, so boot fills the fresh scene. An empty
// boot also replaces the previous builder.
HeadlessDriver::HeadlessDriver(const std::function<void(Scene&)>& boot) {
  Engine::Instance().Reset();
  Engine::Instance().SetSceneBuilder(boot);
  if (boot) boot(scene());
}

void HeadlessDriver::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine().Frame(kFrameDelta);
}

int HeadlessDriver::Advance(double seconds) {
  // Written as a negation so that NaN is turned away too.
  if (!(seconds > 0.0)) return 0;
  // The tolerance keeps 0.5 s from becoming 31 frames through rounding.
  int frames = static_cast<int>(std::ceil(seconds / kFrameDelta - 1e-6));
  frames = std::max(frames, 1);
  RunFrames(frames);
  return frames;
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  if (!condition) return false;
  // A timeout of 0.1 s gives 6 frames and up to 7 checks, the last one after the final frame; a
  // zero timeout checks once without running a frame.
  int limit = static_cast<int>(std::ceil(std::max(0.0, timeoutSeconds) / kFrameDelta - 1e-6));
  for (int i = 0; i < limit; ++i) {
    if (condition()) return true;
    engine().Frame(kFrameDelta);
  }
  return condition();
}

Node* HeadlessDriver::Find(std::string_view path) const {
  return scene().Find(path);
}

bool HeadlessDriver::IsActive(std::string_view path) const {
  Node* n = Find(path);
  return n && n->activeInHierarchy();
}

std::string HeadlessDriver::Dump(std::string_view path) const {
  Node* n = Find(path);
  if (!n) {
    Log::Errorf("dump: no node at '{}'", path);
    return {};
  }
  std::string out;
  DumpNode(*n, 0, out);
  return out;
}

}  // namespace zv
