/*
 * Builds the map's markers from the save, with raid places from RaidsStatic and the other places
 * from a layout file that is read on first need. MapControll::Show builds them all and then
 * subscribes twice: a raid change rebuilds every marker, while a tick only moves the time labels
 * of the travel lines. Markers hold save indices rather than copies of the raids, so each travel
 * line looks its raid up again on every update. Hide ends both subscriptions before it clears the
 * markers.
 */
#include "ui/MapViews.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Localization.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "game/TicksStatic.h"
#include "platform/Log.h"
#include "raids/RaidsStatic.h"
#include "record/Data.h"
#include "ui/Counters.h"
#include "ui/UI.h"

namespace korvanne {

namespace {

// Throws on the first malformed entry, so a list is read whole or not at all; LoadMapUsers catches
// it. Position is required, Icon may be absent.
std::vector<MapUserElement> ReadPlaces(const nlohmann::json& j, const char* key) {
  std::vector<MapUserElement> out;
  const auto& list = j.at(key);
  if (!list.is_array()) throw std::runtime_error(std::string(key) + " is not a list");
  for (const auto& e : list) {
    MapUserElement place;
    const auto& pos = e.at("Position");
    if (!pos.is_array() || pos.size() != 3) throw std::runtime_error("a Position has 3 numbers");
    place.Position = {pos[0].get<float>(), pos[1].get<float>(), pos[2].get<float>()};
    if (e.contains("Icon")) place.Icon = e["Icon"].get<std::string>();
    out.push_back(place);
  }
  return out;
}

std::string ScoreText(GameManager& gm, int64_t score) {
  return gm.Localization.GetText(11502) + ": " +
         CountSteps::Convert(static_cast<float>(score), gm.UI_.Texts.Numbers);
}

}  // namespace

MapUsersLayout LoadMapUsers(const std::string& path, std::string& error) {
  MapUsersLayout out;
  std::ifstream in(path);
  if (!in) {
    error = "Map places not loaded: cannot read " + path;
    return out;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto j = nlohmann::json::parse(text.str());
    out.UserElements = ReadPlaces(j, "UserElements");
    out.UsersElements = ReadPlaces(j, "UsersElements");
    // SectorPosition takes the first entry without a check, so an empty list counts as a broken
    // file.
    if (out.UserElements.empty()) throw std::runtime_error("UserElements has no entry");
  } catch (const std::exception& e) {
    error = "Map places not loaded from " + path + ": " + e.what();
    // UserElements may already be filled when UsersElements fails; the reset keeps a half-read
    // layout from getting out.
    out = {};
  }
  return out;
}

// ---- Travel line ----

void MapClickerRaidPath::Setup(GameManager& gm) {
  const auto& raids = gm.Data.Record().Raids;
  if (_raid < 0 || _raid >= static_cast<int>(raids.size())) return;
  const float progress = raids[static_cast<size_t>(_raid)].Progress;
  // The share of the trip still to go: at departure the label stands at the sector, at the
  // end at the raid's place.
  const float a = _length > 0 ? std::clamp(progress / _length, 0.0f, 1.0f) : 0.0f;
  // Progress counts down, and a value below zero is shown as zero.
  Time.text = TimeCalc::ConvertToTime(std::max(progress, 0.0f), gm.UI_.Texts.Numbers);
  // With 30 left of 120, a is 0.25 and the label stands three quarters of the way to the raid. A
  // length of 0 gives a = 0, which puts the label at the raid's place.
  PathTimeRoot = _endPosition + (_startPosition - _endPosition) * a;
}

// ---- Raid marker ----

void MapClickerRaid::Setup(GameManager& gm, const glm::vec3& sector) {
  // Cleared before any return, so a marker set up again keeps nothing of its former status.
  _element.reset();
  _raid.reset();
  Label = MapRaidLabel::None;
  const auto& raids = gm.Data.Record().Raids;
  if (ID < 0 || ID >= static_cast<int>(raids.size())) return;
  const Raid& raid = raids[static_cast<size_t>(ID)];
  using Status = RaidsStatic::RaidStatus;
  int description = 0;
  switch (raid.Status) {
    case Status::Ready:
      Label = MapRaidLabel::Ready;
      description = 11504;
      break;
    case Status::InExpedition: {
      Label = MapRaidLabel::InExpedition;
      description = 11505;
      // The fields are filled before path.Setup, which reads the raid index, the length and both
      // ends.
      MapClickerRaidPath& path = _raid.emplace();
      path._startPosition = sector;
      path._endPosition = Position;
      path._raid = ID;
      const auto row = gm.ItemMapper.Data->GetRaidTerms(raid.Rank);
      path._length = row ? row->Length : 0.0f;
      path.Setup(gm);
      break;
    }
    case Status::Complete:
      Label = MapRaidLabel::Complete;
      description = 11506;
      break;
    case Status::Claimed:
      // Leaves _element empty, and ToRaid therefore ignores a tap on this marker.
      return;  // a marker without a label
  }
  MapClickerRaidElement& e = _element.emplace();
  e.Name.text = gm.Localization.GetText(11503) + " (" + std::to_string(raid.Rank) + ")";
  e.Description.text = gm.Localization.GetText(description);
}

// ---- All markers ----

const MapUsersLayout& MapClickers::Layout() {
  // Loaded once and kept even after a failure, so the error is logged a single time and the file
  // is not tried again.
  if (!layout_) {
    std::string error;
    layout_ = LoadMapUsers(gm.AssetsDir() + "/scene/raid_places.json", error);
    if (!error.empty()) {
      gm.Log().Error(error);
      layout_->UserElements = {MapUserElement{}};  // the sector still stands at the origin
    }
  }
  return *layout_;
}

glm::vec3 MapClickers::SectorPosition() {
  return Layout().UserElements.front().Position;
}

// UserSector is left alone here: CreateUserSector replaces it and Hide resets it.
void MapClickers::ClearOld() {
  Raids.clear();
  Users.clear();
}

void MapClickers::CreateUserSector() {
  UserSector.reset();
  MapClickerUser& user = UserSector.emplace();
  user.Position = SectorPosition();
  user.Element.Name.text = gm.Localization.GetText(11501);
  user.Element.Description.text = ScoreText(gm, gm.Data.Record().Score);
}

void MapClickers::CreateRaids() {
  const auto& raids = gm.Data.Record().Raids;
  const auto& places = gm.RaidsStatic.RaidElements();
  // The travel lines start here. The layout's place serves when the sector marker has not been
  // built.
  const glm::vec3 sector = UserSector ? UserSector->Position : SectorPosition();
  for (size_t i = 0; i < raids.size(); ++i) {
    const int place = raids[i].PositionID;
    if (place < 0 || place >= static_cast<int>(places.size())) {
      gm.Log().Warning("Raid " + std::to_string(i) + " stands at place " + std::to_string(place) +
                       ", which the map does not have");
      continue;
    }
    MapClickerRaid& m = Raids.emplace_back();
    const float* p = places[static_cast<size_t>(place)].Position;
    m.Position = {p[0], p[1], p[2]};
    m.Icon = places[static_cast<size_t>(place)].Icon;
    // The save index, not the position in Raids. If raid 1 is skipped for a bad place, raid 2
    // becomes Raids[1] but keeps ID 2, which is why ToRaid searches by ID.
    m.ID = static_cast<int>(i);
    m.PositionID = place;
    m.Setup(gm, sector);
  }
}

void MapClickers::CreateUsers() {
  const auto& enemies = gm.Data.Record().Enemies;
  const auto& places = Layout().UsersElements;
  for (size_t i = 0; i < enemies.size(); ++i) {
    // Rivals beyond the last place get no marker, and leaving the loop keeps it to one warning per
    // build.
    if (i >= places.size()) {
      gm.Log().Warning("The map has places for " + std::to_string(places.size()) + " rivals, not " +
                       std::to_string(enemies.size()));
      break;
    }
    MapClickerUsers& u = Users.emplace_back();
    u.ID = static_cast<int>(i);
    u.Position = places[i].Position;
    u.Name.text = enemies[i].Name;
    u.Description.text = ScoreText(gm, enemies[i].Score);
  }
}

// The sector comes before the raids, whose travel lines start from it.
void MapClickers::Setup() {
  ClearOld();
  CreateUserSector();
  CreateRaids();
  CreateUsers();
}

bool MapClickers::ToRaid(int i) {
  for (const MapClickerRaid& m : Raids)
    if (m.ID == i && m._element) {
      gm.UI_.OpenRaids(m.ID);
      return true;
    }
  return false;
}

void MapClickers::ToHome() {
  gm.GameControll.ToVillage();
}

void MapClickers::UpdatePaths() {
  for (MapClickerRaid& m : Raids)
    if (m._raid) m._raid->Setup(gm);
}

void MapControll::Show() {
  shown = true;
  Setup();
  // A full rebuild is needed here because a raid's new status can add or remove its label and
  // travel line.
  raids_ = Subscription<>(gm.RaidsStatic.RaidsContainerCount, [this] { Setup(); });
  ticks_ = Subscription<>(gm.TicksStatic.TicksContainerCount, [this] { Clickers.UpdatePaths(); });
}

void MapControll::Hide() {
  shown = false;
  raids_.Reset();
  ticks_.Reset();
  Clickers.ClearOld();
  Clickers.UserSector.reset();
}

}  // namespace korvanne
