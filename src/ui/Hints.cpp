/*
 * Turns level and cap events into hint popups that appear once per record. An event becomes a text
 * key, the key is recorded, and only a newly recorded key goes on to look up a table row and raise
 * a toast. Setup must run first, since it counts the available sprites and hints whose icon falls
 * outside those counts are dropped. The popup side also owns the tutorial and its start pages,
 * whose accessors hide objects already marked destroyed.
 */
#include "ui/Hints.h"

#include <algorithm>
#include <memory>

#include "data/ItemMapper.h"
#include "data/Localization.h"
#include "game/GameManager.h"
#include "platform/Clock.h"
#include "record/Data.h"
#include "ui/UI.h"

namespace korvanne {

namespace {

constexpr HintIcon I(int set, int sprite) {
  return {false, set, sprite};
}
constexpr HintIcon E(int set, int sprite) {
  return {true, set, sprite};
}

// Instrument hints (texts from 1000, 2000, ...) show the instrument's own icon; element hints
// (texts from 1500, 2500, ...) the new element's.
const std::vector<HintRow> kPlayer = {
    {2, 1, I(2, 0)},
    {3, 2, I(3, 0)},
    {4, 3, I(4, 0)},
    {5, 0, I(0, 0)},
};

// Rows are matched by exact level, so levels between them bring no hint. From level 36 on, the
// instrument rows share text 1007 and differ only in their icon.
const std::vector<HintRow> kAxe = {
    {2, 1000, I(1, 3)},  {3, 1500, E(0, 1)},  {5, 1501, E(0, 2)},   {6, 1001, I(1, 1)},
    {10, 1502, E(0, 3)}, {11, 1002, I(1, 2)}, {16, 1003, I(1, 3)},  {18, 1503, E(0, 4)},
    {21, 1004, I(1, 4)}, {23, 1504, E(0, 5)}, {26, 1005, I(1, 5)},  {28, 1505, E(0, 6)},
    {31, 1006, I(1, 6)}, {33, 1506, E(0, 7)}, {36, 1007, I(1, 7)},  {38, 1507, E(0, 8)},
    {41, 1007, I(1, 8)}, {46, 1007, I(1, 9)}, {51, 1007, I(1, 10)},
};

const std::vector<HintRow> kScythe = {
    {4, 2000, I(2, 2)},  {5, 2500, E(1, 1)},  {6, 2001, I(2, 1)},  {9, 2501, E(1, 2)},
    {11, 2002, I(2, 2)}, {14, 2502, E(1, 3)}, {16, 2003, I(2, 3)}, {21, 2004, I(2, 4)},
    {22, 2503, E(1, 4)}, {26, 2005, I(2, 5)}, {29, 2504, E(1, 5)}, {31, 2006, I(2, 6)},
    {36, 2006, I(2, 7)}, {41, 2006, I(2, 8)}, {46, 2006, I(2, 8)},
};

const std::vector<HintRow> kPickaxe = {
    {4, 3000, I(3, 2)},  {5, 3500, E(2, 1)},  {6, 3001, I(3, 1)},  {9, 3501, E(2, 2)},
    {11, 3002, I(3, 2)}, {16, 3003, I(3, 3)}, {17, 3502, E(2, 3)}, {21, 3004, I(3, 4)},
    {24, 3503, E(2, 4)}, {26, 3005, I(3, 5)}, {31, 3006, I(3, 6)}, {36, 3006, I(3, 7)},
    {41, 3006, I(3, 8)}, {46, 3006, I(3, 8)},
};

const std::vector<HintRow> kFishrod = {
    {4, 4000, I(4, 2)},  {5, 4500, E(3, 1)},  {6, 4001, I(4, 1)},  {10, 4501, E(3, 2)},
    {11, 4002, I(4, 2)}, {16, 4003, I(4, 3)}, {17, 4502, E(3, 3)}, {21, 4004, I(4, 4)},
};

}  // namespace

// The returned reference points to a table that lives as long as the program. A value outside the
// enum gets an empty table, so callers can search the result without a check.
const std::vector<HintRow>& LevelHints(ExperienceKind kind) {
  switch (kind) {
    case ExperienceKind::Player:
      return kPlayer;
    case ExperienceKind::Axe:
      return kAxe;
    case ExperienceKind::Scythe:
      return kScythe;
    case ExperienceKind::Pickaxe:
      return kPickaxe;
    case ExperienceKind::Fishrod:
      return kFishrod;
  }
  static const std::vector<HintRow> none;
  return none;
}

HintRow CapHint(ExperienceKind kind) {
  switch (kind) {
    case ExperienceKind::Player:
      return {0, 900, I(0, 0)};
    case ExperienceKind::Axe:
      return {0, 1900, I(1, 2)};
    case ExperienceKind::Scythe:
      return {0, 2900, I(2, 2)};
    case ExperienceKind::Pickaxe:
      return {0, 3900, I(3, 2)};
    case ExperienceKind::Fishrod:
      return {0, 4900, I(4, 1)};
  }
  return {};
}

// These strings are stored in the record, so changing their format or the experience names would
// make hints already seen appear again.
std::string LevelHintKey(ExperienceKind kind, int level) {
  return std::string(ExperienceName(kind)) + " - " + std::to_string(level);
}

// Ends where a level key would have its number, so it cannot coincide with the key of any level.
std::string CapHintKey(ExperienceKind kind) {
  return std::string(ExperienceName(kind)) + " - ";
}

// Negative values are refused first because set is used as an array index. A valid sprite is below
// the set's count: with 9 sprites, index 8 passes and 9 does not.
bool HintIconHolders::Has(const HintIcon& icon) const {
  if (icon.sprite < 0 || icon.set < 0) return false;
  if (icon.element) return icon.set < 4 && icon.sprite < elementSprites[icon.set];
  return icon.set < 5 && icon.sprite < instrumentSprites[icon.set];
}

// ---- NotificationsControll ----

void NotificationsControll::Setup() {
  // One instrument sprite per five levels up to the highest level a kind can reach (the cap at
  // the top building level), and one element sprite per element of the instrument.
  const auto& data = *gm.ItemMapper.Data;
  // A village row's ID holds the building in the hundreds and the level in the last two digits:
  // 203 is building 2, level 3. Rows of buildings numbered above Fishery do not count towards the
  // top level.
  int top = 0;
  for (const auto& row : data.VillageResources)
    if (row.ID / 100 <= static_cast<int>(Building::Fishery)) top = std::max(top, row.ID % 100);
  // A top building level of 9 gives a highest level of 50, and 49 / 5 + 1 makes 10 sprites,
  // indexes 0 to 9. A hint with sprite 10, such as the axe's at level 51, then needs a top level
  // of 10.
  const int highest = 5 * top + 5;
  for (int& n : InstrumentIcons.instrumentSprites) n = (highest - 1) / 5 + 1;
  // Cleared before counting, so running Setup again does not add the elements twice.
  for (int& n : InstrumentIcons.elementSprites) n = 0;
  for (const auto& e : data.Elements) {
    // Element sets start at 0 while instruments start at 1, hence the shift. Elements whose type
    // falls outside the four sets are skipped.
    const int set = static_cast<int>(e.MiningType) - 1;
    if (set >= 0 && set < 4) ++InstrumentIcons.elementSprites[set];
  }
}

// Asking also records the key, so calling this merely to look would use up the hint.
bool NotificationsControll::Check(const std::string& id) {
  return gm.Data.MarkWatched(id);
}

void NotificationsControll::Watched(const std::string& id) {
  gm.Data.MarkWatched(id);
}

void NotificationsControll::CheckRateUs() {
  const auto& answered = gm.Data.Record().Notifications;
  // Asks at most once per session through WatchedRate, not in the first ten minutes of running
  // time, and not again once the record holds the answer.
  if (WatchedRate || gm.Clock().RealtimeSinceStartup() < 600.0 ||
      std::find(answered.begin(), answered.end(), "WatchedRate") != answered.end())
    return;
  // Never over the welcome back or a run's summary: closing either asks again.
  const FarmingEnd* summary = gm.UI_.Notifications.farmingEnd();
  if (gm.UI_.Notifications.idleMining() || (summary && !summary->destroyed)) return;
  WatchedRate = true;
  gm.UI_.Notifications.ShowRateUs();
}

std::string NotificationsControll::GetText(int id) const {
  return gm.Localization.GetText(id);
}

// The key is recorded before a row is looked for, so a level without a hint is marked as well. Axe
// level 4 stores "Axe - 4" and shows nothing; a row added for it later would not appear in that
// record.
void NotificationsControll::CheckNotification(int lvl, ExperienceKind experience) {
  if (!Check(LevelHintKey(experience, lvl))) return;
  if (experience == ExperienceKind::Player && lvl == 1) {
    gm.UI_.Notifications.ShowStartTutorial();
    return;
  }
  const auto& rows = LevelHints(experience);
  const auto row =
      std::find_if(rows.begin(), rows.end(), [lvl](const HintRow& r) { return r.level == lvl; });
  if (row != rows.end()) ShowHint(*row);
}

void NotificationsControll::LimitNotification(ExperienceKind experience) {
  if (!Check(CapHintKey(experience))) return;
  ShowHint(CapHint(experience));
}

void NotificationsControll::ShowHint(const HintRow& row) {
  // A sprite the scene does not have shows nothing; the key stays recorded.
  if (!InstrumentIcons.Has(row.icon)) return;
  gm.UI_.Notifications.ShowInstrument(GetText(row.text), row.icon);
}

// ---- Notifications: the hint popups and the tutorial ----

void Notifications::ShowInstrument(const std::string& name, const HintIcon& instrument) {
  // Older toasts move before the new one is added, so the newcomer keeps its starting place. Those
  // already destroyed are only waiting for removal and stay put.
  for (auto& n : notifications)
    if (!n->destroyed) n->MoveUp(gm);
  // Held by pointer, so a toast keeps its address when the container grows, which its running
  // sequences depend on.
  notifications.push_back(std::make_unique<UnlockedInstrument>());
  notifications.back()->Initiate(gm, name, instrument);
}

void Notifications::ShowStartTutorial() {
  _tutorial = std::make_unique<TutorialController>(gm);
  // A newcomer first meets the start pages with the language choice; the tutorial's first step
  // waits behind them.
  startTutorial = std::make_unique<StartTutorial>(gm);
}

void Notifications::DiscardTutorial() {
  // A stored record was loaded: this is no newcomer, so neither the tutorial nor its start pages
  // stay.
  if (_tutorial) _tutorial->End();
  if (startTutorial) startTutorial->Close();
}

// Gives null once the tutorial is destroyed, even while the object is still owned here, so callers
// should ask again rather than keep the pointer.
TutorialController* Notifications::tutorial() const {
  return _tutorial && !_tutorial->destroyed ? _tutorial.get() : nullptr;
}

StartTutorial* Notifications::startPages() const {
  return startTutorial && !startTutorial->destroyed ? startTutorial.get() : nullptr;
}

}  // namespace korvanne
