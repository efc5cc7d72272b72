/*
 * Runs one level headless in the process-wide engine, which the constructor and destructor both
 * reset, so two boards cannot be used side by side. The input methods never touch the game
 * directly: they queue closures through Schedule, and Step posts the ones that fall due before it
 * runs the frame. When no level could be built, root(), Find() and world() return null, score()
 * and lives() return zero, and done() is true.
 */
#include "board.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/level_object.h"
#include "core/useful_assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/ui_raycaster.h"
#include "engine/runtime/engine.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "levels/register_levels.h"
#include "memory_store.h"
#include "save/save_manager.h"
#include "services/expand.h"

namespace calibrate {

Board::Board(const std::string& levelName, std::uint32_t gameSeed) {
  zv::Engine& engine = zv::Engine::Instance();
  engine.Reset();
  engine.SetTimeScale(1.0);
  SaveManager::Init(std::make_unique<MemoryStore>());
  auto assets = UsefulAssets::LoadAuthored();
  catalogue_.Init(assets.levelData ? assets.levelData->text : "[]");
  RegisterLevels(catalogue_);
  // Seeded before the template is built and Init runs, so draws made there already follow
  // gameSeed.
  zv::Random::InitState(gameSeed);
  Expand::SetRandomSeed2TrueRandom(static_cast<int>(gameSeed));

  zv::Node* canvas = engine.scene().root()->CreateRectChild("Canvas");
  canvas->AddComponent<zv::Canvas>();
  auto item = catalogue_.GetItemPtrByName(levelName);
  if (!item) {
    zv::Log::Errorf("calibrate: the catalogue has no level '{}'", levelName);
    return;
  }
  std::shared_ptr<zv::Node> built = zv::Templates::Build(item->config.levelPrefabPath);
  // Fetched before built is moved into the canvas, which leaves that pointer empty.
  auto* level = built ? built->GetComponent<LevelObject>() : nullptr;
  if (!level) {
    zv::Log::Errorf("calibrate: no level template for '{}'", levelName);
    return;
  }
  canvas->AddChild(std::move(built));
  level->Init(item);
  // Set only after both early returns, so ok() is true just when the level was found, built and
  // initialised.
  level_ = level;
  // The first frame lays the board out before the player looks at it.
  engine.Frame(kFrame);
}

Board::~Board() {
  zv::Engine::Instance().Reset();
  // Keeps a time scale left by this level from carrying over to whatever uses the engine next.
  zv::Engine::Instance().SetTimeScale(1.0);
  SaveManager::Flush();
}

zv::Node* Board::root() const {
  return level_ ? level_->node() : nullptr;
}

zv::Node* Board::Find(std::string_view path) const {
  zv::Node* r = root();
  return r ? r->Find(path) : nullptr;
}

zv::Node* Board::world() const {
  return level_ ? level_->sceneObject.get() : nullptr;
}

double Board::now() const {
  return zv::Engine::Instance().time().time;
}

zv::Vec2 Board::ScreenCenter(const zv::Node& node) {
  return zv::UiRaycaster::ScreenCenter(node);
}

void Board::Schedule(double when, std::function<void(double age)> post) {
  // The running number keeps inputs with the same moment in the order they were scheduled.
  pending_.push_back({when, nextOrder_++, std::move(post)});
}

void Board::Tap(const zv::Node& target, double when, double holdSeconds, zv::Vec2 offset) {
  // Aimed where the player saw the target when deciding.
  const zv::Vec2 at = ScreenCenter(target) + offset;
  PointerDown(kPointer, at, when);
  // A negative hold counts as zero, and a release at the same moment as its press still follows it
  // by order.
  PointerUp(kPointer, at, when + std::max(holdSeconds, 0.0));
}

void Board::PointerDown(int pointerId, zv::Vec2 screen, double when) {
  Schedule(when, [pointerId, screen](double age) {
    zv::EventSystem::Instance().PostPointerDown(pointerId, screen, age);
  });
}

void Board::PointerMove(int pointerId, zv::Vec2 screen, double when) {
  Schedule(when, [pointerId, screen](double) {
    zv::EventSystem::Instance().PostPointerMove(pointerId, screen);
  });
}

void Board::PointerUp(int pointerId, zv::Vec2 screen, double when) {
  Schedule(when, [pointerId, screen](double age) {
    zv::EventSystem::Instance().PostPointerUp(pointerId, screen, age);
  });
}

void Board::Key(zv::Key key, bool down, double when) {
  Schedule(when, [key, down](double age) { zv::EventSystem::Instance().PostKey(key, down, age); });
}

void Board::KeyPress(zv::Key key, double when, double holdSeconds) {
  Key(key, true, when);
  Key(key, false, when + std::max(holdSeconds, 0.0));
}

void Board::SetAxis(std::string name, zv::Vec2 value, double when) {
  Schedule(when,
           [name = std::move(name), value](double) { zv::Input::SetAxisOverride(name, value); });
}

void Board::ClearAxis(std::string name, double when) {
  Schedule(when, [name = std::move(name)](double) { zv::Input::ClearAxisOverride(name); });
}

void Board::Step() {
  zv::Engine& engine = zv::Engine::Instance();
  // Game time moves by the scaled step; a press is placed on that clock.
  const double scale = engine.timeScale();
  // At scale 0.5 a 1/60 s frame moves game time by only 1/120 s.
  const double next = now() + kFrame * scale;
  std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
    return a.when < b.when || (a.when == b.when && a.order < b.order);
  });
  // After the sort the due inputs form a prefix; the small tolerance stops rounding from pushing
  // an input at the frame's very end into the next one.
  std::size_t due = 0;
  while (due < pending_.size() && pending_[due].when <= next + 1e-9) ++due;
  for (std::size_t i = 0; i < due; ++i) {
    // With scale 0.5 and next at 2.0, a press at 1.995 has a lead of 0.005 game seconds and is
    // posted with age 0.01. An overdue press is capped at one frame.
    const double lead = std::clamp(next - pending_[i].when, 0.0, kFrame * scale);
    // The event system takes ages in real seconds.
    pending_[i].post(scale > 0.0 ? lead / scale : 0.0);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
  engine.Frame(kFrame);
}

// True without a level too, so a loop that steps until done ends at once.
bool Board::done() const {
  return !level_ || level_->done;
}

int Board::score() const {
  return level_ ? level_->score : 0;
}

float Board::lives() const {
  return level_ ? level_->life : 0.0f;
}

}  // namespace calibrate
