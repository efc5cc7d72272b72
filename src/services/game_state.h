/*
 * Numbers the game's states and gives each its name as text, with "Unknown" for a value outside
 * the enum.
 */
#pragma once

#include <string_view>

enum class GameState { Null = 0, Title = 1, Gaming = 2, Pause = 3 };

constexpr std::string_view GameStateName(GameState state) {
  switch (state) {
    case GameState::Null:
      return "Null";
    case GameState::Title:
      return "Title";
    case GameState::Gaming:
      return "Gaming";
    case GameState::Pause:
      return "Pause";
  }
  return "Unknown";
}
