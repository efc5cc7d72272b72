/*
 * Writes a level's progress as compact JSON in fixed member order.
 */
#include "core/level_save_data.h"

std::string LevelSaveData::ToJsonText() const {
  return nlohmann::ordered_json(*this).dump();
}
