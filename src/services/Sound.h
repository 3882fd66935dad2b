#pragma once
// Sound effects: short clips synthesised at start-up, several variants per sound so repeated
// strikes differ, played through an audio device. Headless games use the null device, which
// records what was played lately.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/Enums.h"

namespace korvanne {

class GameManager;
class IRandom;

struct AudioClip {
  static constexpr int SampleRate = 22050;
  std::string name;
  int variant = 0;
  std::shared_ptr<const std::vector<float>> samples;  // mono, -1..1
  float Seconds() const {
    return samples ? static_cast<float>(samples->size()) / SampleRate : 0.0f;
  }
};

// The engine's audio output: plays clips over each other, scaled by the master volume.
class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  virtual void Play(const AudioClip& clip) = 0;
  virtual void SetMasterVolume(float volume) = 0;  // 0 silent .. 1 full
  virtual float MasterVolume() const = 0;
};

class NullAudioDevice final : public IAudioDevice {
 public:
  struct Played {
    std::string name;
    int variant;
    float volume;  // the master volume it was played at
  };
  // The latest plays, oldest first; a headless game plays for days, so older ones are dropped.
  static constexpr size_t kKept = 4096;
  std::deque<Played> played;
  void Play(const AudioClip& clip) override {
    if (played.size() >= kKept) played.pop_front();
    played.push_back({clip.name, clip.variant, volume_});
  }
  void SetMasterVolume(float volume) override { volume_ = volume; }
  float MasterVolume() const override { return volume_; }

 private:
  float volume_ = 1.0f;
};

// Builds one variant of a named sound: "TreeCut", "TreeFall", "Scythe", "ScytheEnd", "Pickaxe",
// "PickaxeEnd", "Fishrot", "FishrotEnd", "LevelUp", "BuildingUpgrade". The same name and variant
// always give the same samples; an unknown name gives a short click.
AudioClip SynthesizeSound(const std::string& name, int variant);

// The variants of one sound; playing picks one at random.
class SoundElement {
 public:
  std::vector<AudioClip> Audio;
  IAudioDevice* device = nullptr;
  IRandom* random = nullptr;
  void Play();
  static SoundElement Make(const std::string& name, int variants, IAudioDevice* device,
                           IRandom* random);
};

// The eight mining sounds.
struct SoundHolder {
  SoundElement TreeCut, TreeFall, Scythe, ScytheEnd, Pickaxe, PickaxeEnd, Fishrot, FishrotEnd;
};

class SoundController {
 public:
  static constexpr int Variants = 3;
  explicit SoundController(GameManager& gm) : gm(gm) {}

  SoundController* Play = nullptr;  // the instance, once initialised

  // Synthesises the clips (also done on first use).
  void Initialize();
  void Mining(ExperienceKind instrument);
  void Mined(ExperienceKind instrument);
  static void PlaySound(SoundElement& element) { element.Play(); }

  // The output: the window's device, or the null device until one is given.
  void SetDevice(IAudioDevice* device);
  IAudioDevice& Device() { return device_ ? *device_ : null_; }
  NullAudioDevice& NullDevice() { return null_; }
  void SetMasterVolume(float volume) { Device().SetMasterVolume(volume); }
  // The sound table, loaded on first use and cached ("Holders/SoundHolder").
  SoundHolder& Holder();

 private:
  SoundElement* MiningElement(ExperienceKind instrument);
  SoundElement* MinedElement(ExperienceKind instrument);
  void Rebind();
  GameManager& gm;
  NullAudioDevice null_;
  IAudioDevice* device_ = nullptr;
  std::unique_ptr<SoundHolder> holder_;
  SoundElement Mining_TreeCut, Mining_Scythe, Mining_Pickaxe, Mining_Fishrod;
  SoundElement Mined_TreeCut, Mined_Scythe, Mined_Pickaxe, Mined_Fishrod;
};

// Level-up and building-upgrade sounds.
class AudioController {
 public:
  explicit AudioController(GameManager& gm) : gm(gm) {}
  SoundElement LevelUp, BuildingUpgrade;
  void PlayLevelUp();
  void Upgrade();

 private:
  void Ensure();
  GameManager& gm;
  IAudioDevice* boundTo_ = nullptr;
};

}  // namespace korvanne
