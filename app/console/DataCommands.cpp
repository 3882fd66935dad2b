// Static data lookups by name, for scripts and balance checks.
#include "Binder.h"
#include "ConsoleCommands.h"
#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Localization.h"
#include "game/GameManager.h"

namespace korvanne {

// Answers questions about the static item tables and the localized texts. Both ItemsStaticData
// binders dereference ItemMapper.Data, so that pointer must be set before their operations run.
// Most lookups are bound straight to the table methods; records returned by pointer are copied
// into JSON by hand, with null for a record that is not found, while a level row out of range
// throws CommandError.
void RegisterData(Registry& r) {
  using D = ItemsStaticData;
  Binder<Localization> text(r, "Localization",
                            [](GameManager& gm) -> Localization& { return gm.Localization; });
  text.Op("GetText", &Localization::GetText)
      .Op("UpdateLocalization", &Localization::UpdateLocalization);
  r.Operation("ItemMapper.load", [](GameManager& gm, const Args& a) -> std::optional<Json> {
    ExpectArgs(a, 0);
    std::string error;
    // A failed load returns false and leaves its message in error, which becomes the command's
    // error.
    if (!gm.ItemMapper.load(error)) throw CommandError(error);
    return std::nullopt;
  });

  Binder<D> d(r, "ItemsStaticData", [](GameManager& gm) -> D& { return *gm.ItemMapper.Data; });
  d.Op("GetText", &D::GetText).Op("GetResources", &D::GetResources);
  d.Op("GetBuildingResources", &D::GetBuildingResources);
  d.Op("GetPotionResources", &D::GetPotionResources);
  d.Op("GetRaidCostResources", &D::GetRaidCostResources);
  d.Op("GetRaidIncomeResources", &D::GetRaidIncomeResources);
  d.Op("GetHuntsmansCostResources", &D::GetHuntsmansCostResources);
  d.Op("GetHuntsmansIncomeResources", &D::GetHuntsmansIncomeResources);
  d.Op("GetChestResources", &D::GetChestResources).Op("GetPackProduct", &D::GetPackProduct);
  d.Op("GetWorkersCost", &D::GetWorkersCost).Op("GetWorkersResources", &D::GetWorkersResources);
  d.Op("GetActualBuildingResources", &D::GetActualBuildingResources);
  d.Op("GetActualBuildingName", &D::GetActualBuildingName);
  d.Op("GetBuildingWorkers", &D::GetBuildingWorkers).Op("GetRaidsCount", &D::GetRaidsCount);
  d.Op("GetPacksCount", &D::GetPacksCount).Op("GetPackPrice", &D::GetPackPrice);
  d.Op("GetElement", [](D& data, int id) {
    const ElementsStatic* e = data.GetElement(id);
    // An unknown id is answered with JSON null, not an error. It is written as Json(nullptr)
    // because every return in a lambda must deduce to the same type.
    if (!e) return Json(nullptr);
    Json j;
    j["ID"] = e->ID;
    j["Name"] = e->Name;
    j["MiningType"] = ExperienceNames().Name(static_cast<int>(e->MiningType));
    j["HP"] = FloatValue(e->HP);
    j["Exp"] = FloatValue(e->Exp);
    // The amounts come from a second lookup by the record's ID, not from the record itself.
    j["Resources"] = FloatsValue(data.GetResources(e->ID));
    return j;
  });
  d.Op("GetEnergyInfo", [](D& data) {
    const EnergyStatic* e = data.GetEnergyInfo();
    if (!e) return Json(nullptr);
    return Json{{"ID", e->ID},
                {"Count", e->Count},
                {"RestoreTime", e->RestoreTime},
                {"Capacity", e->Capacity},
                {"Chests", e->Chests}};
  });
  Binder<D>(r, "LVLStatic", [](GameManager& gm) -> D& {
    return *gm.ItemMapper.Data;
  }).Op("GetLVL", [](D& data, int row, ExperienceKind kind) {
    // The row is a position in LVL counted from 0: with 10 rows, 0 to 9 are accepted and 10
    // throws. The negative test comes first, so the cast to size_t sees only values it can hold.
    if (row < 0 || static_cast<size_t>(row) >= data.LVL.size())
      throw CommandError("no LVL row " + std::to_string(row));
    return data.LVL[static_cast<size_t>(row)].GetLVL(kind);
  });
}

}  // namespace korvanne
