// The frames of the online configuration must each cost at most 2 ms of main-thread work
// with documents of 50 notices and 50 apps: the frame that parses the three documents and
// builds the module's canvas, the frame that opens the notices panel, and the frame that
// opens the more-apps list (every icon stored: all 50 are read and decoded on the
// decoder's thread), and the frames that take the decoded icons over. Work is
// the main thread's own CPU time; the figures are the worst and the mean of the runs.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "online/app_recommend/multi_app_recommend.h"
#include "online/game_notice/show_game_notice.h"
#include "online/icon_decoder.h"
#include "online/local_file_store_path.h"
#include "online/online_config_manager.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/file_system.h"
#include "platform/storage/stored_settings.h"
#include "support/scratch_folder.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr int kCount = 50;

double ThreadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

std::map<OnlineConfigType, std::string> Documents() {
  Json version;
  version["最新版本"]["test"] = "1.0.0";
  version["最小版本"]["test"] = "1.0.0";
  version["更新路径"]["test"] = "https://store.example.com/zorvane";
  Json notices;
  Json apps;
  for (int i = 0; i < kCount; ++i) {
    const std::string n = std::to_string(i);
    version["更新内容"]["cn"]["1.0." + n] = "第" + n + "版的更新内容";
    Json notice;
    notice["版本范围"] = {{"最小版本", "0.1.0"}, {"最大版本", "9.0.0"}};
    notice["多语言信息"]["cn"] = {{"时间", "12月" + n + "日"},
                                  {"标题", "公告" + n},
                                  {"正文", std::string(40, 'x') + "公告正文" + n}};
    notice["跳转URL"] = {{"URL", "https://forum.example.com/" + n},
                         {"跳转按钮多语言", {{"cn", "去看看"}}}};
    notices["所有公告"]["notice-" + n] = notice;
    Json app;
    app["包名"] = "com.example.app" + n;
    app["多语言信息"]["cn"] = {{"name", "应用" + n}, {"introduction", "第" + n + "个好玩的应用"}};
    app["应用图标地址"] = "https://cdn.example.com/icon" + n + ".png";
    app["下载地址"] = {{"test", "https://store.example.com/app" + n}};
    apps["AllGames"]["app" + n] = app;
  }
  notices["暂无公告_多语言"]["cn"] = "暂无公告";
  return {{OnlineConfigType::OnlineVersion, version.dump()},
          {OnlineConfigType::MultiAppRecommend, apps.dump()},
          {OnlineConfigType::GameNotice, notices.dump()}};
}

struct Figures {
  double worst = 0;
  double total = 0;
  void Add(double micros) {
    worst = std::max(worst, micros);
    total += micros;
  }
};

void BM_OnlineDocumentsFrames(benchmark::State& state) {
  zv::Log::SetQuiet(true);
  const zv::test::ScratchFolder dir("bench-online");
  zv::platform::DataPaths::SetPersistentDataPath(dir.str());
  const auto docs = Documents();
  const auto icon = zv::platform::FileSystem::ReadBytes(std::string(ZORVANE_ASSET_DIR) +
                                                        "/art/screens/guide.png");
  for (int i = 0; i < kCount; ++i)
    zv::platform::FileSystem::WriteAtomic(
        OnlineConfigMng::LocalFileStorePath::IconFilePath("应用" + std::to_string(i)),
        icon.value_or(std::vector<std::uint8_t>{}));

  {
    // The game's screens have laid out text long before any panel opens: the font is
    // loaded by then.
    zv::HeadlessDriver warm;
    auto* text = warm.scene().root()->CreateRectChild("Warm")->AddComponent<zv::Text>();
    text->SetText("字体");
    benchmark::DoNotOptimize(text->preferredHeight());
  }
  Figures parse, notices, list, icons;
  for (auto _ : state) {
    zv::platform::StoredSettings::DeleteAll();
    zv::HeadlessDriver driver;
    driver.RunFrames(1);
    auto manager = OnlineConfigMng::OnlineConfigManager::Create();

    double t = ThreadCpuMicros();
    manager->Init("test", "cn", docs);
    parse.Add(ThreadCpuMicros() - t);
    driver.RunFrames(1);

    t = ThreadCpuMicros();
    manager->gameNotice->OpenShowGameNoticePanel_AutoOpen();
    notices.Add(ThreadCpuMicros() - t);
    driver.RunFrames(1);

    t = ThreadCpuMicros();
    manager->appRecommend->OpenAppRecommend_ListPanel_OpenDirectly();
    list.Add(ThreadCpuMicros() - t);
    // The icons come back from the decoder's thread a few per frame.
    auto& decoder = OnlineConfigMng::IconDecoder::Instance();
    while (decoder.pending() > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      t = ThreadCpuMicros();
      decoder.Deliver();
      icons.Add(ThreadCpuMicros() - t);
    }
    driver.RunFrames(1);

    OnlineConfigMng::OnlineConfigManager::instance.reset();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["parse_worst_us"] = parse.worst;
  state.counters["parse_mean_us"] = parse.total / runs;
  state.counters["notices_worst_us"] = notices.worst;
  state.counters["notices_mean_us"] = notices.total / runs;
  state.counters["list_worst_us"] = list.worst;
  state.counters["list_mean_us"] = list.total / runs;
  state.counters["icon_frame_worst_us"] = icons.worst;
  zv::Engine::Instance().Reset();
}
BENCHMARK(BM_OnlineDocumentsFrames)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
