/*
 * Fills the interface's label strings from the localization document by numeric id, and builds
 * phrases from them. Tables pair single fields with their ids, while runs of related labels are
 * read from a first id plus an index. Load copies the texts into the object and must run again
 * after a language change; Ids lists the ids it asks for, so the two have to be kept in step.
 * Coins and ResourceAfter then choose a loaded form by amount, and Fill puts values into the
 * placeholders.
 */
#include "ui/UiTexts.h"

#include "data/Localization.h"
#include "ui/Counters.h"

namespace korvanne {

namespace {

// Ties a string member of UiTexts to its text id. Both Load and Ids walk the table of these, so a
// new plain label needs a field and one row, with no change to either method.
struct Entry {
  std::string UiTexts::*field;
  int id;
};

// Window labels live from 13000 on; resource names come from their own block.
const Entry kEntries[] = {
    {&UiTexts::Play, 13000},
    {&UiTexts::Map, 13001},
    {&UiTexts::ToVillage, 13002},
    {&UiTexts::WorldMap, 13003},
    {&UiTexts::NoEnergy, 13004},
    {&UiTexts::AdvertTime, 13005},
    {&UiTexts::NoAdvert, 13006},
    {&UiTexts::VillageBoost, 13007},
    {&UiTexts::FreeBoostReady, 13008},
    {&UiTexts::FreeBoostActive, 13009},
    {&UiTexts::FreeBoostWait, 13010},
    {&UiTexts::Cart, 13011},
    {&UiTexts::Chests, 13012},
    {&UiTexts::PickLocks, 13013},
    {&UiTexts::LockPicks, 13014},
    {&UiTexts::LockPick, 13015},
    {&UiTexts::RageStart, 13016},
    {&UiTexts::Rage, 13017},
    {&UiTexts::LevelUp, 13018},
    {&UiTexts::CartFull, 13019},
    {&UiTexts::ChestFull, 13020},
    {&UiTexts::HoldHint, 13021},
    {&UiTexts::ChestStoredN, 13022},
    {&UiTexts::ChestJammedNoPick, 13023},
    {&UiTexts::ChestJammedNoRoom, 13024},
    {&UiTexts::ChestLeftBehind, 13025},
    {&UiTexts::CartCutN, 13026},
    {&UiTexts::RunComplete, 13030},
    {&UiTexts::CartBrought, 13031},
    {&UiTexts::DoubleIt, 13032},
    {&UiTexts::NoAdvertYet, 13033},
    {&UiTexts::DoublingUsed, 13034},
    {&UiTexts::Collect, 13035},
    {&UiTexts::Doubled, 13036},
    {&UiTexts::Great, 13037},
    {&UiTexts::UpgradeToGrow, 13040},
    {&UiTexts::Level, 13041},
    {&UiTexts::TabBuilding, 13042},
    {&UiTexts::TabWorkers, 13043},
    {&UiTexts::LevelCap, 13044},
    {&UiTexts::NewPotion, 13045},
    {&UiTexts::TopLevel, 13046},
    {&UiTexts::UpgradeCost, 13047},
    {&UiTexts::Upgrade, 13048},
    {&UiTexts::Open, 13049},
    {&UiTexts::Food, 13050},
    {&UiTexts::HireWorkers, 13051},
    {&UiTexts::MakesPerHour, 13052},
    {&UiTexts::FoodCosts, 13053},
    {&UiTexts::Feed, 13054},
    {&UiTexts::Close, 13060},
    {&UiTexts::TestAdvert, 13061},
    {&UiTexts::RewardIn, 13062},
    {&UiTexts::SkipAdvert, 13063},
    {&UiTexts::GameName, 13064},
    {&UiTexts::Tagline, 13065},
    {&UiTexts::TapToStart, 13066},
    {&UiTexts::Leaderboard, 13067},
    {&UiTexts::TradeComplete, 13068},
    {&UiTexts::Send, 13100},
    {&UiTexts::Claim, 13101},
    {&UiTexts::OnMap, 13102},
    {&UiTexts::NextRaidIn, 13103},
    {&UiTexts::RaidCost, 13104},
    {&UiTexts::RaidLoot, 13105},
    {&UiTexts::Missing, 13106},
    {&UiTexts::You, 13107},
    {&UiTexts::MapHint, 13108},
    {&UiTexts::Rivals, 13109},
    {&UiTexts::Offline, 13110},
    {&UiTexts::SettingName, 13111},
    {&UiTexts::SettingNameHint, 13112},
    {&UiTexts::SoundOff, 13080},
    {&UiTexts::SoundOn, 13081},
    {&UiTexts::ScreenshotSaved, 13082},
    {&UiTexts::ExportedTo, 13500},
    {&UiTexts::Copied, 13501},
    {&UiTexts::ImportTitle, 13502},
    {&UiTexts::ImportLevel, 13503},
    {&UiTexts::ImportSave, 13504},
    {&UiTexts::ImportExported, 13505},
    {&UiTexts::ImportOlderKind, 13506},
    {&UiTexts::ImportUndo, 13507},
    {&UiTexts::ImportConfirm, 13508},
    {&UiTexts::Imported, 13510},
    {&UiTexts::CannotUse, 13511},
    {&UiTexts::UnreadableFile, 13512},
    {&UiTexts::Ok, 13513},
    {&UiTexts::NotExported, 13514},
    {&UiTexts::NoticeTitle, 13520},
    {&UiTexts::NoticeFromBackup, 13521},
    {&UiTexts::NoticeFresh, 13522},
    {&UiTexts::NoticeNotSaved, 13523},
    {&UiTexts::AchievementsTitle, 14900},
    {&UiTexts::AchievementUnlocked, 14901},
    {&UiTexts::AchievementsUnlockedN, 14902},
    {&UiTexts::AchievementDone, 14903},
    {&UiTexts::StatisticsTitle, 14910},
    {&UiTexts::StatScore, 14920},
    {&UiTexts::StatMakes, 14921},
    {&UiTexts::StatNextIn, 14922},
    {&UiTexts::StatNextNow, 14923},
    {&UiTexts::StatNextNever, 14924},
    {&UiTexts::StatTop, 14925},
    {&UiTexts::StatNotOpen, 14926},
    {&UiTexts::StatIncome, 14927},
    {&UiTexts::StatNothing, 14928},
    {&UiTexts::StatOverview, 14930},
    {&UiTexts::StatCharts, 14931},
    {&UiTexts::StatHourly, 14932},
    {&UiTexts::StatDaily, 14933},
    {&UiTexts::StatPerHour, 14934},
    {&UiTexts::StatPerDay, 14935},
    {&UiTexts::StatRuns, 14936},
    {&UiTexts::StatNoHistory, 14937},
    {&UiTexts::StatDaysAgo, 14938},
    {&UiTexts::StatNow, 14939},
    {&UiTexts::StatHoursAgo, 14940},
    {&UiTexts::RecordButton, 13540},
    {&UiTexts::RecordTitle, 13541},
    {&UiTexts::RecordSummary, 13542},
    {&UiTexts::SaveCopyIn, 13543},
    {&UiTexts::CopyToClipboard, 13544},
    {&UiTexts::PasteFromClipboard, 13545},
    {&UiTexts::LoadFile, 13546},
    {&UiTexts::BackupLine, 13547},
    {&UiTexts::BackupLostMerge, 13548},
    {&UiTexts::FolderDocuments, 13549},
    {&UiTexts::FolderDesktop, 13550},
    {&UiTexts::FolderDownloads, 13551},
    {&UiTexts::ExportButton, 13552},
    {&UiTexts::CopyButton, 13553},
    {&UiTexts::PasteButton, 13554},
    {&UiTexts::ImportButton, 13555},
    {&UiTexts::RestoreButton, 13556},
    {&UiTexts::RestoreTitle, 13557},
    {&UiTexts::Restored, 13558},
    // The tutorial and the start pages.
    {&UiTexts::TutorialNext, 13300},
    {&UiTexts::TutorialLookInside, 13301},
    {&UiTexts::TutorialDone, 13302},
    {&UiTexts::TutorialWood, 13303},
    {&UiTexts::ChooseLanguage, 13310},
    {&UiTexts::LanguageEnglish, 13311},
    {&UiTexts::LanguageRussian, 13312},
    {&UiTexts::StartStory, 13313},
    {&UiTexts::StartAway, 13314},
    {&UiTexts::StartPlay, 13315},
    {&UiTexts::SettingsTitle, 13400},
    {&UiTexts::SettingLanguage, 13401},
    {&UiTexts::SettingGraphics, 13402},
    {&UiTexts::SettingSound, 13403},
    {&UiTexts::SettingFrameRate, 13404},
    {&UiTexts::SettingScale, 13405},
    {&UiTexts::SettingReducedMotion, 13406},
    {&UiTexts::On, 13407},
    {&UiTexts::Off, 13408},
    {&UiTexts::Percent, 13409},
    {&UiTexts::ScaleLimited, 13410},
    {&UiTexts::Done, 13411},
    {&UiTexts::ScreenshotFailed, 13412},
    {&UiTexts::SettingPowerSaving, 13413},
    {&UiTexts::OnBattery, 13414},
    {&UiTexts::RateTitle, 13420},
    {&UiTexts::RateQuestion, 13421},
    {&UiTexts::Rate, 13422},
    {&UiTexts::Later, 13423},
    {&UiTexts::FrameTime, 13444},
    {&UiTexts::EnergyLabel, 13200},
    {&UiTexts::CartHolds, 13201},
    {&UiTexts::NextEnergyIn, 13202},
    {&UiTexts::LockPicksTitle, 13203},
    {&UiTexts::OrderLockPick, 13204},
    {&UiTexts::OrderCosts, 13205},
    {&UiTexts::ReadyIn, 13206},
    {&UiTexts::PicksFull, 13207},
    {&UiTexts::ChestsPerRun, 13208},
    {&UiTexts::YourChests, 13209},
    {&UiTexts::OpenOne, 13210},
    {&UiTexts::OpenAll, 13211},
    {&UiTexts::QualityN, 13212},
    {&UiTexts::NoChests, 13213},
    {&UiTexts::ChestOpenedTitle, 13214},
    {&UiTexts::ChestsOpenedN, 13215},
    {&UiTexts::Brew, 13220},
    {&UiTexts::Drink, 13221},
    {&UiTexts::BrewingReadyIn, 13222},
    {&UiTexts::Ingredients, 13223},
    {&UiTexts::NotEnough, 13224},
    {&UiTexts::PotionsAtWork, 13225},
    {&UiTexts::ShelfFull, 13226},
    {&UiTexts::AlreadyAtWork, 13227},
    {&UiTexts::NothingToDrink, 13228},
    {&UiTexts::BankTab, 13240},
    {&UiTexts::GoodsTab, 13241},
    {&UiTexts::CoinsN, 13242},
    {&UiTexts::Buy, 13243},
    {&UiTexts::StoreUnavailable, 13244},
    {&UiTexts::TestStore, 13245},
    {&UiTexts::ConfirmPurchase, 13246},
    {&UiTexts::PayPrice, 13247},
    {&UiTexts::Cancel, 13248},
    {&UiTexts::WelcomeBack, 13260},
    {&UiTexts::AwayFor, 13261},
    {&UiTexts::WorkersMade, 13262},
    {&UiTexts::WhileAway, 13263},
    {&UiTexts::EnergyRestoredN, 13264},
    {&UiTexts::RaidsBackN, 13265},
    {&UiTexts::PotionReadyN, 13266},
    {&UiTexts::LockPicksMadeN, 13267},
    {&UiTexts::AwayCapped, 13268},
    {&UiTexts::FullAbsence, 13700},
    {&UiTexts::FoodLasts, 13701},
    {&UiTexts::NoFood, 13702},
    {&UiTexts::RaidsOfferedN, 13703},
    {&UiTexts::OutOfEnergy, 13704},
    {&UiTexts::DoUpgrade, 13705},
    {&UiTexts::DoRaid, 13706},
    {&UiTexts::DoBrew, 13707},
    {&UiTexts::DoFeed, 13708},
    {&UiTexts::NextUpgradeIn, 13709},
    {&UiTexts::NextUpgradeNeeds, 13710},
    {&UiTexts::SpendOnUpgrade, 13711},
    {&UiTexts::NextUpgrade, 13712},
};

// The same pairing for NumberFormat. It needs a type of its own because a pointer to member is
// bound to its class, and these fields also get a fallback that the plain labels do not have.
struct FormatEntry {
  std::string NumberFormat::*field;
  int id;
};

// The ids skip 13444, which belongs to the FrameTime label in the table above.
const FormatEntry kFormats[] = {
    {&NumberFormat::decimal, 13440},   {&NumberFormat::hours, 13441},
    {&NumberFormat::minutes, 13442},   {&NumberFormat::seconds, 13443},
    {&NumberFormat::thousands, 13445}, {&NumberFormat::millions, 13446},
    {&NumberFormat::date, 13447},
};

// Five ids in a row, 13070 to 13074. The order listed here is the index order of UnlocksAt.
constexpr int kUnlocksAtFirst = 13070;  // player, axe, scythe, pickaxe, fishing rod
// Six ids, 12100 to 12105, indexed by resource kind.
constexpr int kResourceNamesFirst = 12100;
// An id is 12110 + 10 * form + kind, so the "few" form (1) of kind 3 is 12123 and the last one is
// 12135. The step of ten leaves room for the six kinds in each form.
constexpr int kResourcesCountedFirst = 12110;  // one, few and many, ten ids apart
// The "many" form is CoinsN, which sits in the main table as 13242. These two are named separately
// because they do not follow it in sequence.
constexpr int kCoinsOne = 13250, kCoinsFew = 13249;
// Problem 1 has id 13530 and problem 6 has 13535. Index 0 has no text, which is why the loops over
// this block start at 1 and subtract 1.
constexpr int kCopyProblemsFirst = 13530;  // RecordCopy::Problem from Empty on
// Step 0 is 12000. The resource names begin at 12100, so the block has room for a hundred steps
// before the ids would collide.
constexpr int kTutorialFirst = 12000;      // the bubbles, by step
// The statistics' counter labels, in the record's order from Runs, then Sessions.
constexpr int kStatCounters[9] = {14919, 14911, 14912, 14913, 14914, 14915, 14916, 14917, 14918};

}  // namespace

// Overwrites the strings in place, so it can be called again for each language. The order matters:
// the coin fallbacks read CoinsN, and the counted forms read Resources, so those must already hold
// the new language. An empty text counts as missing where there is a fallback; a plain label
// without a text simply becomes empty.
void UiTexts::Load(const Localization& localization) {
  for (const Entry& e : kEntries) this->*e.field = localization.GetText(e.id);
  for (int k = 0; k < 5; ++k) UnlocksAt[k] = localization.GetText(kUnlocksAtFirst + k);
  for (int r = 0; r < 6; ++r) Resources[r] = localization.GetText(kResourceNamesFirst + r);
  CoinsOne = localization.GetText(kCoinsOne);
  CoinsFew = localization.GetText(kCoinsFew);
  // Without its own form, one coin is worded with the general CoinsN phrase, and so is "few". The
  // main table has set CoinsN by this point.
  if (CoinsOne.empty()) CoinsOne = CoinsN;
  if (CoinsFew.empty()) CoinsFew = CoinsN;
  for (int f = 0; f < 3; ++f)
    for (int r = 0; r < 6; ++r) {
      // A document without the forms (a small test document) names the kind as its label.
      std::string form = localization.GetText(kResourcesCountedFirst + 10 * f + r);
      // The emptiness test comes before the move, and the fallback branch copies, so Resources[r]
      // keeps its name for the other forms that may need it.
      ResourcesCounted[f][r] = form.empty() ? Resources[r] : std::move(form);
    }
  // Entry 0 of CopyProblems is left untouched.
  for (int p = 1; p < 7; ++p) CopyProblems[p] = localization.GetText(kCopyProblemsFirst + p - 1);
  for (int i = 0; i < TutorialSteps; ++i) Tutorial[i] = localization.GetText(kTutorialFirst + i);
  // Goes through a table instead of a first id plus i, because index 0 is 14919 while the rest run
  // from 14911 to 14918.
  for (int i = 0; i < 9; ++i) StatCounters[i] = localization.GetText(kStatCounters[i]);
  // A document without the formats (a small test document) keeps the English ones.
  for (const FormatEntry& e : kFormats) {
    // A local copy is taken so that it can be tested before it is stored. Each format falls back
    // by itself, so a document with just the decimal mark keeps that one and takes the others from
    // English.
    std::string text = localization.GetText(e.id);
    Numbers.*e.field = text.empty() ? NumberFormat::English().*e.field : std::move(text);
  }
}

// Lists the ids without reading any loaded text, so the result is the same before and after Load.
// The loop bounds repeat those in Load: apart from the main table and the tutorial steps they give
// 5 + 6 + 18 + 2 + 6 + 9 + 7 = 53 ids. A block added to one method must be added to the other.
std::vector<int> UiTexts::Ids() {
  std::vector<int> ids;
  for (const Entry& e : kEntries) ids.push_back(e.id);
  for (int k = 0; k < 5; ++k) ids.push_back(kUnlocksAtFirst + k);
  for (int r = 0; r < 6; ++r) ids.push_back(kResourceNamesFirst + r);
  for (int f = 0; f < 3; ++f)
    for (int r = 0; r < 6; ++r) ids.push_back(kResourcesCountedFirst + 10 * f + r);
  ids.push_back(kCoinsOne);
  ids.push_back(kCoinsFew);
  for (int p = 1; p < 7; ++p) ids.push_back(kCopyProblemsFirst + p - 1);
  for (int i = 0; i < TutorialSteps; ++i) ids.push_back(kTutorialFirst + i);
  for (int id : kStatCounters) ids.push_back(id);
  for (const FormatEntry& e : kFormats) ids.push_back(e.id);
  return ids;
}

// Takes the amount as it will be printed, since the same string both selects the form and replaces
// "{n}". Form 0 is one, form 1 is few, and anything else uses CoinsN.
std::string UiTexts::Coins(const std::string& amount) const {
  const int form = CountedForm(amount);
  return Fill(form == 0 ? CoinsOne : form == 1 ? CoinsFew : CoinsN, "{n}", amount);
}

// Gives the name alone, without the number. Neither index is checked: kind must be 0 to 5 and the
// form 0 to 2. The reference points into this object, so its text changes with the next Load; copy
// it if it has to outlast a language change.
const std::string& UiTexts::ResourceAfter(int kind, const std::string& amount) const {
  return ResourcesCounted[CountedForm(amount)][kind];
}

// Replaces each occurrence of the key in its own copy of the text, and returns it unchanged when
// the key is absent. The search resumes after the inserted value, so a value that itself contains
// the key is not expanded again. For "{n} of {n}" with "12", the first match at 0 gives "12 of
// {n}", the search goes on from 2, finds 6 and ends with "12 of 12". The key must not be empty,
// because an empty one matches everywhere and the loop would not end.
std::string Fill(std::string text, const std::string& key, const std::string& value) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

}  // namespace korvanne
