// Static data lookups by name, for scripts and balance checks.
#include "ConsoleCommands.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Localization.h"

namespace korvanne {

namespace {

const ItemsStaticData& D(GameManager& gm) {
  if (!gm.ItemMapper.Data) throw CommandError("static data is not loaded");
  return *gm.ItemMapper.Data;
}

using VectorById = std::vector<float> (ItemsStaticData::*)(int) const;

void VectorLookup(Registry& r, const std::string& name, VectorById f) {
  r.Operation("ItemsStaticData." + name, [f](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return FloatsValue((D(gm).*f)(ArgInt(a, 0)));
  });
}

}  // namespace

void RegisterData(Registry& r) {
  r.Operation("Localization.GetText", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    D(gm);
    return Json(gm.Localization.GetText(ArgInt(a, 0)));
  });
  r.Operation("ItemsStaticData.GetText", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(D(gm).GetText(ArgInt(a, 0)));
  });
  r.Operation("Localization.UpdateLocalization", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.Localization.UpdateLocalization();
    return std::optional<Json>{};
  });
  r.Operation("ItemMapper.load", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    std::string error;
    if (!gm.ItemMapper.load(error)) throw CommandError(error);
    return std::optional<Json>{};
  });
  VectorLookup(r, "GetResources", &ItemsStaticData::GetResources);
  VectorLookup(r, "GetBuildingResources", &ItemsStaticData::GetBuildingResources);
  VectorLookup(r, "GetPotionResources", &ItemsStaticData::GetPotionResources);
  VectorLookup(r, "GetRaidCostResources", &ItemsStaticData::GetRaidCostResources);
  VectorLookup(r, "GetRaidIncomeResources", &ItemsStaticData::GetRaidIncomeResources);
  VectorLookup(r, "GetHuntsmansCostResources", &ItemsStaticData::GetHuntsmansCostResources);
  VectorLookup(r, "GetHuntsmansIncomeResources", &ItemsStaticData::GetHuntsmansIncomeResources);
  VectorLookup(r, "GetChestResources", &ItemsStaticData::GetChestResources);
  VectorLookup(r, "GetPackProduct", &ItemsStaticData::GetPackProduct);
  VectorLookup(r, "GetWorkersCost", &ItemsStaticData::GetWorkersCost);
  VectorLookup(r, "GetWorkersResources", &ItemsStaticData::GetWorkersResources);
  r.Operation("ItemsStaticData.GetActualBuildingResources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return FloatsValue(D(gm).GetActualBuildingResources(ArgEnum<Building>(a, 0, BuildingNames())));
  });
  r.Operation("ItemsStaticData.GetActualBuildingName", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(D(gm).GetActualBuildingName(ArgEnum<Building>(a, 0, BuildingNames())));
  });
  r.Operation("ItemsStaticData.GetBuildingWorkers", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(D(gm).GetBuildingWorkers(ArgInt(a, 0)));
  });
  r.Operation("ItemsStaticData.GetRaidsCount", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(D(gm).GetRaidsCount());
  });
  r.Operation("ItemsStaticData.GetPacksCount", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(D(gm).GetPacksCount(ArgEnum<PackType>(a, 0, PackTypeNames())));
  });
  r.Operation("ItemsStaticData.GetPackPrice", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return FloatValue(D(gm).GetPackPrice(ArgInt(a, 0)));
  });
  r.Operation("ItemsStaticData.GetElement", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    const ElementsStatic* e = D(gm).GetElement(ArgInt(a, 0));
    if (!e) return Json(nullptr);
    Json j;
    j["ID"] = e->ID;
    j["Name"] = e->Name;
    j["MiningType"] = ExperienceNames().Name(static_cast<int>(e->MiningType));
    j["HP"] = FloatValue(e->HP);
    j["Exp"] = FloatValue(e->Exp);
    j["Resources"] = FloatsValue(D(gm).GetResources(e->ID));
    return j;
  });
  r.Operation("ItemsStaticData.GetEnergyInfo", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    const EnergyStatic* e = D(gm).GetEnergyInfo();
    if (!e) return Json(nullptr);
    return Json{{"ID", e->ID},
                {"Count", e->Count},
                {"RestoreTime", e->RestoreTime},
                {"Capacity", e->Capacity},
                {"Chests", e->Chests}};
  });
  r.Operation("LVLStatic.GetLVL", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    int row = ArgInt(a, 0);
    const auto& lvl = D(gm).LVL;
    if (row < 0 || static_cast<size_t>(row) >= lvl.size())
      throw CommandError("no LVL row " + std::to_string(row));
    return Json(lvl[row].GetLVL(ArgEnum<ExperienceKind>(a, 1, ExperienceNames())));
  });
}

}  // namespace korvanne
