#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/run_history.h"
#include "engine/scene/component.h"
#include "services/audio_object.h"

namespace zv {
class AnimationPlayer;
class Text;
}  // namespace zv
class HistoryChart;

// The card the level selection opens over a level's entry: the level's runs as a bar
// chart with the best marked, how many there were, how the best moved since the first,
// and the latest few with their date, score, percentile and length.
class HistoryCard : public zv::Component {
 public:
  static constexpr std::size_t kListedRuns = 5;

  // One line of the latest runs.
  struct RunRow {
    zv::Handle<zv::Node> row;
    zv::Handle<zv::Text> date;
    zv::Handle<zv::Text> score;
    zv::Handle<zv::Text> percent;
    zv::Handle<zv::Text> length;
  };

  zv::Handle<zv::Text> levelName;
  zv::Handle<zv::Text> countText;
  zv::Handle<zv::Text> bestText;
  zv::Handle<HistoryChart> chart;
  // "最佳" over the best run's bar.
  zv::Handle<zv::Node> bestMark;
  // The chart and the rows, hidden for a level without runs.
  zv::Handle<zv::Node> runsGroup;
  // The friendly line shown instead.
  zv::Handle<zv::Node> emptyObject;
  // Newest first.
  std::vector<RunRow> rows;
  zv::Handle<zv::AnimationPlayer> showTp;
  AudioObject openAudio;
  AudioObject closeAudio;
  std::string shownLevel;

  // Opens the card on the level's stored runs.
  void Show(std::string_view levelKey);
  // Opens the card on the given runs (oldest first).
  void Show(std::string_view levelKey, const std::vector<RunRecord>& runs);
  void Close();
  bool IsOpen() const;

  // The texts of one run's row and of the best's change, as the card shows them.
  static std::string DateLine(const std::string& date);
  static std::string LengthLine(double seconds);
  static std::string BestLine(const RunHistorySummary& summary);
};
