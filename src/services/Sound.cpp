/*
 * Synthesises the game's sound effects in code and plays them through an exchangeable audio
 * device. SynthesizeSound picks a voice function by name, and Render samples it, fades the ends
 * and levels the loudness. SoundElement groups the variants of one sound, SoundController keeps
 * the mining sounds and AudioController the two reward sounds. Both build their clips on first use
 * and point their elements at the current device again when it changes, since an element holds a
 * plain pointer to it.
 */
#include "services/Sound.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/GameManager.h"
#include "platform/Random.h"

namespace korvanne {

namespace {

constexpr float kPi = 3.14159265f;

// A tiny deterministic noise source: the clips never depend on the game's random draws.
struct Noise {
  uint32_t state;
  float Next() {
    // The multiplication wraps at 32 bits by design, which unsigned arithmetic defines, so a given
    // seed yields the same sequence on each platform.
    state = state * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, and maps them to -1 up to just below
    // 1; a state of 0x80000000 gives 0.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// An FNV-1a hash of the name, mixed with the variant so that variants of one sound get different
// noise. Variant 0 leaves the hash as it is.
uint32_t Seed(const std::string& name, int variant) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h ^ (static_cast<uint32_t>(variant) * 2654435761u);
}

using Voice = std::function<float(float t, Noise& n)>;

std::vector<float> Render(float seconds, Noise& noise, const Voice& voice) {
  // The voice must be called once per sample and in order, because the noise and the filters carry
  // state from one sample to the next.
  const int n = static_cast<int>(seconds * AudioClip::SampleRate);
  std::vector<float> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    out[static_cast<size_t>(i)] = voice(static_cast<float>(i) / AudioClip::SampleRate, noise);
  // Short fades at both ends so no clip clicks, then a common loudness.
  const int fade = std::min(n / 4, AudioClip::SampleRate / 400);
  // The fade is 22050 / 400 = 55 samples, about 2.5 ms, and at most a quarter of the clip so that
  // the two ends never overlap. The first and last samples become exactly 0.
  for (int i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / fade;
    out[static_cast<size_t>(i)] *= k;
    out[static_cast<size_t>(n - 1 - i)] *= k;
  }
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  // A silent clip is left alone, which avoids dividing by zero; otherwise the loudest sample ends
  // at 0.7, leaving headroom when clips overlap.
  if (peak > 0)
    for (float& v : out) v *= 0.7f / peak;
  return out;
}

// One-pole low-pass filter state for noise colouring.
struct LowPass {
  float y = 0;
  // Moves y by the fraction k towards x: from 0 with x = 1 and k = 0.5 it returns 0.5, then 0.75.
  // A smaller k gives a duller sound.
  float Step(float x, float k) { return y += k * (x - y); }
};

}  // namespace

AudioClip SynthesizeSound(const std::string& name, int variant) {
  Noise noise{Seed(name, variant)};
  // Variants 0 and 3 share a pitch and differ just in their noise.
  const float pitch = 1.0f + 0.08f * static_cast<float>(variant % 3 - 1);  // 0.92, 1, 1.08
  // The filters are shared pointers because the lambdas capture by value and cannot change a
  // captured copy; each call makes new ones, so no state leaks between clips.
  auto lp = std::make_shared<LowPass>();
  auto lp2 = std::make_shared<LowPass>();
  Voice v;
  float seconds = 0.3f;
  if (name == "TreeCut") {  // a chop: woody thump and a bright crack
    seconds = 0.22f;
    v = [=](float t, Noise& n) {
      const float thump = std::sin(2 * kPi * 140 * pitch * t) * std::exp(-t * 30);
      const float crack = lp->Step(n.Next(), 0.5f) * std::exp(-t * 45);
      return 0.8f * thump + 0.9f * crack;
    };
  } else if (name == "TreeFall") {  // a creak, then the crash of branches
    seconds = 1.1f;
    v = [=](float t, Noise& n) {
      // The creak slides from 220 down to 100 Hz over the first half second, and the crash starts
      // at 0.45 s so that the two overlap briefly.
      const float f = (220 - 120 * std::min(t / 0.5f, 1.0f)) * pitch;
      const float creak =
          (t < 0.5f ? 0.4f : 0.0f) * std::sin(2 * kPi * f * t + 3 * std::sin(2 * kPi * 23 * t));
      const float crash =
          t > 0.45f ? lp->Step(n.Next(), 0.25f) * std::exp(-(t - 0.45f) * 5) * 1.4f : 0;
      const float boom =
          t > 0.45f ? std::sin(2 * kPi * 60 * (t - 0.45f)) * std::exp(-(t - 0.45f) * 8) : 0;
      return creak + crash + 0.7f * boom;
    };
  } else if (name == "Scythe") {  // a swish of air
    seconds = 0.26f;
    v = [=](float t, Noise& n) {
      // Half a sine wave: zero at both ends and strongest at 0.13 s. Its length has to match
      // seconds.
      const float env = std::sin(kPi * std::min(t / 0.26f, 1.0f));
      const float hi = n.Next() - lp->Step(n.Next(), 0.2f * pitch);
      return hi * env * env;
    };
  } else if (name == "ScytheEnd") {  // stalks rustling down
    seconds = 0.45f;
    v = [=](float t, Noise& n) {
      const float trem = 0.6f + 0.4f * std::sin(2 * kPi * 17 * pitch * t);
      return lp->Step(n.Next(), 0.35f) * trem * std::exp(-t * 7);
    };
  } else if (name == "Pickaxe") {  // a metallic clink on stone
    seconds = 0.35f;
    v = [=](float t, Noise& n) {
      const float ring = std::sin(2 * kPi * 1250 * pitch * t) +
                         0.6f * std::sin(2 * kPi * 2870 * pitch * t) +
                         0.3f * std::sin(2 * kPi * 4130 * pitch * t);
      return ring * std::exp(-t * 18) * 0.5f + n.Next() * std::exp(-t * 120) * 0.6f;
    };
  } else if (name == "PickaxeEnd") {  // the stone cracks apart
    seconds = 0.7f;
    v = [=](float t, Noise& n) {
      const float crunch = lp->Step(n.Next(), 0.3f) * std::exp(-t * 6);
      // A gate that opens 23 times a second at pitch 1, for 8% of each cycle, so the noise comes
      // as separate clicks.
      const float clicks =
          std::fmod(t * 23 * pitch, 1.0f) < 0.08f ? n.Next() * std::exp(-t * 4) : 0;
      return crunch + 0.6f * clicks + 0.4f * std::sin(2 * kPi * 80 * t) * std::exp(-t * 10);
    };
  } else if (name == "Fishrot") {  // a line dropping into water: a plop
    seconds = 0.25f;
    v = [=](float t, Noise&) {
      // As f itself multiplies t, the heard frequency rises twice as far as f: from 280 to about
      // 2080 Hz at pitch 1.
      const float f = (280 + 900 * t / 0.25f) * pitch;
      return std::sin(2 * kPi * f * t) * std::exp(-t * 22);
    };
  } else if (name == "FishrotEnd") {  // a splash and bubbles
    seconds = 0.7f;
    v = [=](float t, Noise& n) {
      const float splash = lp->Step(n.Next(), 0.4f) * std::exp(-t * 9);
      const float bubble = std::sin(2 * kPi * (500 + 300 * std::sin(2 * kPi * 9 * t)) * pitch * t) *
                           std::exp(-t * 5) * 0.3f;
      return splash + bubble;
    };
  } else if (name == "LevelUp") {  // a rising arpeggio
    seconds = 0.8f;
    v = [=](float t, Noise&) {
      static const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
      // Each note lasts 0.13 s: t = 0.30 gives index 2. The cap lets the last note ring from 0.39
      // s to the end, and local restarts the decay with each note.
      const int i = std::min(static_cast<int>(t / 0.13f), 3);
      const float local = t - 0.13f * static_cast<float>(i);
      const float f = notes[i] * pitch;
      return (std::sin(2 * kPi * f * t) + 0.3f * std::sin(4 * kPi * f * t)) * std::exp(-local * 6);
    };
  } else if (name == "BuildingUpgrade") {  // three hammer knocks and a chime
    seconds = 1.0f;
    v = [=](float t, Noise& n) {
      // k starts over every 0.18 s, which gives three knocks before the 0.54 s limit below.
      const float k = std::fmod(t, 0.18f);
      const float knock =
          t < 0.54f ? (lp2->Step(n.Next(), 0.3f) + std::sin(2 * kPi * 180 * t)) * std::exp(-k * 40)
                    : 0;
      const float chime =
          t > 0.55f ? std::sin(2 * kPi * 880 * pitch * t) * std::exp(-(t - 0.55f) * 5) : 0;
      return knock + chime;
    };
  } else {
    seconds = 0.05f;
    v = [](float t, Noise& n) { return n.Next() * std::exp(-t * 100); };
  }
  AudioClip clip;
  clip.name = name;
  clip.variant = variant;
  // The samples sit behind a shared pointer to const data, so copying a clip or a whole
  // SoundElement does not copy the audio.
  clip.samples = std::make_shared<const std::vector<float>>(Render(seconds, noise, v));
  return clip;
}

void SoundElement::Play() {
  // An element without clips or device stays silent, so it may be played before it is set up.
  if (Audio.empty() || !device) return;
  // Without a random source the first variant plays. The clamp below keeps the index valid
  // whatever Range returns.
  const int i = random ? random->Range(0, static_cast<int>(Audio.size())) : 0;
  device->Play(Audio[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(Audio.size()) - 1))]);
}

