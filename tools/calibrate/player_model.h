#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board.h"
#include "human.h"

namespace calibrate {

// A simulated player of one level. The factory draws the person's traits (reaction time,
// span, error rate ...) from the population; See is called once a frame with the board as
// it is after that frame and plans presses for later moments (the moment it perceives a
// change plus its reaction or decision time), so a model never acts faster than the person
// it stands for. A model reads only what the board shows: nodes' texts, colours, positions
// and activity, never the level's fields.
class PlayerModel {
 public:
  virtual ~PlayerModel() = default;
  virtual void See(Board& board, Human& human) = 0;
};

using ModelFactory = std::function<std::unique_ptr<PlayerModel>(Human& human)>;

// A model registers itself under its level's key from its own file (a file-scope
// ModelRegistration), so adding a model touches no shared lines.
struct ModelRegistration {
  ModelRegistration(std::string key, ModelFactory factory);
};

// The factory registered under a level key, or nullptr.
const ModelFactory* FindModel(std::string_view key);

}  // namespace calibrate
