// The browser's C library declares sigaltstack but has none: a trap there ends the page's
// program in the browser itself, so there is no signal to take on another stack. The
// crash handler's call is answered as an unsupported one and its handlers stay unused.
#include <cerrno>
#include <csignal>

extern "C" int sigaltstack(const stack_t*, stack_t*) {
  errno = ENOSYS;
  return -1;
}
