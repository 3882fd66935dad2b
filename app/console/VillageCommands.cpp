// Answers for the two services a player talks to: the advert being shown and the store's
// confirm dialog. The game hears the answer at the start of the next frame.
#include "Console.h"
#include "ConsoleCommands.h"

namespace korvanne {

namespace {

void AdCommand(Console& c, const std::vector<std::string>& w, const std::string&) {
  if (w.size() != 2) throw CommandError("usage: ad reward|fail|status");
  auto& service = c.Game().RewardedAds.Service();
  auto* answer = dynamic_cast<IAdvertAnswer*>(&service);
  if (w[1] == "status") {
    Json j;
    j["loaded"] = service.IsLoaded();
    j["showing"] = answer ? Json(answer->Showing()) : Json(nullptr);
    c.Out() << j.dump() << "\n";
    return;
  }
  if (w[1] != "reward" && w[1] != "fail") throw CommandError("usage: ad reward|fail|status");
  if (!answer) throw CommandError("the advert service cannot be answered from the console");
  if (!answer->Answer(w[1] == "reward")) throw CommandError("no advert is showing");
}

void StoreCommand(Console& c, const std::vector<std::string>& w, const std::string&) {
  if (w.size() != 2) throw CommandError("usage: store complete|cancel|fail|status");
  auto* store = dynamic_cast<LocalStoreService*>(&c.Game().InAppManager_.Service());
  if (!store) throw CommandError("the store cannot be answered from the console");
  if (w[1] == "status") {
    Json j;
    j["initialized"] = c.Game().InAppManager_.IsInitialized();
    j["awaiting"] = store->Awaiting().empty() ? Json(nullptr) : Json(store->Awaiting());
    Json pending = Json::array();
    for (const auto& [tid, p] : store->PendingPurchases()) pending.push_back(p.definition.id);
    j["pending"] = pending;
    c.Out() << j.dump() << "\n";
    return;
  }
  bool answered = false;
  if (w[1] == "complete")
    answered = store->Confirm();
  else if (w[1] == "cancel")
    answered = store->Cancel();
  else if (w[1] == "fail")
    answered = store->Fail();
  else
    throw CommandError("usage: store complete|cancel|fail|status");
  if (!answered) throw CommandError("no purchase is waiting for an answer");
}

}  // namespace

void AddVillageCommands(Console& console) {
  console.AddCommand("ad", AdCommand,
                     "ad reward|fail|status: answer the advert being shown (heard next frame)");
  console.AddCommand(
      "store", StoreCommand,
      "store complete|cancel|fail|status: answer the purchase waiting in the store (heard next "
      "frame)");
}

}  // namespace korvanne
