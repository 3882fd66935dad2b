/*
 * Plays the game without a person, following a strategy's daily timetable, and turns what happened
 * into a pacing report. Player::Play alternates Break, which skips time through a pause and
 * resume, with Session, which loops over Run and Chores until energy or time is short. Run mines
 * through the game's input and frame updates, while Chores spends resources around one upgrade
 * goal in target_, whose cost Reserve protects from other spending. Frame moves the clock before
 * the game and keeps time_, which also counts breaks, apart from play_, which does not. Records
 * gather in report_ on the way, and Report::Format prints them.
 */
#include "sim/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <glm/geometric.hpp>

#include "alchemy/Alchemy.h"
#include "data/ItemMapper.h"
#include "data/Limits.h"
#include "farming/Chests.h"
#include "farming/Element.h"
#include "farming/ElementsMapper.h"
#include "farming/Location.h"
#include "farming/MiningControll.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "kit/Save.h"
#include "market/Market.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "progression/Achievements.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "raids/RaidsStatic.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/FarmingViews.h"
#include "ui/HuntsmansUI.h"
#include "ui/MarketUI.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "village/Village.h"

namespace korvanne::sim {

namespace {

constexpr double kHour = 3600.0;
constexpr double kDay = 24 * kHour;

// Gold worth of one unit of each resource, from the market's single-kind packs (50 logs or 50
// grain for 20 gold, 40 stone for 25, 15 steel for 40, 20 tallow for 30). Only for comparing
// incomes; the game never reads it.
constexpr std::array<float, kKinds> kWorth = {0.4f, 0.4f, 0.625f, 2.667f, 1.0f, 1.5f};

const char* kKindNames[kKinds] = {"Wood", "Food", "Stone", "Steel", "Gold", "Tallow"};

// Relies on the enum order: the production buildings come first and end with Fishery.
bool IsProduction(Building b) {
  return static_cast<int>(b) <= static_cast<int>(Building::Fishery);
}

std::string Clock(double t) {
  // Days count from 1: t = 97200 s is 27 hours and prints as d2+03:00.
  const int day = static_cast<int>(t / kDay) + 1;
  const int rest = static_cast<int>(std::fmod(t, kDay));
  char buf[32];
  std::snprintf(buf, sizeof buf, "d%d+%02d:%02d", day, rest / 3600, rest / 60 % 60);
  return buf;
}

std::string Minutes(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0fm", t / 60.0);
  return buf;
}

// Short resource amounts for the table.
std::string Amount(float v) {
  char buf[32];
  // 9999 prints in full, 12345 as 12k and 2500000 as 2.5M, so usual amounts stay within the
  // table's six-character columns.
  if (v >= 1e6f)
    std::snprintf(buf, sizeof buf, "%.1fM", static_cast<double>(v) / 1e6);
  else if (v >= 1e4f)
    std::snprintf(buf, sizeof buf, "%.0fk", static_cast<double>(v) / 1e3);
  else
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
  return buf;
}

}  // namespace

std::vector<std::string> StrategyNames() {
  // Each name needs a branch in FindStrategy, which gives nullopt for one it does not know.
  return {"balanced", "casual", "active"};
}

std::optional<Strategy> FindStrategy(const std::string& name) {
  Strategy s;
  s.name = name;
  if (name == "balanced") {
    // Morning, lunch, after work, evening; the night break is about nine hours.
    s.description = "four sessions a day (08:00, 12:30, 17:00, 21:00), everything the game offers";
    // Each slot is a start and a maximum length in seconds, the start counted from 08:00, so 4.5
    // hours is 12:30. Player::Play takes the first slot that has not begun, so they must be in
    // ascending order.
    s.day = {{0, 45 * 60}, {4.5 * kHour, 30 * 60}, {9 * kHour, 45 * 60}, {13 * kHour, 45 * 60}};
  } else if (name == "casual") {
    s.description = "two short sessions a day (08:00, 20:00), no potions, raids or market";
    s.day = {{0, 20 * 60}, {12 * kHour, 20 * 60}};
    s.potions = false;
    s.raids = false;
    s.market = false;
  } else if (name == "active") {
    s.description = "a session every two hours from 08:00 to 22:00, everything the game offers";
    for (int i = 0; i < 8; ++i) s.day.push_back({i * 2 * kHour, 60 * 60});
  } else {
    return std::nullopt;
  }
  return s;
}

const Milestone* Report::Find(const std::string& what) const {
  // Player::Mark keeps the names unique, so the first match is the one match. The pointer goes
  // stale when milestones grows.
  for (const auto& m : milestones)
    if (m.what == what) return &m;
  return nullptr;
}

// Finds the level whose step up took longest relative to the step before it. With levels 2, 3 and
// 4 reached at 600, 1200 and 3000 s and a floor of 60, level 3 scores 1800 / 600 = 3.
Report::LevelStep Report::WorstLevelStep(int track, int fromLevel, double floor) const {
  LevelStep worst;
  // Steps shorter than `floor` count as `floor`: the first minutes of play are too short to
  // compare.
  auto at = [&](size_t l) { return l < levelAt.size() ? levelAt[l][track] : -1.0; };
  for (size_t l = std::max(fromLevel, 2); l + 1 < levelAt.size(); ++l) {
    // A negative time means the level was never seen, for instance when a track gained two levels
    // within one frame; comparisons that touch such a gap are left out.
    if (at(l - 1) < 0 || at(l) < 0 || at(l + 1) < 0) continue;
    const double before = std::max(at(l) - at(l - 1), floor);
    const double step = std::max(at(l + 1) - at(l), floor);
    if (step / before > worst.ratio) worst = {static_cast<int>(l), step / before};
  }
  return worst;
}

std::string Report::Format() const {
  std::ostringstream o;
  char buf[256];
  o << "strategy " << strategy << ": " << sessions << " sessions, " << runs.size() << " runs, "
    << Minutes(playTime) << " played in " << Clock(time) << "\n\n";
  o << "time since the first session (d1+00:00 = 08:00 of day 1); levels: player and "
       "instruments; buildings; resources\n";
  o << "time       played  Pl Ax Sc Pi Fi | Ho Sa He Qu Fi Al Ma Ra Hu |   Wood   Food  Stone  "
       "Steel   Gold Tallow | score runs\n";
  // The columns follow the header above: tracks, then buildings in the order of
  // limits::kAllBuildings, then resources. Changing any of those orders means changing the header.
  for (const auto& s : table) {
    std::snprintf(buf, sizeof buf, "%-10s %6s ", Clock(s.time).c_str(),
                  Minutes(s.playTime).c_str());
    o << buf;
    for (int v : s.levels) {
      std::snprintf(buf, sizeof buf, " %2d", v);
      o << buf;
    }
    o << " |";
    for (int v : s.buildings) {
      std::snprintf(buf, sizeof buf, " %2d", v);
      o << buf;
    }
    o << " |";
    for (float v : s.resources) {
      std::snprintf(buf, sizeof buf, " %6s", Amount(v).c_str());
      o << buf;
    }
    std::snprintf(buf, sizeof buf, " | %5d %4d\n", s.score, s.runs);
    o << buf;
  }
  o << "\nbecame available or first upgraded (time, played, player level, session):\n";
  for (const auto& m : milestones) {
    std::snprintf(buf, sizeof buf, "  %-22s %-10s %6s  level %2d  session %d\n", m.what.c_str(),
                  Clock(m.time).c_str(), Minutes(m.playTime).c_str(), m.playerLevel, m.session);
    o << buf;
  }
  if (!runs.empty()) {
    std::snprintf(buf, sizeof buf, "\nfirst run: %.0f wood", static_cast<double>(runs[0].yield[0]));
    o << buf;
    if (!upgrades.empty())
      o << "; first upgrade: " << BuildingName(upgrades[0].building) << " to "
        << upgrades[0].toLevel << " after run " << upgrades[0].runsBefore;
    o << "\n";
    // mineMin starts high so that the first full cart replaces it; it is printed only when there
    // was one.
    double mine = 0, mineMax = 0, mineMin = 1e9;
    int full = 0;
    for (const auto& r : runs) {
      // Boosted runs and unfilled carts would distort the mean, so neither counts.
      if (!r.cartFull || r.boosted) continue;
      ++full;
      mine += r.miningTime;
      mineMax = std::max(mineMax, r.miningTime);
      mineMin = std::min(mineMin, r.miningTime);
    }
    if (full > 0) {
      std::snprintf(
          buf, sizeof buf,
          "full carts without boosts: %d of %zu runs, mining %.0f..%.0f s (mean %.0f s)\n", full,
          runs.size(), mineMin, mineMax, mine / full);
      o << buf;
    }
  }
  if (!idle.empty()) {
    o << "time away after each session, 4 and 12 hours against the session's mean run (gold "
         "worth, net of food):\n";
    for (const auto& i : idle) {
      // A session without runs has a mean of 0, and the ratios below then print 0 instead of
      // dividing by it.
      const double run = i.runWorth;
      std::snprintf(
          buf, sizeof buf,
          "  %-10s fed buildings %d: run %6.0f | 4 h %6.0f = %5.2f | 12 h %6.0f = %5.2f\n",
          Clock(i.time).c_str(), i.workerBuildings, run, static_cast<double>(i.worth4h),
          run > 0 ? i.worth4h / run : 0.0, static_cast<double>(i.worth12h),
          run > 0 ? i.worth12h / run : 0.0);
      o << buf;
    }
  }
  if (!outOfEnergy.empty()) {
    const auto& e = outOfEnergy.front();
    o << "first out of energy at " << Minutes(e.playTime) << " played: " << e.nextRun;
    if (!e.action.empty()) o << "; " << e.action;
    if (!e.nextUpgrade.empty()) o << "; " << e.nextUpgrade;
    o << "\n";
  }
  o << "player level reached at (played):";
  // Level 1 is the start and is not listed; a negative time marks a level that was never recorded.
  for (size_t l = 2; l < playerLevelAt.size(); ++l)
    if (playerLevelAt[l] >= 0) o << " " << l << "@" << Minutes(playerLevelAt[l]);
  o << "\n";
  {
    // Track 0 is the player's own level. A result without a positive level means there were no two
    // steps to compare.
    const auto r = WorstLevelStep(0);
    if (r.level > 0) {
      std::snprintf(buf, sizeof buf,
                    "slowest step: player level %d->%d took %.1f times the play time of the one "
                    "before\n",
                    r.level, r.level + 1, r.ratio);
      o << buf;
    }
  }
  if (!longestWaitWhat.empty())
    o << "longest wait for an upgrade: " << Minutes(longestWait) << " played (" << longestWaitWhat
      << ")\n";
  o << "dead ends: " << deadEnds.size() << "\n";
  for (const auto& d : deadEnds) o << "  " << Clock(d.time) << " " << d.what << "\n";
  o << "achievements unlocked (time, played): " << achievements.size() << "\n";
  for (const auto& a : achievements) {
    std::snprintf(buf, sizeof buf, "  %-14s %-10s %6s\n", a.id.c_str(), Clock(a.time).c_str(),
                  Minutes(a.playTime).c_str());
    o << buf;
  }
  return o.str();
}

// ---- Player ----

Player::Player(GameManager& gm, FakeClock& clock, Strategy strategy, Options options)
    : gm(gm), clock(clock), strategy_(std::move(strategy)), options_(options) {
  // The closing Observe marks what is open before the first frame, so those milestones are
  // credited to session 1.
  report_.strategy = strategy_.name;
  for (int k = 0; k < kKinds; ++k) gained_[k] = gm.ResourcesS.GetResource(k) > 0;
  Observe();
}

void Player::Frame(float dt) {
  // The clock moves first, so the update already sees the new time. Play time grows nowhere else,
  // which keeps breaks out of it.
  clock.Advance(dt);
  gm.Update(dt);
  time_ += dt;
  play_ += dt;
  // Comparing counts is cheap enough for each frame; the full scan in Achieved runs just when
  // something new is unlocked.
  if (gm.Achievements.UnlockedCount() > static_cast<int>(report_.achievements.size())) Achieved();
  // Levels as they happen, so level times are exact to a frame.
  for (int k = 0; k < kTracks; ++k) {
    const int lvl = gm.ExpirienceController.GetLVL(static_cast<ExperienceKind>(k));
    if (lvl >= static_cast<int>(report_.levelAt.size())) {
      // Levels skipped over by the resize stay at -1, the mark for not reached.
      std::array<double, kTracks> none;
      none.fill(-1);
      report_.levelAt.resize(lvl + 1, none);
    }
    if (report_.levelAt[lvl][k] < 0) {
      report_.levelAt[lvl][k] = play_;
      // A player level may open buildings or instruments, so it is observed at once, after its
      // time is stored.
      if (k == 0) Observe();
    }
  }
}

// Time in the game with nothing to do: one-second frames keep the ticks in step.
void Player::Wait(double seconds) {
  // 2.5 seconds become frames of 1, 1 and 0.5.
  while (seconds > 0) {
    const float dt = static_cast<float>(std::min(seconds, 1.0));
    Frame(dt);
    seconds -= dt;
  }
}

void Player::Break(double seconds) {
  // Time away goes through pause and resume without frame updates, the way a phone leaves the game
  // in the background. The clock must move between the two calls, or the game would see no
  // absence.
  gm.OnApplicationPause(true);
  clock.Advance(seconds);
  time_ += seconds;
  gm.OnApplicationPause(false);
  Observe();
}

void Player::Play(double seconds) {
  const double end = time_ + seconds;
  while (time_ < end) {
    // The next slot of the day that has not begun yet.
    const double day = std::floor(time_ / kDay) * kDay;
    // Assumes tomorrow's first slot unless one is left today. In the balanced day, 2 h picks the
    // slot at 4.5 h, while 14 h picks the next morning at 24 h. A slot whose start passed during a
    // longer session is skipped.
    size_t slot = 0;
    double start = day + kDay + strategy_.day.front().start;
    for (size_t i = 0; i < strategy_.day.size(); ++i)
      if (day + strategy_.day[i].start >= time_ - 1e-6) {
        slot = i;
        start = day + strategy_.day[i].start;
        break;
      }
    const double length = strategy_.day[slot].maxLength;
    // No session begins before the end, so what remains is one last break.
    if (start >= end) {
      Break(end - time_);
      break;
    }
    if (start > time_) Break(start - time_);
    const bool newDay = time_ - dayStart_ >= kDay - 1;
    if (newDay) {
      dayStart_ = std::floor(time_ / kDay) * kDay;
      dayFirstRun_ = report_.runs.size();
    }
    const size_t sessionFirstRun = report_.runs.size();
    Session(std::min(length, end - time_));
    // What the time away until the next session is worth, against this session's runs.
    const bool lastToday = slot + 1 == strategy_.day.size();
    {
      // Measured right after Session, whose last act is to feed the workers, so the food in store
      // is what they would have for the time away.
      IdleRecord r;
      r.time = time_;
      r.lastToday = lastToday;
      r.worth4h = IdleWorth(4);
      r.worth12h = IdleWorth(12);
      float sum = 0;
      int n = 0;
      // The mean covers this session's runs, from the index noted before it started.
      for (size_t i = sessionFirstRun; i < report_.runs.size(); ++i, ++n)
        sum += report_.runs[i].worth;
      r.runWorth = n > 0 ? sum / n : 0;
      const auto& food = gm.Data.Record().WorkersFood;
      for (size_t i = 0; i < gm.IdleMiningStatic.Workers.size() && i < food.size(); ++i) {
        const bool fed = gm.IdleMiningStatic.Workers[i].count > 0 && food[i] > 0;
        r.workerBuildings += fed;
        if (i == static_cast<size_t>(Building::Sawmill)) r.sawmillFed = fed;
      }
      report_.idle.push_back(r);
    }
    // The table gets a row after each session of the first round of slots, and later one per day
    // after the last slot.
    if (lastToday || report_.sessions <= static_cast<int>(strategy_.day.size())) Snap();
  }
  report_.time = time_;
  report_.playTime = play_;
}

void Player::Session(double maxLength) {
  ++session_;
  report_.sessions = session_;
  const double until = time_ + maxLength;
  Frame(0.1f);
  Chores();
  // Runs while there is energy and time; a run is a couple of minutes.
  while (time_ + 60 < until && gm.Energy.EnergyCounter() >= 1) {
    // Run gives false when the game did not enter farming; trying again would loop without time
    // passing.
    if (!Run()) break;
    Chores();
  }
  // Out of energy, the chores done: what the village says now.
  if (gm.Energy.EnergyCounter() < 1) {
    // One more update lies between the last chores and reading the texts.
    Frame(0.1f);
    const VillageNudge& n = gm.UI_.VillageUI.Nudge;
    report_.outOfEnergy.push_back(
        {time_, play_, n.NextRun.text, n.ActionText.text, n.NextUpgrade.text});
  }
  // Leaving: feed the workers for the time away.
  if (strategy_.feedWorkers) Feed({});
  Frame(0.1f);
}

bool Player::OnScreen(const SceneObject& object, glm::vec2& screen) const {
  // Tells whether a finger could touch the object, and sets screen just when it can; callers must
  // not use it after false.
  if (!object.ActiveInHierarchy() || !object.collider || !object.collider->enabled) return false;
  const auto* cam = gm.Navigation_.Camera;
  if (!cam) return false;
  // Elements and chests stand still in the world; only the camera moves.
  auto [it, added] = positions_.try_emplace(object.Id());
  // The world position is computed once per object id and then reused. Run empties the cache at
  // its start, and an object that moved during a run would be sought at its old place.
  if (added) it->second = object.WorldPosition() + object.collider->center;
  const glm::vec3 s = cam->WorldToScreenPoint(it->second);
  // Away from the edges and the HUD rows at the top and bottom.
  if (s.z <= 0 || s.x < 60 || s.x > cam->pixelWidth - 60 || s.y < 200 ||
      s.y > cam->pixelHeight - 250)
    return false;
  screen = {s.x, s.y};
  return true;
}

Element* Player::PickElement() {
  const glm::vec2 finger = gm.Input.mousePosition;
  Element* best = nullptr;
  float bestD = 0;
  for (Element* e : gm.LocationControll_.LiveElements()) {
    // Elements already cut, those needing a locked instrument and those that Run gave up on are
    // passed over.
    if (e->IsCut() || !gm.ElementsMapper.CheckUnlockedInstrument(e->Instrument)) continue;
    if (std::find(blocked_.begin(), blocked_.end(), e->gameObject->Handle().Id()) != blocked_.end())
      continue;
    glm::vec2 s;
    if (!OnScreen(*e->gameObject, s)) continue;
    // The nearest to the finger; a little preference for those about to leave the screen.
    const float d = glm::length(s - finger) + 0.3f * s.y;
    // The lowest score wins. An element 300 pixels away at y = 1000 scores 600, while one 400 away
    // at y = 300 scores 490 and is taken first.
    if (!best || d < bestD) {
      best = e;
      bestD = d;
    }
  }
  return best;
}

ElementChest* Player::PickChest() {
  // With the chest capacity used up, no chest is offered and the finger stays on the elements.
  if (gm.Energy.ChestCapacityCurrent >= gm.Energy.ChestCapacityMax()) return nullptr;
  for (ElementChest* c : gm.LocationControll_.LiveChests()) {
    glm::vec2 s;
    if (!c->isOpened && OnScreen(*c->gameObject, s)) return c;
  }
  return nullptr;
}

float Player::InstrumentTime(ExperienceKind instrument) const {
  // Gives the wait left before the instrument may strike; 0 for other kinds means no wait.
  const auto& m = gm.MiningControll;
  switch (instrument) {
    case ExperienceKind::Axe:
      return m.axeTime;
    case ExperienceKind::Scythe:
      return m.scytheTime;
    case ExperienceKind::Pickaxe:
      return m.pickaxeTime;
    case ExperienceKind::Fishrod:
      return m.fishrodTime;
    default:
      return 0;
  }
}

bool Player::Run() {
  const int capacity = gm.Energy.ResourcesCapacityMax();
  // Potions are drunk before the run starts. False is returned before anything is recorded, so a
  // refused start leaves no run in the report.
  DrinkPotions();
  gm.GameControll.PlayGame();
  if (gm.GameControll.Mode != GameControll::GameModes::Farming) return false;
  RunRecord r;
  r.start = time_;
  r.playTime = play_;
  r.capacity = capacity;
  // Both lists refer to objects of one run by id and must not carry over to the next.
  blocked_.clear();
  positions_.clear();
  const float dt = options_.mineFrame;
  // t counts from the start of mining; -1 in firstStrike and fullAt means it has not happened yet.
  double t = 0, firstStrike = -1, fullAt = -1, lastProgress = 0, nextChestLook = 0;
  Element* target = nullptr;
  ObjectHandle targetObject;  // the target's pointer is good while its object lives
  float lastHp = 0;
  // A run whose cart cannot fill (nothing left to mine) is given up after ten minutes.
  constexpr double kGiveUp = 600;
  // Any frame may destroy the target, so this must hold before the pointer is used.
  auto alive = [&] { return target && targetObject.Get() != nullptr; };
  while (t < kGiveUp) {
    const auto& b = gm.BoostStatic;
    // Checked on each pass and never cleared, so a boost seen at one moment marks the whole run.
    if (b.SpeedBoost > 0 || b.PowerBoost > 0 || gm.MiningControll.BoostActivated) r.boosted = true;
    if (gm.Energy.ResourcesCapacityCurrent >= capacity) {
      fullAt = t;
      break;
    }
    ElementChest* chest = nullptr;
    if (t >= nextChestLook) {
      chest = PickChest();
      // Chests are looked for twice a second at most, not on each frame.
      nextChestLook = t + 0.5;
    }
    if (chest) {
      // Tap the chest, then its three locks as quickly as a person reads the panel.
      ObjectHandle chestObject = chest->gameObject->Handle();
      glm::vec2 s;
      OnScreen(*chest->gameObject, s);
      gm.Input.Release();
      Frame(options_.reaction);
      t += options_.reaction;
      // The reaction time let the view move and perhaps removed the chest, so both it and its
      // screen position are checked again before the tap.
      if (!chestObject.Get() || !OnScreen(*chest->gameObject, s)) continue;
      gm.Input.Hold(s);
      Frame(dt);
      gm.Input.Release();
      t += dt;
      for (int i = 0; i < 3; ++i) {
        // The chest can go, close or be stored between taps, and a lock may no longer wait for
        // one; each of these ends the sequence. Stopping once it is stored also keeps it from
        // being counted twice.
        if (!chestObject.Get() || !chest->isOpened || chest->Stored() ||
            i >= static_cast<int>(chest->Locks.size()) ||
            chest->Locks[i]->State != LockerState::Locked)
          break;
        Frame(options_.lockTapDelay);
        t += options_.lockTapDelay;
        if (!chestObject.Get()) break;
        chest->Locks[i]->TryOpen(i);
        if (chest->Stored()) ++r.chests;
      }
      // The finger has left the element, so the next pass chooses again from where it is now.
      target = nullptr;
      continue;
    }
    glm::vec2 s;
    // Besides dropping a lost target, OnScreen refreshes s here, and the holds below rely on it.
    if (alive() && (target->IsCut() || !OnScreen(*target->gameObject, s))) target = nullptr;
    if (alive()) {
      // Holding on: nothing happens until the instrument may strike again, so that wait is
      // one frame (plus half a frame of a 60 fps screen, when the strike would land).
      const float left = InstrumentTime(target->Instrument);
      // With 0.5 s left, one frame of 0.508 s replaces many short ones, which keeps long
      // simulations quick.
      if (left > dt) {
        gm.Input.Hold(s);
        Frame(left + 0.008f);
        t += left + 0.008f;
        continue;
      }
    }
    if (!alive()) {
      target = PickElement();
      gm.Input.Release();
      if (!target) {
        // Nothing is in reach, so a frame passes and the search is repeated.
        Frame(dt);
        t += dt;
        continue;
      }
      targetObject = target->gameObject->Handle();
      // Moving the finger to the next element.
      Frame(options_.reaction);
      t += options_.reaction;
      if (!alive() || !OnScreen(*target->gameObject, s)) {
        target = nullptr;
        continue;
      }
      // Both are set anew for each target, so that the three-second limit below starts with it.
      lastHp = target->hp;
      lastProgress = t;
    }
    gm.Input.Hold(s);
    Frame(dt);
    t += dt;
    // The strike may have removed the element, so its hp is not read until this check has passed.
    if (!alive()) {
      target = nullptr;
      continue;
    }
    // A drop in hp shows that a strike landed. After more than three seconds without one, the
    // element goes on blocked_ for the rest of the run, so PickElement cannot return to it.
    if (target->hp < lastHp) {
      if (firstStrike < 0) firstStrike = t - dt;
      lastHp = target->hp;
      lastProgress = t;
    } else if (t - lastProgress > 3.0) {
      // Something in front takes the strikes, or the instrument cannot reach it.
      blocked_.push_back(targetObject.Id());
      target = nullptr;
    }
  }
  gm.Input.Release();
  Frame(dt);
  r.cartFull = fullAt >= 0;
  r.elements = gm.Energy.ResourcesCapacityCurrent;
  // Counts from the first recorded strike to the full cart, or to the end if it never filled: a
  // strike at 4 s and a full cart at 94 s give 90. Without a recorded strike it counts from 0.
  r.miningTime = (r.cartFull ? fullAt : t) - std::max(firstStrike, 0.0);
  for (int k = 0; k < kKinds; ++k) r.yield[k] = gm.ResourcesS.LastResources[k];
  r.worth = Worth(r.yield);
  gm.GameControll.ToVillage();
  Frame(0.5f);
  // Read the run summary and tap it away, as a player does.
  if (FarmingEnd* end = gm.UI_.Notifications.farmingEnd(); end && !end->destroyed) end->Close();
  // Unlike the mining time, this includes the reactions, the return to the village and its half
  // second.
  r.length = time_ - r.start;
  report_.runs.push_back(r);
  Observe();
  return true;
}

// ---- Village ----

float Player::Worth(const std::array<float, kKinds>& v) const {
  float w = 0;
  // 50 wood and 10 steel are worth 20 + 26.67 = 46.67 gold.
  for (int k = 0; k < kKinds; ++k) w += v[k] * kWorth[k];
  return w;
}

float Player::IdleWorth(float hours) const {
  // The food each building holds now limits what it makes.
  std::array<float, kKinds> net{};
  const auto& food = gm.Data.Record().WorkersFood;
  const auto& workers = gm.IdleMiningStatic.Workers;
  for (size_t i = 0; i < workers.size() && i < food.size(); ++i) {
    // Food is stored as seconds of work. Output is per second and cost per hour: 4 hours of food
    // make 12 hours away count as 14400 s, so a tick of 0.01 with a cost of 10 an hour nets 144 -
    // 40 = 104.
    const float fed = std::min(hours * 3600.0f, food[i]);
    for (int k = 0; k < kKinds && k < static_cast<int>(workers[i].tickResources.size()); ++k)
      net[k] += workers[i].tickResources[k] * fed - workers[i].ResourcesCost[k] * fed / 3600.0f;
  }
  return Worth(net);
}

bool Player::Fits(const std::vector<float>& cost, const std::array<float, kKinds>& reserve) const {
  // Kinds that cost nothing are not tested, so a shortage elsewhere does not block the purchase.
  // With 100 in store and 70 reserved, a cost of 30 fits and 31 does not.
  for (int k = 0; k < kKinds && k < static_cast<int>(cost.size()); ++k)
    if (cost[k] > 0 && gm.ResourcesS.GetResource(k) - reserve[k] < cost[k]) return false;
  return true;
}

std::optional<Building> Player::Target() {
  // First a track held at its cap (the player's own first), then the cheapest of the rest;
  // the alchemist and the market, which open no levels, count at twice their price.
  std::optional<Building> best;
  int bestClass = 99;
  float bestCost = 0;
  for (Building b : limits::kAllBuildings) {
    if (!gm.UnlockProgress.CheckUnlockBuilding(b)) continue;
    auto cost = gm.ItemMapper.Data->GetUpgradeCost(b);
    // A building without a next cost cannot be a goal.
    if (!cost) continue;
    if (b == Building::Huntsmans && gm.VillageStatic.GetLevel(b) + 2 >= Save::HuntsmanCount)
      continue;
    int cls = 2;
    // The cast works because a production building and the track it limits share a number. A lower
    // class wins whatever the price.
    if (IsProduction(b) && gm.ExpirienceController.GetLimitetExp(static_cast<ExperienceKind>(b)))
      cls = b == Building::Houses ? 0 : 1;
    std::array<float, kKinds> c{};
    for (int k = 0; k < kKinds; ++k) c[k] = (*cost)[k];
    const float w = Worth(c) * (b == Building::Alchemy || b == Building::Market ? 2.0f : 1.0f);
    // On equal class and cost the earlier building stays, which keeps the choice repeatable.
    if (cls < bestClass || (cls == bestClass && w < bestCost)) {
      best = b;
      bestClass = cls;
      bestCost = w;
    }
  }
  return best;
}

std::array<float, kKinds> Player::Reserve() {
  std::array<float, kKinds> r{};
  // Without a goal nothing is held back.
  if (!target_) return r;
  if (auto cost = gm.ItemMapper.Data->GetUpgradeCost(*target_))
    for (int k = 0; k < kKinds; ++k) r[k] = (*cost)[k];
  return r;
}

void Player::Upgrades() {
  // Each upgrade can change which building comes next, so the goal is chosen again after each one;
  // the limit stops a round that would not end.
  for (int guard = 0; guard < 50; ++guard) {
    auto t = Target();
    if (!t) {
      target_.reset();
      return;
    }
    const int level = gm.VillageStatic.GetLevel(*t);
    // The waiting time starts again when the building or its level changes. It is measured in play
    // time, so breaks do not lengthen it.
    if (!target_ || *target_ != *t || targetLevel_ != level) {
      target_ = t;
      targetLevel_ = level;
      targetSince_ = play_;
    }
    auto cost = gm.ItemMapper.Data->GetUpgradeCost(*t);
    const double waited = play_ - targetSince_;
    if (!gm.ResourcesS.EnoughResources(*cost)) {
      // A cost asking for something the player has never had any income of, an hour of play
      // after it became the goal, is a dead end.
      for (int k = 0; k < kKinds; ++k) {
        // The text also serves as the key that keeps the same dead end from being listed twice.
        const std::string what = std::string(BuildingName(*t)) + " " + std::to_string(level) +
                                 "->" + std::to_string(level + 1) + " needs " + kKindNames[k] +
                                 " with no source";
        if ((*cost)[k] > gm.ResourcesS.GetResource(k) && !gained_[k] && waited > kHour &&
            std::none_of(report_.deadEnds.begin(), report_.deadEnds.end(),
                         [&](const DeadEnd& d) { return d.what == what; }))
          report_.deadEnds.push_back({what, time_});
      }
      // The goal stays set when it cannot be paid for, which is what makes Reserve protect its
      // cost.
      return;
    }
    // A refusal ends the round and leaves the goal and its waiting time as they are.
    if (!gm.VillageBuildings.UpgradeBuilding(*t)) return;
    UpgradeRecord u{*t, level + 1, time_, play_, waited, static_cast<int>(report_.runs.size())};
    report_.upgrades.push_back(u);
    if (waited > report_.longestWait) {
      report_.longestWait = waited;
      report_.longestWaitWhat = std::string(BuildingName(*t)) + " to " + std::to_string(level + 1);
    }
    Mark(std::string(BuildingName(*t)) + " upgraded");
    target_.reset();
  }
}

void Player::Feed(const std::array<float, kKinds>& reserve) {
  // Lower ids are fed first and get the resources when they are scarce. Each building takes up to
  // 12 portions and stops early when one gives no food, does not fit the reserve or is refused.
  for (int id = 0; id < IdleMiningStatic::BuildingsCount; ++id) {
    if (id >= static_cast<int>(gm.IdleMiningStatic.Workers.size()) ||
        gm.IdleMiningStatic.Workers[id].count <= 0)
      continue;
    for (int i = 0; i < 12; ++i) {
      Resources cost;
      float food = 0;
      gm.IdleMiningStatic.FeedCost(id, cost, food);
      if (food <= 0 || !Fits(cost, reserve)) break;
      if (!gm.IdleMiningStatic.FeedWorkers(id)) break;
    }
  }
}

void Player::Potions(const std::array<float, kKinds>& reserve) {
  // The window offers the first three.
  for (int id = 0; id < 3; ++id) {
    const auto& p = gm.Data.Record().Potions.at(id);
    // A potion already in the making, or one with two in stock, is not brewed.
    if (p.State != Potion::PotionState::None || p.count >= 2) continue;
    auto recipe = gm.ItemMapper.Data->GetPotionRecipe(id);
    if (recipe && Fits(recipe->Cost, reserve)) gm.AlchemyStatic.CraftPotion(id);
  }
}

void Player::DrinkPotions() {
  if (!strategy_.potions) return;
  for (int id = 0; id < 3; ++id)
    if (gm.Data.Record().Potions.at(id).count > 0 && !gm.AlchemyBoostStatic.isBoosted(id))
      gm.AlchemyStatic.UsePotion(id);
}

void Player::Raids(const std::array<float, kKinds>& reserve) {
  const auto& raids = gm.Data.Record().Raids;
  bool claimed = false;
  // Finished raids are claimed even when the strategy starts none. Claiming comes before starting,
  // so its rewards can pay for new raids.
  for (size_t i = 0; i < raids.size(); ++i)
    if (raids[i].Status == Raid::Status_::Complete) {
      gm.RaidsStatic.ClaimAt(static_cast<int>(i));
      claimed = true;
    }
  if (claimed) Observe();
  if (!strategy_.raids) return;
  for (size_t i = 0; i < raids.size(); ++i) {
    if (raids[i].Status != Raid::Status_::Ready) continue;
    auto row = gm.ItemMapper.Data->GetRaidTerms(raids[i].Rank);
    if (row && Fits(row->Cost, reserve)) gm.RaidsStatic.StartRaidAt(static_cast<int>(i));
  }
}

void Player::Chests() {
  // A negative result means there is no chest to open.
  if (gm.HuntsmansStatic.GetSmallestChest() >= 0) {
    gm.HuntsmansStatic.OpenAllChests();
    Observe();
  }
}

void Player::LockPicks(const std::array<float, kKinds>& reserve) {
  if (!strategy_.lockPicks) return;
  const int level = gm.VillageStatic.GetLevel(Building::Huntsmans);
  const auto& h = gm.Data.Record().Huntsmans;
  // The building's level is also the index of the huntsman used, hence the range check before
  // reading the status.
  if (level < 0 || level >= static_cast<int>(h.size()) ||
      h[level].Status != Huntsman::Status_::Idle)
    return;
  auto order = gm.ItemMapper.Data->GetHuntsmansOrder(level);
  if (order && Fits(order->Cost, reserve)) gm.HuntsmansStatic.StartCraft(level);
}

void Player::Market(const std::array<float, kKinds>& reserve) {
  // Without a goal there is no shortage to fill, so nothing is bought.
  if (!strategy_.market || !target_) return;
  // Gold beyond the goal buys the kind the goal lacks most.
  int lacking = -1;
  float most = 0;
  for (int k = 0; k < kKinds; ++k) {
    const float short_ = reserve[k] - gm.ResourcesS.GetResource(k);
    // Shortages are compared by worth, not by number: 100 missing wood count 40 and 30 missing
    // steel about 80, so steel is bought. Gold is left out because it is what pays.
    if (k != static_cast<int>(ResourceType::Values) && short_ * kWorth[k] > most) {
      most = short_ * kWorth[k];
      lacking = k;
    }
  }
  if (lacking < 0) return;
  const int count = gm.ItemMapper.Data->GetPacksCount(PackType::Market);
  for (int i = 0; i < count; ++i) {
    const int id = limits::MarketPackFirstId + i;
    auto pack = gm.ItemMapper.Data->GetPackInfo(id);
    if (!pack || pack->Product.size() <= static_cast<size_t>(lacking) ||
        pack->Product[lacking] <= 0)
      continue;
    // The price is all gold, so Fits spends only what the goal does not need. The first pack that
    // has the kind and can be paid for is taken, one per round.
    std::vector<float> price(kKinds, 0.0f);
    price[static_cast<int>(ResourceType::Values)] = pack->PriceGold;
    if (Fits(price, reserve) && gm.MarketStatic.ApplyPack(id)) {
      Observe();
      return;
    }
  }
}

void Player::Chores() {
  // The result windows of the last round are read and closed, as a player would.
  for (auto* w : gm.UI_.WindowsOf<ChestOpened>()) w->CloseWindow();
  for (auto* w : gm.UI_.WindowsOf<TradeComplete>()) w->CloseWindow();
  // The order matters: chests and raid rewards come first because they bring income, then upgrades
  // use it. The reserve is taken after that, so it covers the next goal, and lock picks, potions,
  // raids and the market share what is left over. A last round of upgrades uses what the market
  // brought.
  Chests();
  Raids(Reserve());
  Upgrades();
  const auto reserve = Reserve();
  LockPicks(reserve);
  if (strategy_.potions) Potions(reserve);
  Raids(Reserve());
  Market(reserve);
  Upgrades();
}

// ---- Records ----

void Player::Mark(const std::string& what) {
  // Only the first time counts, so callers may mark the same thing again and again.
  if (std::find(marked_.begin(), marked_.end(), what) != marked_.end()) return;
  marked_.push_back(what);
  Milestone m{what, time_, play_, gm.ExpirienceController.GetLVL(ExperienceKind::Player),
              std::max(session_, 1)};
  report_.milestones.push_back(m);
}

void Player::Observe() {
  // Once set, a kind stays gained even when its stock falls back to 0; Upgrades uses this to tell
  // a shortage from a missing source.
  for (int k = 0; k < kKinds; ++k)
    if (gm.ResourcesS.GetResource(k) > 0) gained_[k] = true;
  report_.gained = gained_;
  for (auto kind : {ExperienceKind::Scythe, ExperienceKind::Pickaxe, ExperienceKind::Fishrod})
    if (gm.ElementsMapper.CheckUnlockedInstrument(kind)) Mark(ExperienceName(kind));
  for (Building b : limits::kAllBuildings)
    if (gm.UnlockProgress.CheckUnlockBuilding(b)) Mark(std::string(BuildingName(b)) + " available");
  // Copies the player's column of levelAt, so the report has it as a plain list.
  report_.playerLevelAt.resize(report_.levelAt.size(), -1);
  for (size_t l = 0; l < report_.levelAt.size(); ++l)
    report_.playerLevelAt[l] = report_.levelAt[l][0];
}

void Player::Achieved() {
  const auto& all = Achievements::All();
  // One flag per achievement keeps an unlocked one from being recorded again on a later scan.
  achieved_.resize(all.size(), false);
  for (size_t i = 0; i < all.size(); ++i)
    if (!achieved_[i] && gm.Achievements.UnlockedAt(i)) {
      achieved_[i] = true;
      report_.achievements.push_back({all[i].id, time_, play_});
    }
}

const AchievementRecord* Report::Achievement(const std::string& id) const {
  for (const auto& a : achievements)
    if (a.id == id) return &a;
  return nullptr;
}

void Player::Snap() {
  Snapshot s;
  s.time = time_;
  s.playTime = play_;
  for (int k = 0; k < kTracks; ++k)
    s.levels[k] = gm.ExpirienceController.GetLVL(static_cast<ExperienceKind>(k));
  // Stored by position in kAllBuildings, the order in which Report::Format prints the columns.
  for (int i = 0; i < kBuildings; ++i)
    s.buildings[i] = gm.VillageStatic.GetLevel(limits::kAllBuildings[i]);
  for (int k = 0; k < kKinds; ++k) s.resources[k] = gm.ResourcesS.GetResource(k);
  s.score = gm.Data.Record().Score;
  s.runs = static_cast<int>(report_.runs.size());
  report_.table.push_back(s);
}

}  // namespace korvanne::sim
