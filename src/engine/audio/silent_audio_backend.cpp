/*
 * Hands out voice ids and counts the live ones, keeping nothing else per voice.
 */
#include "engine/audio/silent_audio_backend.h"

namespace zv {

AudioBackend::Voice SilentAudioBackend::CreateVoice() {
  ++voices_;
  // Skips 0 when the counter wraps, as 0 means no voice.
  if (++next_ == 0) ++next_;
  return next_;
}

void SilentAudioBackend::DestroyVoice(Voice voice) {
  if (voice != 0 && voices_ > 0) --voices_;
}

}  // namespace zv
