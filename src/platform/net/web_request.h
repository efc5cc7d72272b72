#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv::platform {

// How a web request ended.
enum class WebResultKind {
  InProgress,
  Success,
  // No answer: unreachable host, refused or dropped connection, time-out, bad scheme,
  // missing local file, aborted.
  ConnectionError,
  // The server answered with an HTTP error status (400 and up); the body is kept.
  ProtocolError,
  // An answer came but could not be taken: over the size cap, bad content encoding.
  DataProcessingError,
};

std::string_view WebResultKindName(WebResultKind kind);

struct WebRequestOptions {
  // Limits that keep a bad or hostile server from hanging or flooding the game.
  long connectTimeoutMs = 10'000;
  long timeoutMs = 30'000;  // the whole request, redirects included
  std::size_t maxBodyBytes = 8u << 20;
  // file:// is for documents that ship with the game, so it is off unless the caller
  // asks for it: a URL that comes from outside (a downloaded document) must not be able
  // to read local files.
  bool allowFile = false;
};

class WebRequest;
using WebRequestCallback = std::function<void(const WebRequest&)>;

// One HTTP GET (or file:// read). Made by HttpClient::Get; the outcome is filled in on
// the main thread, so everything here is read on the main thread. A routine can wait for
// it with `co_await *request` (or `co_await request` on the shared pointer).
class WebRequest {
 public:
  explicit WebRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  bool done() const { return result_ != WebResultKind::InProgress; }
  bool succeeded() const { return result_ == WebResultKind::Success; }
  WebResultKind result() const { return result_; }
  // Empty on success; otherwise what went wrong, fit for a log line.
  const std::string& error() const { return error_; }
  // HTTP status (0 for file:// and when there was no answer).
  long responseCode() const { return responseCode_; }
  const std::vector<std::uint8_t>& body() const { return body_; }
  // The body as text (the bytes as they came; documents are UTF-8).
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  // The body as text, taken out of the request so that a large document is not held
  // twice; body() is empty afterwards.
  std::string TakeText();

  // Stops the request: it ends at once as a connection error "Request aborted", and its
  // callback is not called.
  void Abort();
  bool aborted() const { return aborted_; }

 private:
  friend class HttpClient;
  void Complete(WebResultKind kind, std::string error, long code, std::vector<std::uint8_t> body);
  // Completes a request that is still running and calls its callback once (the callback is
  // moved out first, so what it holds is released once it has run).
  void Deliver(WebResultKind kind, std::string error, long code, std::vector<std::uint8_t> body);

  std::string url_;
  WebResultKind result_ = WebResultKind::InProgress;
  std::string error_;
  long responseCode_ = 0;
  std::vector<std::uint8_t> body_;
  WebRequestCallback callback_;
  // Read by the worker thread to stop the transfer.
  std::atomic<bool> aborted_{false};
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

}  // namespace zv::platform
