#pragma once
// The fixed labels of the window (button captions, headings, short explanations), read from the
// static data's texts in the player's language. The views compose their own texts from these;
// the window only draws what the views hold.
#include <string>
#include <utility>
#include <vector>

#include "ui/NumberFormat.h"

namespace korvanne {

class Localization;

struct UiTexts {
  // Mode buttons and the village.
  std::string Play, Map, ToVillage, WorldMap, NoEnergy;
  // Advert buttons and the timed boost.
  std::string AdvertTime, NoAdvert, VillageBoost, FreeBoostReady, FreeBoostActive, FreeBoostWait;
  // The farming HUD.
  std::string Cart, Chests, PickLocks, LockPicks, LockPick, RageStart, Rage, LevelUp, CartFull,
      ChestFull, HoldHint;
  // How a chest's lock game ended ({n}: chests waiting in the lodge); the cart's fill.
  std::string ChestStoredN, ChestJammedNoPick, ChestJammedNoRoom, ChestLeftBehind, CartCutN;
  // Run summary and doubling.
  std::string RunComplete, CartBrought, DoubleIt, NoAdvertYet, DoublingUsed, Collect, Doubled,
      Great;
  // Village markers and building panels.
  std::string UpgradeToGrow, Level, TabBuilding, TabWorkers, LevelCap, NewPotion, TopLevel,
      UpgradeCost, Upgrade, Open, Food, HireWorkers, MakesPerHour, FoodCosts, Feed;
  // Windows, the test advert, the loading screen.
  std::string Close, TestAdvert, RewardIn, SkipAdvert, GameName, Tagline, TapToStart, Leaderboard,
      TradeComplete;
  // The raids window, the world map and the leaderboard.
  std::string Send, Claim, OnMap, NextRaidIn, RaidCost, RaidLoot, Missing, You, MapHint, Rivals,
      Offline;
  // The settings' name field.
  std::string SettingName, SettingNameHint;
  // The huntsmen's lodge, the alchemist's lab, the market and the welcome-back summary. "{n}",
  // "{time}", "{name}" and "{price}" are filled in by the view that shows them.
  std::string EnergyLabel, CartHolds, NextEnergyIn, LockPicksTitle, OrderLockPick, OrderCosts,
      ReadyIn, PicksFull, ChestsPerRun, YourChests, OpenOne, OpenAll, QualityN, NoChests,
      ChestOpenedTitle, ChestsOpenedN;
  std::string Brew, Drink, BrewingReadyIn, Ingredients, NotEnough, PotionsAtWork, ShelfFull,
      AlreadyAtWork, NothingToDrink;
  std::string BankTab, GoodsTab, CoinsN, Buy, StoreUnavailable, TestStore, ConfirmPurchase,
      PayPrice, Cancel;
  std::string WelcomeBack, AwayFor, WorkersMade, WhileAway, EnergyRestoredN, RaidsBackN,
      PotionReadyN, LockPicksMadeN, AwayCapped;
  // Idle income on the workers tab, and the village's suggestion while energy restores.
  std::string FullAbsence, FoodLasts, NoFood, RaidsOfferedN, OutOfEnergy, DoUpgrade, DoRaid, DoBrew,
      DoFeed, NextUpgradeIn, NextUpgradeNeeds, SpendOnUpgrade, NextUpgrade;
  // Toasts. "{n}" and "{path}" are filled in by the view that shows them.
  std::string UnlocksAt[5];  // by experience kind
  std::string SoundOff, SoundOn, ScreenshotSaved, ScreenshotFailed;
  // The player's own copy of the record, and what the record has to tell.
  std::string ExportedTo, Copied, ImportTitle, ImportLevel, ImportSave, ImportExported,
      ImportOlderKind, ImportUndo, ImportConfirm, Imported, CannotUse, UnreadableFile, Ok,
      NotExported, NoticeTitle, NoticeFromBackup, NoticeFresh, NoticeNotSaved;
  std::string CopyProblems[7];  // by RecordCopy::Problem (None unused)
  // "Your record": copies, the clipboard and the backups. "{folder}", "{file}", "{time}", "{n}"
  // (a save number) and "{l}" (a level) are filled in by the window.
  std::string RecordButton, RecordTitle, RecordSummary, SaveCopyIn, CopyToClipboard,
      PasteFromClipboard, LoadFile, BackupLine, BackupLostMerge, FolderDocuments, FolderDesktop,
      FolderDownloads, ExportButton, CopyButton, PasteButton, ImportButton, RestoreButton,
      RestoreTitle, Restored;
  // Achievements: the window's title ("{n}" unlocked of "{total}"), the toasts ("{name}", "{n}")
  // and the mark of an unlocked badge.
  std::string AchievementsTitle, AchievementUnlocked, AchievementsUnlockedN, AchievementDone;
  // The statistics window: the record's counters in Save order, then the score; "{list}" and
  // "{time}" are filled in by the window.
  std::string StatisticsTitle, StatCounters[9], StatScore, StatMakes, StatNextIn, StatNextNow,
      StatNextNever, StatTop, StatNotOpen, StatIncome, StatNothing;
  // The charts page of the statistics.
  std::string StatOverview, StatCharts, StatHourly, StatDaily, StatPerHour, StatPerDay, StatRuns,
      StatNoHistory, StatDaysAgo, StatHoursAgo, StatNow;
  // Resource names by kind, as labels; and after an amount, in the form the amount asks for
  // (by CountedForm: one, few, many), which in English is the label again.
  std::string Resources[6];
  std::string ResourcesCounted[3][6];
  const std::string& ResourceAfter(int kind, const std::string& amount) const;
  // A price in coins, "{n}" in CoinsN (many) and its forms for one and few.
  std::string CoinsOne, CoinsFew;
  std::string Coins(const std::string& amount) const;
  // The tutorial's bubbles by step, its buttons and the start pages. "{n}" and "{goal}" are
  // filled in by the tutorial.
  static constexpr int TutorialSteps = 12;
  std::string Tutorial[TutorialSteps];
  std::string TutorialNext, TutorialLookInside, TutorialDone, TutorialWood, ChooseLanguage,
      LanguageEnglish, LanguageRussian, StartStory, StartAway, StartPlay;
  // The settings panel ("{n}" in Percent is the number) and the rating prompt.
  std::string SettingsTitle, SettingLanguage, SettingGraphics, SettingSound, SettingFrameRate,
      SettingScale, SettingReducedMotion, On, Off, Percent, ScaleLimited, Done, SettingPowerSaving,
      OnBattery;
  std::string RateTitle, RateQuestion, Rate, Later;
  // The developer frame-time overlay: "{ms}" and "{fps}".
  std::string FrameTime;
  // Numbers and durations in the player's language.
  NumberFormat Numbers;

  void Load(const Localization& localization);
  // Every text id the window asks for, so a test can check the document has them.
  static std::vector<int> Ids();
};

// `text` with every `key` replaced by `value`.
std::string Fill(std::string text, const std::string& key, const std::string& value);

}  // namespace korvanne
