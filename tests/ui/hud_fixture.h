#pragma once

#include <memory>
#include <string>

#include "core/core_test_env.h"
#include "core/level_object.h"
#include "core/level_system.h"
#include "core/score_to_rank.h"
#include "engine/runtime/headless_driver.h"
#include "engine/ui/text.h"
#include "ui/common_game_ui.h"
#include "ui/common_game_ui_layout.h"

namespace hudtest {

// A level with nothing of its own but the HUD, counting how often it ended.
class HudLevel : public LevelObject {
 public:
  int doneCalls = 0;
  void OnDone() override {
    ++doneCalls;
    LevelObject::OnDone();
  }
};

inline std::shared_ptr<zv::Node> BuildHudLevel(float timeLimit, int lifeMax) {
  auto root = zv::Node::CreateRect("HudLevel");
  auto* level = root->AddComponent<HudLevel>();
  level->timeLimit = timeLimit;
  level->lifeMax = lifeMax;
  level->messageText = root->CreateRectChild("Message")->AddComponent<zv::Text>();
  level->scenePrefab = zv::Node::Create("World");
  level->scenePrefab->CreateChild("Rock")->SetLocalPosition({3.0f, 4.0f});
  level->scenePrefab->SetLocalPosition({50.0f, 60.0f});
  BuildCommonGameUI(root.get());
  return root;
}

// A HUD level in a bare scene (no game manager), over a one-level catalogue.
class HudTest : public coretest::CoreTest {
 protected:
  // A level with a score table and a percentile curve, so results have a real percentile.
  static constexpr const char* kLevelName = "色彩感知";

  void SetUp() override {
    CoreTest::SetUp();
    UseMemorySave();
    ScoreToRank::Init();
    catalogue_.Init(std::string(R"([{"levelName": ")") + kLevelName +
                    R"(", "levelPrefabPath": "hud.prefab"}])");
  }

  HudLevel* MakeLevel(float timeLimit, int lifeMax) {
    zv::Node* copy =
        zv::Engine::Instance().scene().root()->AddChild(BuildHudLevel(timeLimit, lifeMax));
    auto* level = copy->GetComponent<HudLevel>();
    level->Init(catalogue_.GetItemPtrByName(kLevelName));
    return level;
  }
  LevelItem& item() { return *catalogue_.GetItemByName(kLevelName); }

  zv::HeadlessDriver driver_;
  LevelSystem catalogue_;
};

}  // namespace hudtest
