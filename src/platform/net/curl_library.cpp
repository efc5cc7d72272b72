/*
 * Opens libcurl at run time and fills a table of function pointers through which the HTTP client
 * makes its curl calls. Get runs Load once and keeps the result for the rest of the process, so a
 * failed load is not tried again. The pointers may be called only when `loaded` is true.
 */
#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <type_traits>

#include "engine/core/log.h"

namespace zv::platform {

const CurlLibrary& CurlLibrary::Get() {
  static const CurlLibrary library = [] {
    CurlLibrary l = Load(kFileName);
    if (!l.loaded) Log::Errorf("Network: {}; requests over http(s) fail", l.error);
    return l;
  }();
  return library;
}

CurlLibrary CurlLibrary::Load(const char* fileName) {
  CurlLibrary l;
  // RTLD_NOW makes unresolved symbols fail here, where the error can be reported, instead of at
  // some later call.
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    l.error = std::string("cannot open ") + fileName + ": " + (why ? why : "unknown error");
    return l;
  }
  std::string missing;
  auto resolve = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    // Only the first missing name is kept for the error text.
    if (function == nullptr && missing.empty()) missing = name;
  };
  resolve(l.global_init, "curl_global_init");
  resolve(l.easy_init, "curl_easy_init");
  resolve(l.easy_setopt, "curl_easy_setopt");
  resolve(l.easy_getinfo, "curl_easy_getinfo");
  resolve(l.easy_cleanup, "curl_easy_cleanup");
  resolve(l.easy_strerror, "curl_easy_strerror");
  resolve(l.multi_init, "curl_multi_init");
  resolve(l.multi_add_handle, "curl_multi_add_handle");
  resolve(l.multi_remove_handle, "curl_multi_remove_handle");
  resolve(l.multi_perform, "curl_multi_perform");
  resolve(l.multi_info_read, "curl_multi_info_read");
  resolve(l.multi_poll, "curl_multi_poll");
  resolve(l.multi_wakeup, "curl_multi_wakeup");
  resolve(l.multi_cleanup, "curl_multi_cleanup");
  if (!missing.empty()) {
    dlclose(handle);
    // A fresh object is returned because `l` may already hold pointers into the library just
    // closed.
    CurlLibrary none;
    none.error = std::string(fileName) + " has no " + missing;
    return none;
  }
  // The handle stays open: its functions are used until the process ends.
  l.loaded = true;
  return l;
}

}  // namespace zv::platform
