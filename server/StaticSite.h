#pragma once
// A folder of files served at "/" beside the API: the game's browser build, so one service
// gives a playable online game on one machine.
#include <filesystem>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace korvanne::services {

class StaticSite {
 public:
  // Throws std::runtime_error when `root` is not a readable directory.
  explicit StaticSite(const std::filesystem::path& root);

  // The regular file a request path names under the root, or nothing: paths with "..", "." or
  // backslashes, hidden names, and links that lead out of the root name nothing. "/" and
  // folders ending in "/" name their index.html.
  std::optional<std::filesystem::path> Resolve(const std::string& requestPath) const;
  // By the file's extension; application/octet-stream for anything unknown.
  static std::string MimeType(const std::filesystem::path& file);

  // GET (and HEAD) for every path the API does not take.
  void Mount(httplib::Server& server) const;

 private:
  std::filesystem::path root_;  // canonical
};

}  // namespace korvanne::services
