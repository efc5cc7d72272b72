#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "platform/net/web_request.h"

namespace zv::platform {

// HTTP(S) GET through libcurl on one worker thread (curl multi, so any number of requests
// run at once), started with the first such request; file:// reads of bundled documents
// are done at once by Get on the calling thread, bounded and never blocking. Outcomes are
// handed to the main thread in the engine's input phase of the next frame, so routines
// waiting on a request resume in that same frame and callbacks run there; neither ever
// runs on the worker.
// Only http, https and file URLs are taken (redirects only to http and https); any
// other scheme ends the request with a connection error saying so. Requests outlive an
// engine reset; a caller whose callback refers to scene objects aborts its request first.
class HttpClient {
 public:
  static HttpClient& Instance();

  // Starts a GET. The callback (optional) runs on the main thread once the request is
  // done, unless the request was aborted first.
  WebRequestPtr Get(std::string url, WebRequestCallback callback = {}) {
    return Get(std::move(url), WebRequestOptions{}, std::move(callback));
  }
  WebRequestPtr Get(std::string url, const WebRequestOptions& options,
                    WebRequestCallback callback = {});

  // Hands finished requests to their owners. The engine calls this every frame; it is
  // public for loops that run without the engine. Returns how many were delivered.
  std::size_t DeliverCompleted();

  // Requests started and not yet delivered.
  std::size_t pendingCount() const;
  // Whether curl and the worker thread have been started (by a first http(s) request).
  bool networkStarted() const;

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient();

 private:
  HttpClient();
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace zv::platform
