#pragma once

#include "save/i_save.h"

// Keeps each save copy as a string in the stored-settings store, keyed by the copy name.
class PlayerPrefsSaveMethod : public ISave {
 public:
  void Save(std::string_view file, std::string value) override;
  std::string Load(std::string_view file) override;
  void Delete(std::string_view file) override;
  void Flush() override;
  std::string UnwritableLocation() const override;
};
