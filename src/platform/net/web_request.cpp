/*
 * Moves a request to its final result, either through Abort or through Deliver, both of which
 * store it with Complete. Whichever comes first wins, since each returns early once the request is
 * done.
 */
#include "platform/net/web_request.h"

namespace zv::platform {

std::string_view WebResultKindName(WebResultKind kind) {
  switch (kind) {
    case WebResultKind::InProgress:
      return "in progress";
    case WebResultKind::Success:
      return "success";
    case WebResultKind::ConnectionError:
      return "connection error";
    case WebResultKind::ProtocolError:
      return "protocol error";
    case WebResultKind::DataProcessingError:
      return "data processing error";
  }
  return "unknown";
}

void WebRequest::Abort() {
  if (done()) return;
  aborted_ = true;
  // An aborted request never calls back, and whatever the callback captured is released now.
  callback_ = nullptr;
  Complete(WebResultKind::ConnectionError, "Request aborted", 0, {});
}

void WebRequest::Complete(WebResultKind kind, std::string error, long code,
                          std::vector<std::uint8_t> body) {
  result_ = kind;
  error_ = std::move(error);
  responseCode_ = code;
  body_ = std::move(body);
}

void WebRequest::Deliver(WebResultKind kind, std::string error, long code,
                         std::vector<std::uint8_t> body) {
  if (done()) return;  // aborted meanwhile
  Complete(kind, std::move(error), code, std::move(body));
  // Taken out of the request first, so captured objects, perhaps the request itself, are not kept
  // alive after the call.
  WebRequestCallback callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback(*this);
}

std::string WebRequest::TakeText() {
  std::string text(body_.begin(), body_.end());
  // Swapping with an empty vector frees the memory, which clear() would not; a second call returns
  // empty text.
  std::vector<std::uint8_t>().swap(body_);
  return text;
}

}  // namespace zv::platform
