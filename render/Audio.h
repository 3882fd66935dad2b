#pragma once
// The SDL audio output: mixes the clips the game plays, scaled by the master volume.
#include <SDL.h>

#include <memory>
#include <mutex>
#include <vector>

#include "services/Sound.h"

namespace korvanne::render {

class SdlAudioDevice final : public IAudioDevice {
 public:
  // Opens the default output; Ok() is false when there is none (the game then stays silent).
  SdlAudioDevice();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  bool Ok() const { return device_ != 0; }

  void Play(const AudioClip& clip) override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return volume_; }

 private:
  static void Callback(void* self, Uint8* stream, int len);
  struct Voice {
    std::shared_ptr<const std::vector<float>> samples;
    size_t pos = 0;
  };
  SDL_AudioDeviceID device_ = 0;
  std::vector<Voice> voices_;  // touched under the device lock only
  float volume_ = 1.0f;
};

}  // namespace korvanne::render
