// Raids: offers, expeditions and the map places.
#include "Binder.h"
#include "ConsoleCommands.h"
#include "game/GameManager.h"
#include "kit/Save.h"
#include "raids/RaidsStatic.h"
#include "record/Data.h"

namespace korvanne {

// A raid by its index in Save.Raids.
template <>
struct bind::Arg<Raid> {
  // Returns a reference into the record, so an operation that takes a Raid changes the stored one.
  // The reference holds only while the vector keeps its elements in place. With 3 raids the ids 0
  // to 2 are valid, and 3 gives "no raid 3 (there are 3)".
  static Raid& Read(GameManager& gm, const Args& a, size_t i) {
    const int id = ArgInt(a, i);
    auto& raids = gm.Data.EditRecord().Raids;
    // Compared as signed numbers, so that a negative id is refused before the cast to size_t could
    // make it huge.
    if (id < 0 || id >= static_cast<int>(raids.size()))
      throw CommandError("no raid " + std::to_string(id) + " (there are " +
                         std::to_string(raids.size()) + ")");
    return raids[static_cast<size_t>(id)];
  }
};

// Methods that take a Raid rely on the bind::Arg specialisation above, which must stay ahead of
// this function: C++ wants a specialisation declared before its first use.
void RegisterRaids(Registry& r) {
  using R = RaidsStatic;
  Binder<R> raids(r, "RaidsStatic", [](GameManager& gm) -> R& { return gm.RaidsStatic; });
  raids.Op("UpdateTick", &R::UpdateTick).Op("UpdateOfflineTick", &R::UpdateOfflineTick);
  raids.Op("UpdateNewRaids", &R::UpdateNewRaids).Op("UpdateRaids", &R::UpdateRaids);
  raids.Op("AddRaid", &R::AddRaid).Op("GetAvailablePositionID", &R::GetAvailablePositionID);
  raids.Op("StartRaid", &R::StartRaid).Op("Complete", &R::Complete).Op("Claim", &R::Claim);
  raids.Op("ClearClaimed", &R::ClearClaimed);
  raids.Field("raidsTicks", &R::raidsTicks).Field("raidTimeAdd", &R::raidTimeAdd);
  // Built anew at each read and given no setter, so the elements can be looked at but not changed
  // here.
  raids.Value("RaidElements", [](R& s) {
    Json j = Json::array();
    for (const auto& p : s.RaidElements())
      j.push_back(
          Json{{"Position", Json::array({FloatValue(p.Position[0]), FloatValue(p.Position[1]),
                                         FloatValue(p.Position[2])})},
               {"Icon", p.Icon}});
    return j;
  });
}

}  // namespace korvanne