SoundElement SoundElement::Make(const std::string& name, int variants, IAudioDevice* device,
                                IRandom* random) {
  SoundElement e;
  for (int i = 0; i < variants; ++i) e.Audio.push_back(SynthesizeSound(name, i));
  e.device = device;
  e.random = random;
  return e;
}

SoundHolder& SoundController::Holder() {
  if (!holder_) {
    // Synthesis is the costly part, so the 8 x 3 clips are made once. The elements take the device
    // of this moment, which is why Initialize rebinds its copies.
    holder_ = std::make_unique<SoundHolder>();
    IAudioDevice* d = &Device();
    IRandom* r = &gm.Cosmetic();
    SoundHolder& h = *holder_;
    h.TreeCut = SoundElement::Make("TreeCut", Variants, d, r);
    h.TreeFall = SoundElement::Make("TreeFall", Variants, d, r);
    h.Scythe = SoundElement::Make("Scythe", Variants, d, r);
    h.ScytheEnd = SoundElement::Make("ScytheEnd", Variants, d, r);
    h.Pickaxe = SoundElement::Make("Pickaxe", Variants, d, r);
    h.PickaxeEnd = SoundElement::Make("PickaxeEnd", Variants, d, r);
    h.Fishrot = SoundElement::Make("Fishrot", Variants, d, r);
    h.FishrotEnd = SoundElement::Make("FishrotEnd", Variants, d, r);
  }
  return *holder_;
}

