#pragma once

#include <curl/curl.h>

#include <string>

namespace zv::platform {

// libcurl, opened with dlopen on the first network request rather than linked: it and the
// TLS, Kerberos and LDAP libraries it pulls in are a large part of the dynamic loader's
// work at start, and a game whose documents are all bundled never needs them. Only the
// functions HttpClient calls are resolved, once, all or none.
struct CurlLibrary {
  // The library's file name, as the package and the portable folder provide it.
  static constexpr const char* kFileName = "libcurl.so.4";

  // Opens and resolves kFileName on the first call (thread-safe); the same object
  // afterwards. A failure is logged once as an error.
  static const CurlLibrary& Get();
  // Opens and resolves the library at fileName (a name the loader searches for, or a path).
  static CurlLibrary Load(const char* fileName);

  // Whether every function below is there; otherwise `error` says why, and the library
  // (if it opened) is closed again.
  bool loaded = false;
  std::string error;

  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
};

}  // namespace zv::platform
