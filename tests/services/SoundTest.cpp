/*
 * Checks that synthesized clips keep within their limits and that game actions reach the audio
 * device as the right clips. The controllers turn an action into a named clip, and NullAudioDevice
 * records each play with its name, variant and volume instead of sounding it. Tests clear that
 * record, act, and then read it by position. SoundElement gets its device and random source as
 * pointers, so its choice of variant can be tested with a fixed seed and no game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/Random.h"
#include "services/Sound.h"
#include "support/TestGame.h"

namespace korvanne {
namespace {

TEST(SoundSynthesis, ClipsAreShortBoundedRepeatableAndVariantsDiffer) {
  for (const char* name : {"TreeCut", "TreeFall", "Scythe", "ScytheEnd", "Pickaxe", "PickaxeEnd",
                           "Fishrot", "FishrotEnd", "LevelUp", "BuildingUpgrade"}) {
    const AudioClip a = SynthesizeSound(name, 0), b = SynthesizeSound(name, 1);
    ASSERT_TRUE(a.samples && b.samples) << name;
    EXPECT_GT(a.Seconds(), 0.05f) << name;
    EXPECT_LT(a.Seconds(), 1.5f) << name;
    const auto [lo, hi] = std::minmax_element(a.samples->begin(), a.samples->end());
    EXPECT_GE(*lo, -1.0f) << name;
    EXPECT_LE(*hi, 1.0f) << name;
    EXPECT_GT(*hi, 0.3f) << name;  // audible, not silence
    // The same name and variant must give identical samples, so synthesis may not depend on the
    // time or on earlier calls.
    EXPECT_EQ(*a.samples, *SynthesizeSound(name, 0).samples) << name;
    EXPECT_NE(*a.samples, *b.samples) << name;
  }
}

class SoundTest : public ::testing::Test {
 protected:
  test::TestGame t;
  // Boots during member initialization; t must come before gm, and gm before device, as each is
  // obtained from the one above.
  GameManager& gm = t.Boot();
  NullAudioDevice& device = gm.SoundController_.NullDevice();
};

TEST_F(SoundTest, StrikesAndCutsPlayTheirInstrumentsSounds) {
  const struct {
    ExperienceKind kind;
    const char *strike, *cut;
  } cases[] = {{ExperienceKind::Axe, "TreeCut", "TreeFall"},
               {ExperienceKind::Scythe, "Scythe", "ScytheEnd"},
               {ExperienceKind::Pickaxe, "Pickaxe", "PickaxeEnd"},
               {ExperienceKind::Fishrod, "Fishrot", "FishrotEnd"}};
  for (const auto& c : cases) {
    // Each case reads positions 0 and 1, so plays from start-up or the previous case have to go.
    device.played.clear();
    gm.SoundController_.Mining(c.kind);
    gm.SoundController_.Mined(c.kind);
    ASSERT_EQ(device.played.size(), 2u);
    EXPECT_EQ(device.played[0].name, c.strike);
    EXPECT_EQ(device.played[1].name, c.cut);
  }
}

TEST_F(SoundTest, ThePlayerKindIsSilent) {
  device.played.clear();
  gm.SoundController_.Mining(ExperienceKind::Player);
  gm.SoundController_.Mined(ExperienceKind::Player);
  EXPECT_TRUE(device.played.empty());
}

TEST_F(SoundTest, LevelUpAndUpgradeHaveTheirOwnSounds) {
  device.played.clear();
  gm.AudioController_.PlayLevelUp();
  gm.AudioController_.Upgrade();
  ASSERT_EQ(device.played.size(), 2u);
  EXPECT_EQ(device.played[0].name, "LevelUp");
  EXPECT_EQ(device.played[1].name, "BuildingUpgrade");
}

TEST_F(SoundTest, TheMasterVolumeIsWhatThePlaysGetAndSurvivesADeviceChange) {
  gm.SoundController_.SetMasterVolume(0.0f);
  device.played.clear();
  // A muted play still reaches the device, recorded with volume 0.
  gm.SoundController_.Mining(ExperienceKind::Axe);
  ASSERT_EQ(device.played.size(), 1u);
  EXPECT_FLOAT_EQ(device.played[0].volume, 0.0f);
  NullAudioDevice other;
  // The new device was never told the volume by the test, so the controller has to pass it on.
  gm.SoundController_.SetDevice(&other);
  gm.SoundController_.Mining(ExperienceKind::Axe);
  ASSERT_EQ(other.played.size(), 1u);
  EXPECT_FLOAT_EQ(other.MasterVolume(), 0.0f);
  // other is destroyed before the fixture's game, so the controller must let go of it first.
  gm.SoundController_.SetDevice(nullptr);
}

TEST(SoundElementTest, VariantsArePickedUniformly) {
  SeededRandom random(11);
  NullAudioDevice device;
  SoundElement single = SoundElement::Make("Pickaxe", 1, &device, &random);
  for (int i = 0; i < 50; ++i) single.Play();
  EXPECT_TRUE(std::all_of(device.played.begin(), device.played.end(),
                          [](const auto& p) { return p.variant == 0; }));
  device.played.clear();
  SoundElement three = SoundElement::Make("Pickaxe", 3, &device, &random);
  const int n = 3000;
  for (int i = 0; i < n; ++i) three.Play();
  std::map<int, int> counts;
  for (const auto& p : device.played) ++counts[p.variant];
  ASSERT_EQ(counts.size(), 3u);
  // With 3000 plays each variant should get about 1000, give or take 200. The fixed seed makes the
  // counts repeatable.
  for (const auto& [variant, count] : counts) EXPECT_NEAR(count, n / 3, n / 15) << variant;
}

TEST(SoundElementTest, TheNullDeviceKeepsOnlyTheLatestPlays) {
  NullAudioDevice device;
  AudioClip clip;
  // Variants run from 0 to kKept + 9. The ten oldest are dropped, so the record starts at variant
  // 10.
  for (size_t i = 0; i < NullAudioDevice::kKept + 10; ++i) {
    clip.variant = static_cast<int>(i);
    device.Play(clip);
  }
  ASSERT_EQ(device.played.size(), NullAudioDevice::kKept);
  EXPECT_EQ(device.played.front().variant, 10);
  EXPECT_EQ(device.played.back().variant, static_cast<int>(NullAudioDevice::kKept) + 9);
}

}  // namespace
}  // namespace korvanne