void SoundController::Initialize() {
  // Play doubles as the initialised flag that Mining and Mined test.
  Play = this;
  SoundHolder& h = Holder();
  Mining_TreeCut = h.TreeCut;
  Mining_Scythe = h.Scythe;
  Mining_Pickaxe = h.Pickaxe;
  Mining_Fishrod = h.Fishrot;
  Mined_TreeCut = h.TreeFall;
  Mined_Scythe = h.ScytheEnd;
  Mined_Pickaxe = h.PickaxeEnd;
  Mined_Fishrod = h.FishrotEnd;
  Rebind();
}

void SoundController::SetDevice(IAudioDevice* device) {
  // The volume is read before the switch, while Device() still means the old output, and then
  // carried to the new one. Passing null returns to the null device.
  const float volume = Device().MasterVolume();
  device_ = device;
  Device().SetMasterVolume(volume);
  Rebind();
}

void SoundController::Rebind() {
  // Covers the controller's own copies, not the elements in holder_. A sound added to the class
  // has to be listed here too, or it keeps the old device.
  for (SoundElement* e : {&Mining_TreeCut, &Mining_Scythe, &Mining_Pickaxe, &Mining_Fishrod,
                          &Mined_TreeCut, &Mined_Scythe, &Mined_Pickaxe, &Mined_Fishrod})
    e->device = &Device();
}

SoundElement* SoundController::MiningElement(ExperienceKind instrument) {
  switch (instrument) {
    case ExperienceKind::Axe:
      return &Mining_TreeCut;
    case ExperienceKind::Scythe:
      return &Mining_Scythe;
    case ExperienceKind::Pickaxe:
      return &Mining_Pickaxe;
    case ExperienceKind::Fishrod:
      return &Mining_Fishrod;
    // Kinds without an instrument give null, which Mining treats as no sound.
    default:
      return nullptr;
  }
}

SoundElement* SoundController::MinedElement(ExperienceKind instrument) {
  switch (instrument) {
    case ExperienceKind::Axe:
      return &Mined_TreeCut;
    case ExperienceKind::Scythe:
      return &Mined_Scythe;
    case ExperienceKind::Pickaxe:
      return &Mined_Pickaxe;
    case ExperienceKind::Fishrod:
      return &Mined_Fishrod;
    default:
      return nullptr;
  }
}

void SoundController::Mining(ExperienceKind instrument) {
  if (!Play) Initialize();
  if (SoundElement* e = MiningElement(instrument)) PlaySound(*e);
}

void SoundController::Mined(ExperienceKind instrument) {
  if (!Play) Initialize();
  if (SoundElement* e = MinedElement(instrument)) PlaySound(*e);
}

void AudioController::Ensure() {
  IAudioDevice* d = &gm.SoundController_.Device();
  // Empty clips mean first use. Afterwards just the device is compared, so a SetDevice call on the
  // other controller is noticed at the next play.
  if (LevelUp.Audio.empty()) {
    LevelUp = SoundElement::Make("LevelUp", 1, d, &gm.Cosmetic());
    BuildingUpgrade = SoundElement::Make("BuildingUpgrade", 1, d, &gm.Cosmetic());
  }
  if (boundTo_ != d) {
    LevelUp.device = BuildingUpgrade.device = d;
    boundTo_ = d;
  }
}

void AudioController::PlayLevelUp() {
  Ensure();
  LevelUp.Play();
}

void AudioController::Upgrade() {
  Ensure();
  BuildingUpgrade.Play();
}

}  // namespace korvanne
