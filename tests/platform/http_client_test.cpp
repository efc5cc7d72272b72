/*
 * Runs the HTTP client against a loopback server and the local file system, and checks the result
 * kind, status code, body and error text each request ends with. A request starts with Get and
 * ends during later frames, so the tests run engine frames until it reports done, its callback has
 * run or the pending count drops to zero. The suite shares one server and the process-wide client,
 * while the fixture gives each test a fresh folder.
 */
#include "platform/net/http_client.h"

#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "engine/routine/routine.h"
#include "loopback_http_server.h"
#include "platform/net/url.h"
#include "platform/storage/file_system.h"
#include "platform_test_support.h"

namespace zv::platform {
namespace {

// Fetch only expects completion within the ten-second default of FramesUntil, so after a timeout
// it still returns the request, unfinished, and the caller's own checks go on to run.
class HttpClientTest : public test::PlatformTest {
 protected:
  // Waits (running frames, as the game does) for the request and returns it.
  WebRequestPtr Fetch(const std::string& url, const WebRequestOptions& options = {}) {
    WebRequestPtr r = HttpClient::Instance().Get(url, options);
    EXPECT_TRUE(FramesUntil([&] { return r->done(); })) << url;
    return r;
  }

  // One server serves the whole suite. Deleting it joins its connection threads, and the /slow and
  // /delay handlers watch its stop flag so that this wait stays short.
  static inline test::LoopbackHttpServer* server_ = nullptr;
  static void SetUpTestSuite() { server_ = new test::LoopbackHttpServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
};

// Each row pairs a server path with the outcome under tight limits. /slow would trickle for about
// 100 seconds, so only the 400 ms timeout can end it within the three seconds allowed. The size
// limit is inclusive: 4096 bytes succeed and 4097 fail. /chunked announces no length, so its limit
// can only be applied to bytes as they arrive. /to-file keeps its 302 because the redirect to a
// file URL is not followed.
TEST_F(HttpClientTest, ServerAnswersMapToResultKinds) {
  WebRequestOptions tight;
  tight.timeoutMs = 400;
  tight.maxBodyBytes = 4096;
  const struct {
    std::string path;
    WebResultKind kind;
    long code;
    std::string body;   // exact body, when kept
    std::string error;  // part of the error text
  } cases[] = {
      {"/ok", WebResultKind::Success, 200, "hello", ""},
      {"/missing", WebResultKind::ProtocolError, 404, "no such page", "404 Not Found"},
      {"/fail", WebResultKind::ProtocolError, 500, "broken", "500 Internal Server Error"},
      {"/drop", WebResultKind::ConnectionError, 200, "", "Transferred a partial file"},
      {"/slow", WebResultKind::ConnectionError, 200, "", "Request timeout"},
      {"/bytes?n=4096", WebResultKind::Success, 200, std::string(), ""},
      {"/bytes?n=4097", WebResultKind::DataProcessingError, 200, "", "limit of 4096 bytes"},
      {"/chunked?n=100000", WebResultKind::DataProcessingError, 200, "", "limit of 4096 bytes"},
      {"/to-file", WebResultKind::ConnectionError, 302, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto started = std::chrono::steady_clock::now();
    WebRequestPtr r = Fetch(server_->Url(c.path), tight);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(r->result(), c.kind) << r->error();
    EXPECT_EQ(r->responseCode(), c.code);
    // An empty expected text is found at position 0 of any string, so rows without one accept
    // whatever error is reported.
    EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    if (c.kind == WebResultKind::Success) {
      EXPECT_TRUE(r->error().empty());
    }
    // An empty body in the table means "not compared", as for /bytes?n=4096, where only success
    // matters.
    if (!c.body.empty()) {
      EXPECT_EQ(r->text(), c.body);
    }
    // A protocol error keeps the page the server sent, but a failed or oversized transfer keeps
    // nothing: /drop delivers 10 of its 1000 bytes and the body must still be empty.
    if (c.kind != WebResultKind::Success && c.kind != WebResultKind::ProtocolError) {
      EXPECT_TRUE(r->body().empty());
    }
  }
}

// Local documents are read by Get itself: ready at the next delivery whatever the load,
// without starting the network worker, and a FIFO, a folder or an oversized file in a
// document's place fails at once instead of blocking (at start or at exit).
TEST_F(HttpClientTest, LocalFilesAreReadAtOnceBoundedAndNeverBlock) {
  HttpClient& client = HttpClient::Instance();
  // The client outlives each test, so an earlier one may have started the worker already.
  // Comparing before and after works in any test order.
  const bool networkBefore = client.networkStarted();
  ASSERT_TRUE(FileSystem::WriteAtomic(Path("doc.json"), "{}"));
  ASSERT_TRUE(FileSystem::WriteAtomic(Path("big.json"), std::string(2000, ' ')));
  // Opening a FIFO for reading normally blocks until a writer opens it, and none ever does here,
  // so a plain open would hang the test.
  ASSERT_EQ(::mkfifo(Path("fifo.json").c_str(), 0644), 0);
  ASSERT_TRUE(std::filesystem::create_directory(Path("folder.json")));
  WebRequestOptions files;
  files.allowFile = true;
  files.maxBodyBytes = 1000;
  struct Case {
    const char* name;
    WebResultKind kind;
  } cases[] = {{"doc.json", WebResultKind::Success},
               {"big.json", WebResultKind::DataProcessingError},
               {"fifo.json", WebResultKind::ConnectionError},
               {"folder.json", WebResultKind::ConnectionError},
               {"missing.json", WebResultKind::ConnectionError}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebRequestPtr r = client.Get(FileUrl(Path(c.name)), files);
    // A single delivery without running a frame must be enough; waiting with FramesUntil would
    // hide a read that was put off.
    client.DeliverCompleted();
    ASSERT_TRUE(r->done());
    EXPECT_EQ(r->result(), c.kind) << r->error();
  }
  EXPECT_EQ(client.networkStarted(), networkBefore);
  // The path read is the one the URL names, escapes and all; other hosts are no local file.
  EXPECT_EQ(FileUrlPath(FileUrl("/a b/文档%.json")), "/a b/文档%.json");
  // The host localhost counts as this machine, and the query and fragment are not part of the
  // path, so only /x remains.
  EXPECT_EQ(FileUrlPath("file://localhost/x?y#z"), "/x");
  // Besides the foreign host, these are a path that is not absolute, an escape cut short after one
  // digit, and an escaped NUL, which would end a C path early.
  for (const char* bad : {"file://example.com/x", "file:relative", "file:///a%2", "file:///%00"})
    EXPECT_FALSE(FileUrlPath(bad)) << bad;
}

TEST_F(HttpClientTest, FileUrlsReadBundledDocumentsAndOtherSchemesAreRefused) {
  const std::string doc = Path("文档 one.json");
  ASSERT_TRUE(FileSystem::WriteAtomic(doc, R"({"notice": "公告"})"));
  WebRequestOptions files;
  files.allowFile = true;
  WebRequestPtr ok = Fetch(FileUrl(doc), files);
  EXPECT_EQ(ok->result(), WebResultKind::Success) << ok->error();
  EXPECT_EQ(ok->text(), R"({"notice": "公告"})");
  // A file has no HTTP status, so success must be judged by the result kind and not by a code of
  // 200.
  EXPECT_EQ(ok->responseCode(), 0);

  EXPECT_EQ(Fetch(FileUrl(Path("missing.json")), files)->result(), WebResultKind::ConnectionError);

  // Unless asked for, file:// is refused, as for a URL out of a downloaded document.
  WebRequestPtr closed = Fetch(FileUrl(doc));
  EXPECT_EQ(closed->result(), WebResultKind::ConnectionError);
  EXPECT_NE(closed->error().find("\"file\" is not allowed"), std::string::npos);

  // A refused or malformed URL still yields a request that completes with an error text, so
  // callers need no separate path for it.
  for (const std::string url :
       {"ftp://127.0.0.1/x", "gopher://a", "javascript:alert(1)", "no-scheme", ""}) {
    WebRequestPtr r = Fetch(url);
    EXPECT_EQ(r->result(), WebResultKind::ConnectionError) << url;
    EXPECT_FALSE(r->error().empty()) << url;
  }
  // The scheme is matched without regard to case.
  EXPECT_EQ(Fetch("HTTP://127.0.0.1:" + std::to_string(server_->port()) + "/ok")->text(), "hello");
}

// The delays run from 480 ms for request 0 down to 40 ms for request 11 and add up to 3120 ms.
// /delay echoes its target as the body, so each body shows which request it answers.
TEST_F(HttpClientTest, ManyRequestsInFlightEachReportToTheirOwnCallbackOnTheMainThread) {
  const std::thread::id mainThread = std::this_thread::get_id();
  constexpr int kCount = 12;
  std::vector<std::string> bodies(kCount);
  std::vector<int> order;
  int offThread = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < kCount; ++i) {
    // Later requests finish first.
    const std::string path = "/delay?ms=" + std::to_string((kCount - i) * 40);
    // The index is captured by value because it changes with the loop; the rest is captured by
    // reference and must outlive the callbacks.
    HttpClient::Instance().Get(server_->Url(path), [&, i](const WebRequest& r) {
      if (std::this_thread::get_id() != mainThread) ++offThread;
      bodies[i] = r.text();
      order.push_back(i);
    });
  }
  // No frame has run since the first Get, so no callback has been delivered and all twelve still
  // count.
  EXPECT_EQ(HttpClient::Instance().pendingCount(), static_cast<std::size_t>(kCount));
  ASSERT_TRUE(FramesUntil([&] { return order.size() == kCount; }));
  // Run together, not one after another (which would take over three seconds).
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
  EXPECT_EQ(offThread, 0);
  for (int i = 0; i < kCount; ++i)
    EXPECT_EQ(bodies[i], "/delay?ms=" + std::to_string((kCount - i) * 40));
  // Only the ends are compared, since neighbours 40 ms apart may swap places on a busy machine.
  EXPECT_GT(order.front(), order.back());
  EXPECT_EQ(HttpClient::Instance().pendingCount(), 0u);
}

TEST_F(HttpClientTest, AbortedRequestEndsAtOnceWithoutItsCallback) {
  bool called = false;
  WebRequestPtr r = HttpClient::Instance().Get(server_->Url("/delay?ms=300"),
                                               [&](const WebRequest&) { called = true; });
  // Abort settles the request on the spot, before any frame runs. The final check makes sure that
  // later delivery does not overwrite this result.
  r->Abort();
  EXPECT_TRUE(r->done());
  EXPECT_EQ(r->result(), WebResultKind::ConnectionError);
  EXPECT_EQ(r->error(), "Request aborted");
  // Waiting for the client to let go of the request gives a wrongly kept callback its chance to
  // run, and does so while the local flag it refers to still exists.
  ASSERT_TRUE(FramesUntil([] { return HttpClient::Instance().pendingCount() == 0; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(r->error(), "Request aborted");
}

// The URL is taken by value because the coroutine outlives the temporary string passed to it; the
// log is a reference, so the caller must keep it alive until the routine ends. Both forms of
// waiting are used, on the pointer and on the request itself.
Routine Download(std::string url, std::vector<std::string>& log) {
  WebRequestPtr first = HttpClient::Instance().Get(url + "/ok");
  co_await first;
  log.push_back(first->text());
  WebRequestPtr second = HttpClient::Instance().Get(url + "/missing");
  co_await *second;
  log.push_back(std::string(WebResultKindName(second->result())));
}

TEST_F(HttpClientTest, RoutineWaitsForEachRequestInTurn) {
  std::vector<std::string> log;
  RoutineHandle h = StartRoutine(nullptr, Download(server_->Url(""), log));
  // The routine is suspended at its first wait, as no frame has yet delivered an answer.
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(FramesUntil([&] { return h.done(); }));
  EXPECT_EQ(log, (std::vector<std::string>{"hello", "protocol error"}));
}

}  // namespace
}  // namespace zv::platform
