#pragma once
// Loads the static data document once at start-up; `Data` is read-only afterwards.
#include <memory>
#include <string>

#include "data/ItemsStaticData.h"
#include "data/StaticDataContext.h"
#include "platform/Log.h"

namespace korvanne {

class ItemMapper {
 public:
  // `path` is the document (the game's text asset); `context` is what lookups read of the game.
  ItemMapper(std::string path, Log& log, StaticDataContext& context);

  // Reads, checks and publishes the document. On any problem returns false with one message
  // naming the file, the list and the key, and keeps the previous Data: a broken document
  // loses nothing and is never half-applied.
  bool load(std::string& error);
  bool load();  // the same; the message goes to the log as an error
  bool Initialize(std::string& error) { return load(error); }
  bool Initialize() { return load(); }

  const std::string& Path() const { return path_; }

  // Empty lists until load() succeeds.
  std::unique_ptr<ItemsStaticData> Data;

 private:
  std::string path_;
  Log& log_;
  StaticDataContext& context_;
};

}  // namespace korvanne
