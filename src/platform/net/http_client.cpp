#include "platform/net/http_client.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "platform/net/curl_library.h"
#include "platform/net/request_outcome.h"
#include "platform/net/url.h"

namespace zv::platform {
namespace {

// State of one running request. curl holds raw pointers to this object and to errorBuffer, so it
// must stay at one address until its easy handle is cleaned up; hence the unique_ptr that owns it.
struct Transfer {
  WebRequestPtr request;
  WebRequestOptions options;
  CURL* easy = nullptr;
  bool http = false;
  // Tells Finish that a write error came from the size cap.
  bool overCap = false;
  std::vector<std::uint8_t> body;
  std::string statusLine;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

using Completion = RequestOutcome;

// The cap is tested before the chunk is added, so the body cannot pass it: with a cap of 10 and 8
// bytes held, a chunk of 3 is refused whole. curl passes decoded bytes here, so a small compressed
// answer that unpacks to a huge one is stopped as well.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->body.size() + n > t->options.maxBodyBytes) {
    t->overCap = true;
    return 0;  // anything but n makes curl stop with a write error
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

// Keeps the status line of the last response (after redirects) for error texts.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Header data has no terminating zero, so the length must come from n.
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
    line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    t->statusLine = std::string(line);
  } else if (line.size() > 15 && strncasecmp(line.data(), "content-length:", 15) == 0) {
    // One allocation for the body instead of a chain of growing copies; never past the cap.
    const unsigned long long announced =
        std::strtoull(std::string(line.substr(15)).c_str(), nullptr, 10);
    // A value that is not a number parses as 0 and reserves nothing; a huge one is cut to the cap.
    t->body.reserve(
        static_cast<std::size_t>(std::min<unsigned long long>(announced, t->options.maxBodyBytes)));
  }
  return n;
}

// This is how Abort reaches a running transfer: a nonzero return makes curl end it with an error.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->request->aborted() ? 1 : 0;
}

const CurlLibrary& Curl() {
  return CurlLibrary::Get();
}

std::string CurlError(const Transfer& t, CURLcode code) {
  if (code == CURLE_OPERATION_TIMEDOUT) return "Request timeout";
  std::string text = Curl().easy_strerror(code);
  if (t.errorBuffer[0] != '\0') text += std::string(": ") + t.errorBuffer;
  return text;
}

Completion Finish(Transfer& t, CURLcode code) {
  Completion c;
  c.request = t.request;
  long status = 0;
  Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  c.code = t.http ? status : 0;
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    c.kind = WebResultKind::DataProcessingError;
    c.error = BodyOverLimitError(t.options.maxBodyBytes);
  } else if (code == CURLE_BAD_CONTENT_ENCODING) {
    c.kind = WebResultKind::DataProcessingError;
    c.error = CurlError(t, code);
  } else if (code != CURLE_OK) {
    c.kind = WebResultKind::ConnectionError;
    c.error = CurlError(t, code);
  } else if (t.http && status >= 400) {
    c.kind = WebResultKind::ProtocolError;
    c.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
    c.body = std::move(t.body);
  } else {
    c.kind = WebResultKind::Success;
    c.body = std::move(t.body);
  }
  return c;
}

}  // namespace

struct HttpClient::Worker {
  mutable std::mutex lock;
  std::vector<std::unique_ptr<Transfer>> incoming;
  std::vector<Completion> completed;
  // Delivered requests handed back so that, when nobody else holds them, their bodies
  // are freed on the thread that allocated them rather than inside the main frame.
  std::vector<WebRequestPtr> released;
  std::size_t pending = 0;
  bool stop = false;
  bool started = false;
  // Set by the worker once curl runs; the reason every request fails when it cannot.
  CURLM* multi = nullptr;
  std::string unavailable;
  std::thread thread;

  // Starts the worker thread on the first network request; it opens curl, so a game whose
  // documents are all bundled never loads it, and the main thread never waits for it.
  // Called under `lock`.
  void StartOnce();
  // Opens curl and publishes its multi handle; false (every waiting request failed) when
  // curl cannot start or the client is already stopping.
  bool OpenCurl();
  void Run();
  void Begin(std::unique_ptr<Transfer> t, std::vector<std::unique_ptr<Transfer>>& active);
};

void HttpClient::Worker::Begin(std::unique_ptr<Transfer> t,
                               std::vector<std::unique_ptr<Transfer>>& active) {
  CURL* e = t->request->aborted() ? nullptr : Curl().easy_init();
  if (e == nullptr) {
    // Still passed on, so it stops counting as pending (an aborted one is skipped there).
    std::lock_guard guard(lock);
    completed.push_back({t->request, WebResultKind::ConnectionError, "Cannot start a transfer"});
    return;
  }
  t->easy = e;
  Curl().easy_setopt(e, CURLOPT_URL, t->request->url().c_str());
  // Local files never come here: Get reads them itself.
  Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A server must never be able to bounce the game into reading local files.
  Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->options.connectTimeoutMs);
  Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, t->options.timeoutMs);
  Curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(t->options.maxBodyBytes));
  Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  Curl().easy_setopt(e, CURLOPT_USERAGENT, "Zorvane/" ZORVANE_VERSION);
  Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  Curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  Curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  Curl().easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  Curl().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  Curl().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  Curl().easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  Curl().easy_setopt(e, CURLOPT_PRIVATE, t.get());
  Curl().multi_add_handle(multi, e);
  active.push_back(std::move(t));
}

