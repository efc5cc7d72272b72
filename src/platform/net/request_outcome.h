#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/web_request.h"

namespace zv::platform {

// How one request ended, made wherever it ends and handed to the main thread.
struct RequestOutcome {
  WebRequestPtr request;
  WebResultKind kind = WebResultKind::ConnectionError;
  std::string error;
  long code = 0;
  std::vector<std::uint8_t> body;
};

// Why a URL is not fetched at all (a plain reason, fit for the log), or "" when it may be.
std::string RefusedUrlReason(const std::string& url, const WebRequestOptions& options);

std::string BodyOverLimitError(std::size_t limit);

// A local document read here and now: bounded by the request's cap, only a regular file
// (a FIFO or a device in its place fails at once instead of blocking), no thread involved.
// So bundled documents are ready on the next frame, whatever the machine's load.
RequestOutcome ReadLocalFile(const WebRequestPtr& request, const WebRequestOptions& options);

}  // namespace zv::platform
