// The world map's markers, the village slider and the ways into the raids window and the
// leaderboard, by name, so scripts can play them as a tap would.
#include "ConsoleCommands.h"
#include "Registry.h"
#include "game/GameManager.h"
#include "ui/MapViews.h"
#include "ui/UI.h"
#include "ui/VillageSlider.h"

namespace korvanne {

namespace {

// Reports the map and the village slider as JSON and triggers their controls. MapJson only reads
// the view objects; the operations call into them. Those on map labels and on the slider first
// require their view to be shown and throw CommandError otherwise, while the mode switches, the
// leaderboard and UI.OpenRaids make no such check. None gives the operations an optional Json to
// return, since a lambda returning a bare std::nullopt would deduce the wrong type.
std::optional<Json> None() {
  return std::nullopt;
}

Json Vec(const glm::vec3& v) {
  return Json::array({FloatValue(v.x), FloatValue(v.y), FloatValue(v.z)});
}

// There is no default case, so a compiler can warn when a new label is left out. The None case
// breaks out to the last return, which also covers a value outside the enum.
const char* LabelName(MapRaidLabel l) {
  switch (l) {
    case MapRaidLabel::Ready:
      return "Ready";
    case MapRaidLabel::InExpedition:
      return "InExpedition";
    case MapRaidLabel::Complete:
      return "Complete";
    case MapRaidLabel::None:
      break;
  }
  return "None";
}

Json MapJson(GameManager& gm) {
  const MapControll& map = gm.UI_.MapControll;
  const MapClickers& c = map.Clickers;
  Json j;
  j["shown"] = map.shown;
  // The key is present either way: without a user sector it holds null.
  if (c.UserSector) {
    Json u;
    u["Position"] = Vec(c.UserSector->Position);
    u["Name"] = c.UserSector->Element.Name.text;
    u["Description"] = c.UserSector->Element.Description.text;
    j["UserSector"] = u;
  } else {
    j["UserSector"] = nullptr;
  }
  Json raids = Json::array();
  for (const MapClickerRaid& m : c.Raids) {
    Json r;
    r["ID"] = m.ID;
    r["PositionID"] = m.PositionID;
    r["Position"] = Vec(m.Position);
    r["Label"] = LabelName(m.Label);
    // Unlike UserSector, the optional parts of a raid are left out when absent, so a script must
    // test for Name, Description and Path before reading them.
    if (m._element) {
      r["Name"] = m._element->Name.text;
      r["Description"] = m._element->Description.text;
    }
    if (m._raid) {
      Json p;
      p["Time"] = m._raid->Time.text;
      p["PathTimeRoot"] = Vec(m._raid->PathTimeRoot);
      r["Path"] = p;
    }
    raids.push_back(r);
  }
  j["Raids"] = raids;
  Json users = Json::array();
  for (const MapClickerUsers& u : c.Users) {
    Json e;
    e["ID"] = u.ID;
    e["Position"] = Vec(u.Position);
    e["Name"] = u.Name.text;
    e["Description"] = u.Description.text;
    users.push_back(e);
  }
  j["Users"] = users;
  return j;
}

}  // namespace

void RegisterMapViews(Registry& r) {
  r.Value("MapClickers", MapJson);
  r.Operation("MapClickerRaid.ToRaid", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    if (!gm.UI_.MapControll.shown) throw CommandError("the map is not shown");
    const int id = ArgInt(a, 0);
    // A false result becomes a CommandError, so a script line naming a raid that is not on the map
    // fails instead of passing unnoticed.
    if (!gm.UI_.MapControll.Clickers.ToRaid(id))
      throw CommandError("no raid label " + std::to_string(id) + " on the map");
    return None();
  });
  r.Operation("MapClickerUserElement.ToHome", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    if (!gm.UI_.MapControll.shown) throw CommandError("the map is not shown");
    gm.UI_.MapControll.Clickers.ToHome();
    return None();
  });
  r.Operation("SwitchGameMode.ToMap", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.UI_.SwitchGameMode.ToMap();
    return None();
  });
  r.Operation("SwitchGameMode.ToVillage", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.UI_.SwitchGameMode.ToVillage();
    return None();
  });
  r.Operation("LeaderboardWindowOpen.OpenLeaderBoard", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.UI_.MapUI.LeaderboardButton.OpenLeaderBoard();
    return None();
  });
  r.Operation("UI.OpenRaids", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.UI_.OpenRaids(ArgInt(a, 0));
    return None();
  });

  r.Value("VillageSlider", [](GameManager& gm) {
    const VillageSlider& s = gm.UI_.VillageUI.VillageSlider;
    Json j;
    j["value"] = FloatValue(s.value);
    j["drag"] = s.drag;
    j["ArrowLeft"] = s.ArrowLeft.isActive;
    j["ArrowRight"] = s.ArrowRight.isActive;
    return j;
  });
  // Registers one slider operation and puts the village check in front of it, so each use below
  // needs only its own argument handling. The check runs first: with the village hidden, a wrong
  // argument count is reported as the hidden village. fn is copied into the stored operation
  // because that outlives this call; r is needed only while registering, so a reference is enough.
  auto slider = [&r](const std::string& name, auto fn) {
    r.Operation("VillageSlider." + name, [fn](GameManager& gm, const Args& a) {
      if (!gm.UI_.VillageUI.shown) throw CommandError("the village is not shown");
      fn(gm.UI_.VillageUI.VillageSlider, a);
      return None();
    });
  };
  slider("SetDrag", [](VillageSlider& s, const Args& a) {
    ExpectArgs(a, 1);
    s.SetDrag(ArgBool(a, 0));
  });
  slider("SliderMove", [](VillageSlider& s, const Args& a) {
    ExpectArgs(a, 1);
    s.SliderMove(ArgFloat(a, 0));
  });
  slider("ArrowClick", [](VillageSlider& s, const Args& a) {
    ExpectArgs(a, 1);
    const std::string side = ArgString(a, 0);
    // The words must match exactly, so "left" is refused. After this line anything but Right is
    // Left, and the single comparison below is enough: Left passes false.
    if (side != "Left" && side != "Right") throw CommandError("an arrow is Left or Right");
    if (!s.ArrowClick(side == "Right")) throw CommandError("the " + side + " arrow is inactive");
  });
}

}  // namespace korvanne