bool HttpClient::Worker::OpenCurl() {
  const CurlLibrary& curl = Curl();
  CURLM* opened = nullptr;
  if (curl.loaded && curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) opened = curl.multi_init();
  std::lock_guard guard(lock);
  if (opened == nullptr) {
    unavailable =
        curl.loaded ? "Cannot start a transfer" : "Cannot start a transfer: " + curl.error;
    for (auto& t : incoming)
      completed.push_back({t->request, WebResultKind::ConnectionError, unavailable});
    incoming.clear();
    return false;
  }
  multi = opened;
  return !stop;
}

void HttpClient::Worker::Run() {
  if (!OpenCurl()) return;
  std::vector<std::unique_ptr<Transfer>> active;
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> fresh;
    std::vector<WebRequestPtr> drop;
    {
      std::lock_guard guard(lock);
      if (stop) break;
      fresh.swap(incoming);
      drop.swap(released);
    }
    drop.clear();
    for (auto& t : fresh) Begin(std::move(t), active);

    int running = 0;
    Curl().multi_perform(multi, &running);
    std::vector<Completion> finished;
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      finished.push_back(Finish(*t, msg->data.result));
      Curl().multi_remove_handle(multi, t->easy);
      Curl().easy_cleanup(t->easy);
      std::erase_if(active, [t](const auto& a) { return a.get() == t; });
    }
    if (!finished.empty()) {
      std::lock_guard guard(lock);
      for (auto& c : finished) completed.push_back(std::move(c));
    }
    // Sleeps until a socket is ready, curl's own timer is due, or Get wakes it.
    Curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& t : active) {
    Curl().multi_remove_handle(multi, t->easy);
    Curl().easy_cleanup(t->easy);
  }
}

HttpClient& HttpClient::Instance() {
  static HttpClient client;
  return client;
}

void HttpClient::Worker::StartOnce() {
  if (started) return;
  started = true;
  thread = std::thread([this] { Run(); });
}

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {
  Engine::Instance().onInput.Add([this] { DeliverCompleted(); });
}

HttpClient::~HttpClient() {
  CURLM* multi = nullptr;
  {
    std::lock_guard guard(worker_->lock);
    if (!worker_->started) return;
    worker_->stop = true;
    multi = worker_->multi;
  }
  // A worker still opening curl sees `stop` when it publishes its handle.
  if (multi != nullptr) Curl().multi_wakeup(multi);
  if (worker_->thread.joinable()) worker_->thread.join();
  if (worker_->multi != nullptr) Curl().multi_cleanup(worker_->multi);
}

WebRequestPtr HttpClient::Get(std::string url, const WebRequestOptions& options,
                              WebRequestCallback callback) {
  auto request = std::make_shared<WebRequest>(std::move(url));
  request->callback_ = std::move(callback);
  std::string refused = RefusedUrlReason(request->url(), options);
  if (refused.empty() && UrlScheme(request->url()) == "file") {
    Completion read = ReadLocalFile(request, options);
    std::lock_guard guard(worker_->lock);
    ++worker_->pending;
    worker_->completed.push_back(std::move(read));
    return request;
  }
  std::lock_guard guard(worker_->lock);
  ++worker_->pending;
  if (refused.empty() && !worker_->unavailable.empty()) refused = worker_->unavailable;
  if (!refused.empty()) {
    // Refused here rather than by curl so the reason is plain; delivered like any other.
    worker_->completed.push_back({request, WebResultKind::ConnectionError, std::move(refused)});
    return request;
  }
  worker_->StartOnce();
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->options = options;
  transfer->http = true;
  // A non-empty queue has already woken the worker, which has not yet taken it; a worker
  // still opening curl takes the queue once it has.
  const bool wake = worker_->incoming.empty() && worker_->multi != nullptr;
  worker_->incoming.push_back(std::move(transfer));
  if (wake) Curl().multi_wakeup(worker_->multi);
  return request;
}

std::size_t HttpClient::DeliverCompleted() {
  std::vector<Completion> batch;
  {
    std::lock_guard guard(worker_->lock);
    if (worker_->completed.empty()) return 0;
    batch.swap(worker_->completed);
    worker_->pending -= batch.size();
  }
  for (Completion& c : batch)
    c.request->Deliver(c.kind, std::move(c.error), c.code, std::move(c.body));
  const std::size_t delivered = batch.size();
  {
    std::lock_guard guard(worker_->lock);
    // No wake-up: the worker frees them on its next turn, which is soon enough. Without a
    // worker (only local files read) they are freed here.
    if (worker_->multi != nullptr)
      for (Completion& c : batch) worker_->released.push_back(std::move(c.request));
  }
  return delivered;
}

bool HttpClient::networkStarted() const {
  std::lock_guard guard(worker_->lock);
  return worker_->started;
}

// An aborted request still counts until its completion has come back from the worker.
std::size_t HttpClient::pendingCount() const {
  std::lock_guard guard(worker_->lock);
  return worker_->pending;
}

}  // namespace zv::platform
