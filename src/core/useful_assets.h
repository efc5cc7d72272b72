#pragma once

#include <memory>

#include "engine/assets/text_asset.h"
#include "services/audio_object.h"

// The authored data assets the services read through the game manager.
struct UsefulAssets {
  std::shared_ptr<zv::TextAsset> levelData;   // the level catalogue (JSON)
  std::shared_ptr<zv::TextAsset> langAsset;   // the language table (JSON)
  std::shared_ptr<zv::TextAsset> scoreAsset;  // the score tables
  AudioObject normalButtonClickAudio;

  // The assets authored with the game, from the content folder.
  static UsefulAssets LoadAuthored();
};
