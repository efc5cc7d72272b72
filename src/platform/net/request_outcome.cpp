/*
 * Decides which URLs may be fetched and reads file URLs into the same outcome form that network
 * transfers produce. The HTTP client asks RefusedUrlReason first and calls ReadLocalFile only for
 * an accepted file URL. Both paths share one text for a body over the limit.
 */
#include "platform/net/request_outcome.h"

#include <optional>

#include "platform/net/url.h"
#include "platform/storage/checked_file_reader.h"

namespace zv::platform {

std::string RefusedUrlReason(const std::string& url, const WebRequestOptions& options) {
  const std::string scheme = UrlScheme(url);
  // A file URL without allowFile falls through to the "not allowed" text at the end.
  if (scheme == "http" || scheme == "https" || (scheme == "file" && options.allowFile)) return {};
  if (url.empty()) return "The URL is empty";
  if (scheme.empty()) return "The URL has no scheme: " + url;
  return "URL scheme \"" + scheme + "\" is not allowed: " + url;
}

std::string BodyOverLimitError(std::size_t limit) {
  return "Response body is larger than the limit of " + std::to_string(limit) + " bytes";
}

RequestOutcome ReadLocalFile(const WebRequestPtr& request, const WebRequestOptions& options) {
  RequestOutcome c;
  c.request = request;
  const std::optional<std::string> path = FileUrlPath(request->url());
  if (!path || path->empty() || path->front() != '/') {
    // `kind` keeps its ConnectionError default here and in the failed read below, so only the
    // other results set it.
    c.error = "Not a local file URL: " + request->url();
    return c;
  }
  CheckedFileRead read = ReadCheckedFile(*path, options.maxBodyBytes, "a response body");
  using Status = CheckedFileRead::Status;
  if (read.status == Status::TooLarge) {
    c.kind = WebResultKind::DataProcessingError;
    c.error = BodyOverLimitError(options.maxBodyBytes);
  } else if (!read.ok()) {
    c.error = "Couldn't read a file:// file: " + read.error;
  } else {
    c.kind = WebResultKind::Success;
    c.body.assign(read.text.begin(), read.text.end());
  }
  return c;
}

}  // namespace zv::platform
