// The browser's HttpClient: HTTP(S) GET through the fetch API, file:// from the page's own
// file system (the preloaded data). Same outcomes, error kinds, time-out and body cap as
// the desktop client; fetch calls back on the main thread between frames, and the
// outcomes are handed on in the engine's input phase as on the desktop.
#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

#include "engine/runtime/engine.h"
#include "platform/net/http_client.h"
#include "platform/net/request_outcome.h"
#include "platform/net/url.h"

namespace zv::platform {
namespace {

using Completion = RequestOutcome;

}  // namespace

struct HttpClient::Worker {
  struct Transfer {
    Worker* worker = nullptr;
    WebRequestPtr request;
    WebRequestOptions options;
    emscripten_fetch_t* fetch = nullptr;
    // Set while we close it ourselves: closing a fetch in flight calls its error handler
    // at once, and that call must leave the transfer to the closer.
    bool stopping = false;
  };

  std::vector<Completion> completed;
  std::vector<Transfer*> active;
  std::size_t pending = 0;

  void Finish(Transfer* t, Completion c) {
    completed.push_back(std::move(c));
    std::erase(active, t);
    delete t;
  }

  // Ends a transfer still in flight with the given outcome.
  void Stop(Transfer* t, Completion c) {
    t->stopping = true;
    emscripten_fetch_close(t->fetch);
    Finish(t, std::move(c));
  }

  static void OnSuccess(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    Completion c{t->request};
    c.code = fetch->status;
    if (static_cast<std::size_t>(fetch->numBytes) > t->options.maxBodyBytes) {
      c.kind = WebResultKind::DataProcessingError;
      c.error = BodyOverLimitError(t->options.maxBodyBytes);
    } else if (fetch->status >= 400) {
      c.kind = WebResultKind::ProtocolError;
      c.error = "HTTP " + std::to_string(fetch->status);
      if (fetch->statusText[0] != '\0') c.error += std::string(" ") + fetch->statusText;
      c.body.assign(fetch->data, fetch->data + fetch->numBytes);
    } else {
      c.kind = WebResultKind::Success;
      c.body.assign(fetch->data, fetch->data + fetch->numBytes);
    }
    emscripten_fetch_close(fetch);
    t->worker->Finish(t, std::move(c));
  }

  static void OnError(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (t->stopping) return;
    Completion c{t->request};
    // fetch reports an HTTP error status through here too; status 0 means no answer.
    if (fetch->status >= 400 && fetch->status < 600) {
      OnSuccess(fetch);
      return;
    }
    c.kind = WebResultKind::ConnectionError;
    c.error = fetch->readyState == 4 && fetch->status == 0 && t->options.timeoutMs > 0
                  ? "Could not connect or the request timed out: " + t->request->url()
                  : "Could not connect: " + t->request->url();
    emscripten_fetch_close(fetch);
    t->worker->Finish(t, std::move(c));
  }

  // The body is held in memory whole, so an answer that announces or reaches more than
  // the cap is stopped while it arrives.
  static void OnProgress(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    const bool over = fetch->totalBytes > t->options.maxBodyBytes ||
                      fetch->dataOffset + fetch->numBytes > t->options.maxBodyBytes;
    if (!over && !t->request->aborted()) return;
    Completion c{t->request, WebResultKind::DataProcessingError,
                 BodyOverLimitError(t->options.maxBodyBytes)};
    if (t->request->aborted()) c = {t->request, WebResultKind::ConnectionError, "Request aborted"};
    t->worker->Stop(t, std::move(c));
  }
};

HttpClient& HttpClient::Instance() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {
  Engine::Instance().onInput.Add([this] { DeliverCompleted(); });
}

HttpClient::~HttpClient() {
  for (Worker::Transfer* t : worker_->active) {
    t->stopping = true;
    emscripten_fetch_close(t->fetch);
    delete t;
  }
}

WebRequestPtr HttpClient::Get(std::string url, const WebRequestOptions& options,
                              WebRequestCallback callback) {
  auto request = std::make_shared<WebRequest>(std::move(url));
  request->callback_ = std::move(callback);
  ++worker_->pending;
  std::string refused = RefusedUrlReason(request->url(), options);
  if (!refused.empty()) {
    worker_->completed.push_back({request, WebResultKind::ConnectionError, std::move(refused)});
    return request;
  }
  if (UrlScheme(request->url()) == "file") {
    worker_->completed.push_back(ReadLocalFile(request, options));
    return request;
  }
  auto* t = new Worker::Transfer{worker_.get(), request, options};
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(options.timeoutMs > 0 ? options.timeoutMs : 0);
  attr.userData = t;
  attr.onsuccess = Worker::OnSuccess;
  attr.onerror = Worker::OnError;
  attr.onprogress = Worker::OnProgress;
  worker_->active.push_back(t);
  t->fetch = emscripten_fetch(&attr, request->url().c_str());
  return request;
}

std::size_t HttpClient::DeliverCompleted() {
  // Aborted transfers still in flight are stopped here, between frames.
  for (Worker::Transfer* t : std::vector(worker_->active))
    if (t->request->aborted())
      worker_->Stop(t, {t->request, WebResultKind::ConnectionError, "Request aborted"});
  if (worker_->completed.empty()) return 0;
  std::vector<Completion> batch;
  batch.swap(worker_->completed);
  worker_->pending -= batch.size();
  for (Completion& c : batch)
    c.request->Deliver(c.kind, std::move(c.error), c.code, std::move(c.body));
  return batch.size();
}

std::size_t HttpClient::pendingCount() const {
  return worker_->pending;
}

}  // namespace zv::platform
