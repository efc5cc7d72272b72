#include "ui/common_game_ui_layout.h"

#include "ui/common_game_ui.h"
#include "ui/ui_widgets.h"

CommonGameUI* BuildCommonGameUI(zv::Node* levelRoot) {
  zv::Node* root = ui_widgets::FillChild(levelRoot, "CommonGameUI");
  auto* ui = root->AddComponent<CommonGameUI>();
  zv::Node* bar = ui_widgets::RectChild(root, "TopBar", {0.0f, 880.0f}, {1000.0f, 120.0f});
  ui->timeText = ui_widgets::Label(bar, "Time", "", 48, {-300.0f, 0.0f}, {300.0f, 100.0f});
  ui->lifeText = ui_widgets::Label(bar, "Life", "", 48, {0.0f, 0.0f}, {300.0f, 100.0f});
  ui->scoreText = ui_widgets::Label(bar, "Score", "0", 48, {300.0f, 0.0f}, {300.0f, 100.0f});
  zv::Node* panel = ui_widgets::FillChild(root, "EndPanel");
  ui->endPanel = panel;
  ui->scoreTextEndPanel =
      ui_widgets::Label(panel, "Score", "", 56, {0.0f, 300.0f}, {800.0f, 100.0f});
  ui->downPercent = ui_widgets::Label(panel, "Percent", "", 48, {0.0f, -300.0f}, {800.0f, 100.0f});
  panel->SetActive(false);
  return ui;
}
