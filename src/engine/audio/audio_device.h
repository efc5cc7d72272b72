#pragma once

#include <future>
#include <memory>

#include "engine/audio/audio_backend.h"

namespace zv {

// The process's sound output. It starts silent; the app opens it once at start-up,
// before any channel exists, to reach the real device (unless muted or headless).
class AudioDevice {
 public:
  static AudioDevice& Instance();

  // enabled false keeps the silent back-end. Returns true when a device is in use.
  // Once channels exist the back-end is kept, as their voices belong to it.
  bool Open(bool enabled);
  // Opens the device on a thread of its own, so that a slow sound server does not hold
  // up the first frame. The first use of the back-end takes the device over, waiting for
  // it only if it is still opening; until then nothing has been played.
  void OpenInBackground(bool enabled);
  // Takes over a device opened in the background (waiting for it); nothing otherwise.
  void FinishOpening();

  bool silent() { return backend().silent(); }
  AudioBackend& backend() {
    if (opening_.valid()) FinishOpening();
    return *backend_;
  }

 private:
  AudioDevice();
  std::unique_ptr<AudioBackend> backend_;
  std::future<std::unique_ptr<AudioBackend>> opening_;
};

}  // namespace zv
