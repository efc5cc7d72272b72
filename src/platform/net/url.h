#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv::platform {

// The scheme of a URL in lower case ("https" for "HTTPS://a.b/"), or empty when the text
// does not start with a well-formed scheme followed by ':'.
std::string UrlScheme(std::string_view url);

// A file:// URL for an absolute local path, with the bytes a URL cannot carry escaped.
std::string FileUrl(std::string_view absolutePath);

// The local path a file:// URL names ("file:///a/b%20c" is "/a/b c"), or none when the URL
// is not a file URL of this machine (another host), is not absolute, or escapes badly
// (a stray '%' or an escaped NUL). A query or fragment is not part of the path.
std::optional<std::string> FileUrlPath(std::string_view url);

}  // namespace zv::platform
