#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace zv {

// The process's sound output. It starts silent; the app calls Open once at start-up,
// before any channel exists, to reach the real device (unless muted or headless).
class AudioDevice {
 public:
  static AudioDevice& Instance();

  // enabled false keeps the silent back-end. Returns true when a device is in use.
  // Once channels exist the back-end is kept, as their voices belong to it.
  bool Open(bool enabled);
  bool silent() const { return backend_->silent(); }
  AudioBackend& backend() { return *backend_; }

 private:
  AudioDevice();
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace zv
