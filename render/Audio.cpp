/*
 * Mixes sound clips into one mono SDL output. Play queues a voice, and SDL's audio thread calls
 * Callback to add up the queued voices. Both sides share the voices and the volume, so with a
 * device open the setters change them under the device lock, which SDL itself holds while the
 * callback runs.
 */
#include "Audio.h"

#include <algorithm>
#include <cstring>

namespace korvanne::render {

SdlAudioDevice::SdlAudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{}, have{};
  want.freq = AudioClip::SampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  // SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // SDL opens a device paused, so no callback runs before this call.
  if (device_) SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudioDevice::Play(const AudioClip& clip) {
  if (!device_ || !clip.samples) return;
  SDL_LockAudioDevice(device_);
  if (voices_.size() < 24) voices_.push_back({clip.samples, 0});  // more would only be noise
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::SetMasterVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (!device_) {
    volume_ = volume;
    return;
  }
  SDL_LockAudioDevice(device_);
  volume_ = volume;
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Callback(void* userdata, Uint8* stream, int len) {
  auto* self = static_cast<SdlAudioDevice*>(userdata);
  float* out = reinterpret_cast<float*>(stream);
  const size_t n = static_cast<size_t>(len) / sizeof(float);
  // SDL does not clear the buffer, and voices are added onto it, so it must start from silence.
  std::fill(out, out + n, 0.0f);
  for (auto& v : self->voices_) {
    const auto& s = *v.samples;
    for (size_t i = 0; i < n && v.pos < s.size(); ++i, ++v.pos) out[i] += s[v.pos] * 0.6f;
  }
  std::erase_if(self->voices_, [](const Voice& v) { return v.pos >= v.samples->size(); });
  // Two full-scale voices sum to 1.2, which at volume 1 is clipped to 1.0.
  for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i] * self->volume_, -1.0f, 1.0f);
}

}  // namespace korvanne::render
