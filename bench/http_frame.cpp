// 100 loopback downloads of 64 KiB in flight at once must not make any frame of the main
// loop cost more than 2 ms of main-thread work: the transfers run on the HTTP worker and
// the frame that hands the results over only moves finished buffers and runs callbacks.
// Work is measured as the main thread's own CPU time, so a busy machine that preempts the
// thread does not count against the budget; wall-clock figures are reported beside it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "../tests/platform/loopback_http_server.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "platform/net/http_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRequests = 100;
constexpr std::size_t kBytes = 64 * 1024;

double ThreadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double WallMicros(Clock::time_point from) {
  return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

struct Worst {
  double cpu = 0;
  double wall = 0;
  void Add(double c, double w) {
    cpu = std::max(cpu, c);
    wall = std::max(wall, w);
  }
};

void BM_HundredDownloadsFrameCost(benchmark::State& state) {
  zv::Log::SetQuiet(true);
  zv::test::LoopbackHttpServer server;
  const std::string url = server.Url("/bytes?n=" + std::to_string(kBytes));
  auto& http = zv::platform::HttpClient::Instance();
  auto& engine = zv::Engine::Instance();

  Worst frame;
  Worst delivery;
  Worst start;
  double deliveryFrames = 0;
  double frames = 0;
  for (auto _ : state) {
    int finished = 0;
    std::size_t bytes = 0;
    double busy = 0;

    const double c0 = ThreadCpuMicros();
    const auto w0 = Clock::now();
    for (int i = 0; i < kRequests; ++i) {
      http.Get(url, [&](const zv::platform::WebRequest& r) {
        if (r.succeeded()) bytes += r.body().size();
        ++finished;
      });
    }
    start.Add(ThreadCpuMicros() - c0, WallMicros(w0));
    busy += ThreadCpuMicros() - c0;

    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (finished < kRequests && Clock::now() < deadline) {
      const int before = finished;
      const double c1 = ThreadCpuMicros();
      const auto w1 = Clock::now();
      engine.Frame(1.0 / 60.0);
      const double cpu = ThreadCpuMicros() - c1;
      const double wall = WallMicros(w1);
      busy += cpu;
      ++frames;
      frame.Add(cpu, wall);
      if (finished != before) {
        ++deliveryFrames;
        delivery.Add(cpu, wall);
      }
      // The rest of a real frame (drawing, waiting for the display) happens here.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (finished < kRequests || bytes != kRequests * kBytes) {
      state.SkipWithError("not every download completed with its 64 KiB");
      break;
    }
    state.SetIterationTime(busy / 1e6);
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["worst_frame_cpu_us"] = frame.cpu;
  state.counters["worst_frame_wall_us"] = frame.wall;
  state.counters["worst_delivery_frame_cpu_us"] = delivery.cpu;
  state.counters["worst_delivery_frame_wall_us"] = delivery.wall;
  state.counters["start_100_cpu_us"] = start.cpu;
  state.counters["start_100_wall_us"] = start.wall;
  state.counters["delivery_frames_per_batch"] = deliveryFrames / n;
  state.counters["frames_per_batch"] = frames / n;
  state.counters["within_2ms"] = std::max(frame.cpu, start.cpu) <= 2000.0 ? 1 : 0;
}
BENCHMARK(BM_HundredDownloadsFrameCost)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
