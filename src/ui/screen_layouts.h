#pragma once

#include "engine/scene/node.h"

class CoutDownUI;
class EndPanel;
class HistoryCard;
class LevelSelect;
class LevelTeach;
class TextDialogue;
class TipsPanel;
class TitlePanel;

// The main scene's screens, each laid out under the UI root by its own builder.
namespace screen_layouts {

zv::Node* BuildLogo(zv::Node* ui);
TitlePanel* BuildTitle(zv::Node* ui);
TextDialogue* BuildDialogue(zv::Node* ui);
LevelSelect* BuildLevelSelect(zv::Node* ui);
LevelTeach* BuildLevelTeach(zv::Node* ui);
CoutDownUI* BuildCountdown(zv::Node* ui);
EndPanel* BuildEndPanel(zv::Node* ui);
TipsPanel* BuildTips(zv::Node* ui);
HistoryCard* BuildHistoryCard(zv::Node* ui);

}  // namespace screen_layouts
