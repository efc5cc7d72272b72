#pragma once

#include <string_view>

// The four rotating copies of every save file; a member's name is the copy's suffix.
enum class SaveFileNumSuffix { _First = 0, _Second = 1, _Third = 2, _Forth = 3 };

inline constexpr int kSaveFileNumSuffixCount = 4;

constexpr std::string_view SaveFileNumSuffixName(SaveFileNumSuffix suffix) {
  switch (suffix) {
    case SaveFileNumSuffix::_First:
      return "_First";
    case SaveFileNumSuffix::_Second:
      return "_Second";
    case SaveFileNumSuffix::_Third:
      return "_Third";
    case SaveFileNumSuffix::_Forth:
      return "_Forth";
  }
  return "_First";
}
