#pragma once

#include <string>
#include <string_view>

namespace zv::platform {

// The scheme of a URL in lower case ("https" for "HTTPS://a.b/"), or empty when the text
// does not start with a well-formed scheme followed by ':'.
std::string UrlScheme(std::string_view url);

// A file:// URL for an absolute local path, with the bytes a URL cannot carry escaped.
std::string FileUrl(std::string_view absolutePath);

}  // namespace zv::platform
