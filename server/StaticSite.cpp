/*
 * Answers GET requests with files from one folder. The handler set by Mount passes the request
 * path to Resolve, which checks the text first and then the real location on disk, and labels what
 * it finds through MimeType. root_ does not change after construction, so the request threads
 * share it without a lock.
 */
#include "StaticSite.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace korvanne::services {

namespace fs = std::filesystem;

StaticSite::StaticSite(const fs::path& root) {
  std::error_code ec;
  // Resolve compares paths part by part against root_, which works only if links and ".." are
  // already resolved here.
  root_ = fs::canonical(root, ec);
  if (ec || !fs::is_directory(root_, ec))
    throw std::runtime_error("--web wants a directory, not " + root.string());
}

std::optional<fs::path> StaticSite::Resolve(const std::string& requestPath) const {
  if (requestPath.empty() || requestPath[0] != '/') return std::nullopt;
  // httplib has decoded the path by now, so "%00" arrives as a real zero byte, which would cut the
  // name short in system calls.
  if (requestPath.find('\\') != std::string::npos || requestPath.find('\0') != std::string::npos)
    return std::nullopt;
  fs::path relative;
  size_t start = 1;
  while (start <= requestPath.size()) {
    // With no further slash the part runs to the end: "/a/b.js" gives "a", then "b.js".
    const size_t slash = std::min(requestPath.find('/', start), requestPath.size());
    const std::string part = requestPath.substr(start, slash - start);
    start = slash + 1;
    if (part.empty()) {
      if (slash == requestPath.size()) break;  // a trailing slash
      return std::nullopt;                     // "//"
    }
    // No climbing, and nothing hidden (a .git left in the folder is not for the world).
    if (part[0] == '.') return std::nullopt;
    relative /= part;
  }
  if (requestPath.back() == '/') relative /= "index.html";

  std::error_code ec;
  // Fails for a missing file as well, which ends as "nothing found".
  const fs::path file = fs::canonical(root_ / relative, ec);
  if (ec) return std::nullopt;
  // Links are followed, but only to what lies under the root.
  auto r = root_.begin();
  // Whole parts are compared, not characters: with root /srv/web, /srv/web2/x fails at "web2".
  auto f = file.begin();
  for (; r != root_.end(); ++r, ++f)
    if (f == file.end() || *f != *r) return std::nullopt;
  // A folder named without its trailing slash ends here: "/js" finds nothing, "/js/" its
  // index.html.
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::string StaticSite::MimeType(const fs::path& file) {
  static const std::vector<std::pair<std::string, std::string>> kTypes{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  };
  std::string ext = file.extension().string();
  // tolower is undefined for negative values, hence the cast.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [e, type] : kTypes)
    if (e == ext) return type;
  return "application/octet-stream";
}

// httplib tries handlers in the order they were added, so the API must be mounted first. The
// handler keeps `this`: the site must outlive the server.
void StaticSite::Mount(httplib::Server& server) const {
  server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    const auto file = Resolve(req.path);
    if (!file) {
      res.status = 404;
      return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened after Resolve found it gives 500, not 404.
    if (!in.good() && !in.eof()) {
      res.status = 500;
      return;
    }
    // A new build must reach the page at once: the browser asks again each time.
    res.set_header("Cache-Control", "no-cache");
    // Browsers then refuse a script whose type is not a script type, so a new kind of script file
    // needs its entry in MimeType.
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content(std::move(body), MimeType(*file));
  });
}

}  // namespace korvanne::services
