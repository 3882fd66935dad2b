/*
 * Shows the raids of the record as a list of lots and turns their buttons into calls on
 * RaidsStatic. A lot holds its raid's index, and the raids signal throws the whole list away and
 * builds it again through Setup, while the tick signal only refreshes times, amounts and button
 * states in the lots that exist. Claiming takes two steps: the press claims the loot, and Update
 * removes the lot once its closing animation has run. A rebuild destroys the lots, so no reference
 * to one may be used after a call that causes it.
 */
#include "ui/RaidsUI.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Localization.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "game/TicksStatic.h"
#include "raids/RaidsStatic.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"

namespace korvanne {

namespace {

using Status = RaidsStatic::RaidStatus;

Look LookOf(const ButtonControll& b) {
  return b.ActiveState ? Look::Active : Look::Inactive;
}

// "Missing: Wood 20, Food 5" for what the stock lacks of `cost`; empty when nothing is short.
std::string ShortfallText(GameManager& gm, const std::vector<float>& cost) {
  const UiTexts& t = gm.UI_.Texts;
  std::string out;
  for (size_t i = 0; i < cost.size() && i < 6; ++i) {
    const float lack = cost[i] - gm.ResourcesS.GetResource(static_cast<int>(i));
    // Resources the raid does not cost are skipped, as are those the stock covers: a cost of 50
    // against a stock of 30 leaves 20 to report.
    if (cost[i] <= 0 || lack <= 0) continue;
    out += (out.empty() ? t.Missing + " " : ", ") + t.Resources[i] + " " +
           CountSteps::ConvertCost(lack);
  }
  return out;
}

}  // namespace

// ---- One lot ----

const korvanne::Raid* RaidsLot::Raid() const {
  // Looked up by index on each call instead of being stored, because the pointer leads into the
  // record's vector and does not outlive a change to it.
  const auto& raids = gm.Data.Record().Raids;
  return ID >= 0 && ID < static_cast<int>(raids.size()) ? &raids[static_cast<size_t>(ID)] : nullptr;
}

// Builds the form anew for the raid's current status. A missing or claimed raid leaves Form empty
// and FormKind at None, and the other methods take that as a lot with nothing to show. UpdateInfo
// fills in the amounts and must come after this.
void RaidsLot::UpdateEnable() {
  Form.reset();
  FormKind = RaidLotForm::None;
  const korvanne::Raid* raid = Raid();
  if (!raid) return;
  int suffix = 0, description = 0;
  switch (raid->Status) {
    case Status::Ready:
      FormKind = RaidLotForm::Ready;
      suffix = 11401;
      description = 11402;
      break;
    case Status::InExpedition:
      FormKind = RaidLotForm::InExpedition;
      suffix = 11403;
      description = 11404;
      break;
    case Status::Complete:
      FormKind = RaidLotForm::Complete;
      suffix = 11405;
      description = 11406;
      break;
    case Status::Claimed:
      return;
  }
  Form.emplace(gm);
  RaidLotElement& e = *Form;
  e._lot = this;
  const auto& loc = gm.Localization;
  e.Rank.text = loc.GetText(11400) + " " + std::to_string(raid->Rank) + " " + loc.GetText(suffix);
  e.Description.text = loc.GetText(description);
  const auto& places = gm.RaidsStatic.RaidElements();
  const auto place = static_cast<size_t>(raid->PositionID);
  // A place outside the list gives an empty icon; the sign is tested on PositionID itself, since
  // the unsigned copy cannot be negative.
  e.Icon = raid->PositionID >= 0 && place < places.size() ? places[place].Icon : std::string();
}

// Refreshes only what can change between rebuilds, and runs at setup and on each tick. It never
// creates a form, so a lot without one is left alone.
void RaidsLot::UpdateInfo() {
  const korvanne::Raid* raid = Raid();
  if (!raid || !Form) return;
  RaidLotElement& e = *Form;
  switch (raid->Status) {
    case Status::Ready: {
      const auto cost = gm.ItemMapper.Data->GetRaidCostResources(raid->Rank);
      e.Resources.ShowResourcesCompared(cost);
      e.Shortfall.text = ShortfallText(gm, cost);
      e.Shortfall.shown = !e.Shortfall.text.empty();
      // Whether the raid can be sent is decided by CanStart, not by the shortfall text above.
      e.Button.ActivateButton(gm.RaidsStatic.CanStart(*raid));
      break;
    }
    case Status::InExpedition:
      e.ExpeditionTime.text =
          gm.Localization.GetText(11407) + ": " +
          TimeCalc::ConvertToTime(std::max(raid->Progress, 0.0f), gm.UI_.Texts.Numbers);
      e.Button.ActivateADS();
      break;
    case Status::Complete:
      e.Resources.ShowResources(raid->Resources);
      break;
    case Status::Claimed:
      break;
  }
}

void RaidsLot::Highlight() {
  if (Form) Form->Animator.SetTrigger("Highlight");
}

void RaidsLot::StartClick() {
  // Sending rebuilds the window, this lot with it: nothing of it is touched afterwards.
  gm.RaidsStatic.StartRaidAt(ID);
}

// The lot stays in the list, without its button, while it closes. Form and Animator are used after
// ClaimAt, so that call must not rebuild the list the way sending does.
void RaidsLot::ClaimAnim() {
  if (!Raid() || !Form) return;
  gm.RaidsStatic.ClaimAt(ID);
  Form->ButtonShown = false;
  Animator.SetTrigger("Close");
}

void RaidsLot::Claim() {
  gm.RaidsStatic.ClearClaimed();
}

void RaidLotEmpty::UpdateInfo(GameManager& gm) {
  const auto& r = gm.RaidsStatic;
  // Time left is the interval less the ticks already counted, so 300 and 120 show 180 seconds;
  // past the interval it stays at zero.
  Timer.text =
      TimeCalc::ConvertToTime(std::max(r.raidTimeAdd - r.raidsTicks, 0.0f), gm.UI_.Texts.Numbers);
}

// ---- The list ----

void RaidsContainer::ClearOld() {
  Lots.clear();
  Empty.reset();
}

// Appends to Lots, so ClearOld has to run first. The lot whose index equals id is highlighted; -1
// matches none.
void RaidsContainer::SetupRaids(int id) {
  Count = static_cast<int>(gm.Data.Record().Raids.size());
  for (int i = 0; i < Count; ++i) {
    // Each lot is allocated on its own, so its address, which the form keeps in _lot, stays valid
    // while the vector grows.
    Lots.push_back(std::make_unique<RaidsLot>(gm, i));
    RaidsLot& lot = *Lots.back();
    lot.Setup(i);
    if (i == id) lot.Highlight();
  }
  ItemCounter.shown = Count > 0;
  if (Count == 0) {
    Empty.emplace();
    Empty->UpdateInfo(gm);
  }
}

void RaidsContainer::Setup(int id) {
  ClearOld();
  SetupRaids(id);
  // A negative id keeps the scroll position, so a rebuild after a change in the raids does not
  // throw the player back to the top.
  if (id >= 0) {
    curPos = id;
    // Spreads the lots evenly from 1 at the top to 0 at the bottom: id 1 of 5 gives 1 - 1/4 =
    // 0.75. A single lot would divide by zero and takes the top.
    curOffsets = Count > 1 ? 1.0f - static_cast<float>(id) / static_cast<float>(Count - 1) : 1.0f;
    ScrollRect = std::clamp(curOffsets, 0.0f, 1.0f);
  }
  // The counter follows where the list stands, also when the player had scrolled it.
  UpdateCounter(ScrollRect);
}

void RaidsContainer::UpdateCounter(float position) {
  const float t = std::clamp(position, 0.0f, 1.0f);
  // The half added at both ends puts each evenly spaced lot in the middle of its number, so
  // truncation is not upset by rounding. With 5 lots, position 1 gives 1.5 and reads 1/5, 0.75
  // gives 2.5 and reads 2/5, and 0 gives 5.5 and reads 5/5.
  const float from = static_cast<float>(Count) + 0.5f, to = 1.5f;
  curPosNormalized = from + (to - from) * t;
  ItemCounter.text =
      std::to_string(static_cast<int>(curPosNormalized)) + "/" + std::to_string(Count);
}

void RaidsContainer::Scroll(float position) {
  ScrollRect = std::clamp(position, 0.0f, 1.0f);
  UpdateCounter(ScrollRect);
}

// ---- The window ----

RaidsUI::RaidsUI(GameManager& gm) : Container(gm), gm(gm) {
  Title.text = gm.Localization.GetText(20000 + static_cast<int>(Building::Raids));
  raids_ = Subscription<>(gm.RaidsStatic.RaidsContainerCount, [this] { Setup(); });
  ticks_ = Subscription<>(gm.TicksStatic.TicksContainerCount, [this] {
    for (auto& lot : Container.Lots) lot->UpdateInfo();
    if (Container.Empty) Container.Empty->UpdateInfo(this->gm);
  });
}

void RaidsUI::Setup(int id) {
  Container.Setup(id);
}

// The subscriptions are dropped before ClearClaimed, so the change it makes to the raids does not
// rebuild a closed window. The call also covers a claimed lot whose closing animation was cut
// short.
void RaidsUI::Close() {
  if (!open) return;
  open = false;
  raids_.Reset();
  ticks_.Reset();
  gm.RaidsStatic.ClearClaimed();
}

void RaidsUI::Update(float dt) {
  if (!open) return;
  gm.UI_.VillageUI.ADS.Update();  // the advert look of lots under way, also over the map
  // Only remembered inside the loop: Claim leads to a rebuild that replaces Lots, which would
  // break the iteration.
  RaidsLot* closed = nullptr;
  for (auto& lot : Container.Lots) {
    lot->Animator.Advance(dt);
    if (lot->Form) lot->Form->Animator.Advance(dt);
    if (lot->Animator.last == "Close" && lot->Animator.age >= ClaimCloseTime) closed = lot.get();
  }
  if (closed) closed->Claim();  // rebuilds the list
}

std::vector<std::string> RaidsUI::WindowTexts() const {
  std::vector<std::string> texts = {Title.text};
  if (Container.ItemCounter.shown) texts.push_back(Container.ItemCounter.text);
  if (Container.Empty) texts.push_back(gm.UI_.Texts.NextRaidIn + " " + Container.Empty->Timer.text);
  return texts;
}

std::vector<std::string> RaidsUI::LotTexts(int lot) const {
  std::vector<std::string> texts;
  if (lot < 0 || lot >= WindowLots()) return texts;
  const RaidsLot& l = *Container.Lots[static_cast<size_t>(lot)];
  if (!l.Form) return texts;
  const RaidLotElement& e = *l.Form;
  const UiTexts& t = gm.UI_.Texts;
  texts = {e.Rank.text, e.Description.text};
  switch (l.FormKind) {
    case RaidLotForm::Ready:
      texts.push_back(t.RaidCost);
      AppendResourceTexts(texts, e.Resources, t);
      if (e.Shortfall.shown) texts.push_back(e.Shortfall.text);
      break;
    case RaidLotForm::InExpedition:
      texts.push_back(e.ExpeditionTime.text);
      break;
    case RaidLotForm::Complete:
      texts.push_back(t.RaidLoot);
      AppendResourceTexts(texts, e.Resources, t);
      break;
    case RaidLotForm::None:
      break;
  }
  return texts;
}

// These names are the ones Press accepts. A lot without a form offers no buttons, and the map
// button is there for each lot that has one.
std::vector<ButtonState> RaidsUI::LotButtons(int lot) const {
  std::vector<ButtonState> b;
  if (lot < 0 || lot >= WindowLots()) return b;
  const RaidsLot& l = *Container.Lots[static_cast<size_t>(lot)];
  if (!l.Form) return b;
  const RaidLotElement& e = *l.Form;
  switch (l.FormKind) {
    case RaidLotForm::Ready:
      b.push_back({"ToExpedition", LookOf(e.Button)});
      break;
    case RaidLotForm::InExpedition: {
      // The village boost by advert speeds the expedition up like every other tick.
      const ADSButton& ads = gm.UI_.VillageUI.ADS;
      b.push_back({"Boost", ads.ADS ? Look::Advert : Look::Inactive});
      break;
    }
    case RaidLotForm::Complete:
      if (e.ButtonShown) b.push_back({"Claim", Look::Active});
      break;
    case RaidLotForm::None:
      break;
  }
  b.push_back({"ToMap", Look::Active});
  return b;
}

bool RaidsUI::Press(const std::string& button, int lot) {
  if (!open) return false;
  ButtonState state;
  // Checks the press against the buttons shown now, so a hidden or inactive one does nothing.
  if (!FindButton(*this, button, lot, state) || state.look == Look::Inactive) return false;
  if (button == "Close") {
    Close();
    return true;
  }
  // With Close handled, the remaining names come from LotButtons, which offers none for a lot
  // outside the list, so the index is valid here.
  RaidsLot& l = *Container.Lots[static_cast<size_t>(lot)];
  if (button == "ToExpedition") {
    l.StartClick();  // rebuilds the list: `l` is gone after this
  } else if (button == "Claim") {
    l.ClaimAnim();
  } else if (button == "Boost") {
    gm.UI_.VillageUI.ADS.TryWatch();
  } else if (button == "ToMap") {
    const korvanne::Raid* raid = l.Raid();
    const auto& places = gm.RaidsStatic.RaidElements();
    if (!raid || raid->PositionID < 0 || raid->PositionID >= static_cast<int>(places.size()))
      return false;
    const float* p = places[static_cast<size_t>(raid->PositionID)].Position;
    // Copied out before Close, which clears claimed raids and may leave the raid pointer stale.
    const glm::vec3 at(p[0], p[1], p[2]);
    Close();
    gm.GameControll.ToMap(at);
  }
  return true;
}

}  // namespace korvanne
