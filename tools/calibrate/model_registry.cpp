/*
 * Keeps one table of model factories, filled as ModelRegistration objects are constructed and
 * searched by key.
 */
#include <map>
#include <string>
#include <utility>

#include "player_model.h"

namespace calibrate {
namespace {

std::map<std::string, ModelFactory, std::less<>>& Models() {
  // Built on first use, so static registrations elsewhere can run in any order.
  static std::map<std::string, ModelFactory, std::less<>> models;
  return models;
}

}  // namespace

ModelRegistration::ModelRegistration(std::string key, ModelFactory factory) {
  // A repeated key replaces the earlier factory.
  Models()[std::move(key)] = std::move(factory);
}

const ModelFactory* FindModel(std::string_view key) {
  auto it = Models().find(key);
  return it == Models().end() ? nullptr : &it->second;
}

}  // namespace calibrate
