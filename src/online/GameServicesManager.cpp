#include <string>

#include "game/GameManager.h"
#include "online/Online.h"
#include "platform/Log.h"
#include "progression/ExpirienceController.h"
#include "record/Data.h"

namespace korvanne {

GameServicesManager::GameServicesManager(GameManager& gm) : gm(gm) {
  services_ = gm.PlatformServices().gameServices;
  if (!services_) {
    own_ = std::make_unique<OfflineGameServices>();
    services_ = own_.get();
  }
}

void GameServicesManager::Initialize(bool debug) {
  GameServicesConfiguration config;
  config.EnableSavedGames = true;
  services_->Initialize(config);
  services_->SetDebugLog(debug);
  services_->Activate();
  initialized_ = true;
}

bool GameServicesManager::IsAuthenticated() const {
  return services_->IsAuthenticated();
}

void GameServicesManager::Auth(std::function<void(bool)> onAuth) {
  LifeWatch alive = life_;
  services_->Authenticate([this, alive, onAuth = std::move(onAuth)](bool success) {
    if (alive.expired()) return;
    savedGameClient = success ? services_ : nullptr;
    if (!success) currentMetadata.reset();
    gm.Log().Info(success ? "Sign-in succeeded" : "Sign-in failed");
    if (onAuth) onAuth(success);
  });
}

void GameServicesManager::OpenSaveData(const std::string& fileName, OnDataOpen onDataOpen) {
  if (!IsAuthenticated() || !savedGameClient) {
    if (onDataOpen) onDataOpen(Status::AuthenticationError, std::nullopt);
    return;
  }
  LifeWatch alive = life_;
  savedGameClient->OpenWithAutomaticConflictResolution(
      fileName, DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseMostRecentlySaved,
      [alive, onDataOpen = std::move(onDataOpen)](Status status,
                                                  std::optional<SavedGameMetadata> d) {
        if (alive.expired()) return;
        if (onDataOpen) onDataOpen(status, std::move(d));
      });
}

std::string GameServicesManager::CheckCloudRecord(const std::string& text) {
  // The record's own strict reading: types, bounds, list and text lengths, revision.
  try {
    SaveFromText(text);
  } catch (const SaveFormatError& e) {
    return e.what();
  }
  return "";
}

void GameServicesManager::ReadSaveData(const std::string& fileName, OnDataRead onDataRead) {
  if (!IsAuthenticated() || !savedGameClient) {
    if (onDataRead) onDataRead(Status::AuthenticationError, nullptr);
    return;
  }
  LifeWatch alive = life_;
  OpenSaveData(fileName, [this, alive, onDataRead = std::move(onDataRead)](
                             Status status, std::optional<SavedGameMetadata> d) mutable {
    // A failed open ends the read here: the caller hears nothing.
    if (alive.expired() || status != Status::Success || !d || !savedGameClient) return;
    currentMetadata = d;
    ReadOpened(*d, std::move(onDataRead));
  });
}

void GameServicesManager::ReadOpened(const SavedGameMetadata& d, OnDataRead onDataRead) {
  LifeWatch alive = life_;
  savedGameClient->ReadBinaryData(d, [this, alive, onDataRead = std::move(onDataRead)](
                                         Status status, std::vector<uint8_t> bytes) {
    if (alive.expired() || !onDataRead) return;
    if (status != Status::Success && bytes.empty()) {
      onDataRead(status, nullptr);
      return;
    }
    // The cloud copy is outside input: refuse what no game of ours writes, and hand on
    // an empty record so the rest of the start-up still runs on the local one.
    std::string refused;
    if (bytes.size() > MaxSaveBytes) {
      refused = std::to_string(bytes.size()) + " bytes is more than 1 MiB";
    } else if (!bytes.empty()) {
      refused = CheckCloudRecord(std::string(bytes.begin(), bytes.end()));
    }
    if (!refused.empty()) {
      gm.Log().Error("Cloud save refused: " + refused);
      // Our next save replaces the cloud copy: keep what it held, unchanged, here.
      if (bytes.size() <= MaxSaveBytes) gm.Data.KeepAside(std::string(bytes.begin(), bytes.end()));
      const std::vector<uint8_t> none;
      onDataRead(Status::BadInputError, &none);
      return;
    }
    onDataRead(status, &bytes);
  });
}

void GameServicesManager::WriteSaveData(const std::vector<uint8_t>& data) {
  if (!IsAuthenticated() || !savedGameClient) return;
  // An empty saved game is never written.
  if (data.empty()) return;
  if (data.size() > MaxSaveBytes) {
    gm.Log().Error("Cloud save not written: " + std::to_string(data.size()) +
                   " bytes is more than 1 MiB");
    return;
  }
  if (currentMetadata) {
    Commit(data);
    return;
  }
  OpenSaveData(DEFAULT_SAVE_NAME, [this, data](Status status, std::optional<SavedGameMetadata> d) {
    gm.Log().Info(std::string("Cloud data write status: ") + SavedGameRequestStatusName(status));
    if (status != Status::Success || !d) return;
    currentMetadata = d;
    Commit(data);
  });
}

void GameServicesManager::Commit(const std::vector<uint8_t>& data) {
  if (!savedGameClient || !currentMetadata) return;
  LifeWatch alive = life_;
  // The metadata change changes nothing: no description, cover image or played time.
  savedGameClient->CommitUpdate(*currentMetadata, SavedGameMetadataUpdate{}, data,
                                [this, alive](Status status, std::optional<SavedGameMetadata> d) {
                                  if (alive.expired()) return;
                                  // After a failed commit there is no descriptor, so the next write
                                  // opens again.
                                  currentMetadata = std::move(d);
                                  if (status == Status::ConflictError) {
                                    ResolveConflict();
                                    return;
                                  }
                                  if (status != Status::Success)
                                    gm.Log().Error(std::string("Cloud data commit status: ") +
                                                   SavedGameRequestStatusName(status));
                                });
}

bool GameServicesManager::SetDisplayName(const std::string& name) {
  if (!services_->SetPlayerName(name)) return false;
  if (IsAuthenticated()) gm.Enemies_.SetPlayerPoints("", gm.Data.Record().Score);
  return true;
}

void GameServicesManager::ResolveConflict() {
  // Another device saved since our copy was opened. Its record goes through the loader, which
  // keeps whichever revision is higher, and the winner is saved again over the new version.
  // Every commit refused together asks once.
  if (resolving_ || !savedGameClient) return;
  resolving_ = true;
  gm.Log().Warning("Cloud save changed on another device; merging by revision");
  LifeWatch alive = life_;
  OpenSaveData(DEFAULT_SAVE_NAME, [this, alive](Status status, std::optional<SavedGameMetadata> d) {
    if (alive.expired()) return;
    if (status != Status::Success || !d || !savedGameClient) {
      resolving_ = false;
      return;
    }
    currentMetadata = d;
    ReadOpened(*d, [this](Status, const std::vector<uint8_t>* bytes) {
      resolving_ = false;
      if (!bytes || bytes->empty()) return;
      gm.Data.LoadData(*bytes);
      gm.UnlockProgress.UpdateUnlock();
      gm.Data.SaveData();
    });
  });
}

void GameServicesManager::Poll() {
  services_->Poll();
}

}  // namespace korvanne
