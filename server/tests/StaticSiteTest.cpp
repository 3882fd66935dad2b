// The browser build served beside the API: only files under the folder, with their types.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "StaticSite.h"
#include "support/ServiceProcesses.h"

namespace korvanne::testing {
namespace {

namespace fs = std::filesystem;
using services::StaticSite;

// A site folder with a page, a wasm, a nested file, a secret beside it and links in and out.
class SiteFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = TempDir("site");
    site_ = base_ / "site";
    fs::create_directories(site_ / "sub");
    fs::create_directories(site_ / ".git");
    Write(site_ / "index.html", "<!doctype html>page");
    Write(site_ / "korvanne.wasm", std::string("\0asm", 4));
    Write(site_ / "sub" / "index.html", "sub page");
    Write(site_ / ".git" / "config", "hidden");
    Write(base_ / "secret.txt", "outside");
    fs::create_symlink(base_ / "secret.txt", site_ / "escape.txt");
    fs::create_symlink(base_, site_ / "up");
    fs::create_symlink(site_ / "index.html", site_ / "again.html");
  }
  void TearDown() override { fs::remove_all(base_); }
  static void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path base_, site_;
};

TEST_F(SiteFolder, NamesOnlyRegularFilesUnderTheRoot) {
  const StaticSite site(site_);
  const fs::path root = fs::canonical(site_);
  struct Case {
    const char* request;
    const char* file;  // under the root; nullptr: refused
  };
  const Case cases[] = {
      {"/", "index.html"},
      {"/index.html", "index.html"},
      {"/korvanne.wasm", "korvanne.wasm"},
      {"/sub/", "sub/index.html"},
      {"/again.html", "index.html"},  // a link that stays inside
      {"/sub", nullptr},              // a folder without its slash
      {"/missing.js", nullptr},
      {"/../secret.txt", nullptr},
      {"/sub/../../secret.txt", nullptr},
      {"/sub/../index.html", nullptr},  // no ".." at all, even one that would stay inside
      {"/./index.html", nullptr},
      {"/escape.txt", nullptr},  // a link out of the folder
      {"/up/secret.txt", nullptr},
      {"/.git/config", nullptr},
      {"/sub\\..\\..\\secret.txt", nullptr},
      {"//etc/passwd", nullptr},
      {"index.html", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = site.Resolve(c.request);
    if (c.file) {
      ASSERT_TRUE(got) << c.request;
      EXPECT_EQ(*got, root / c.file) << c.request;
    } else {
      EXPECT_FALSE(got) << c.request << " gave " << got->string();
    }
  }
}

TEST_F(SiteFolder, AFolderThatIsNotThereIsRefusedAtTheStart) {
  EXPECT_THROW(StaticSite(base_ / "nowhere"), std::runtime_error);
  EXPECT_THROW(StaticSite(site_ / "index.html"), std::runtime_error);
}

TEST(StaticSiteTypes, EachFileOfTheBuildGoesWithItsType) {
  EXPECT_EQ(StaticSite::MimeType("index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(StaticSite::MimeType("korvanne.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(StaticSite::MimeType("korvanne.wasm"), "application/wasm");
  EXPECT_EQ(StaticSite::MimeType("KORVANNE.WASM"), "application/wasm");
  EXPECT_EQ(StaticSite::MimeType("korvanne.data"), "application/octet-stream");
  EXPECT_EQ(StaticSite::MimeType("noextension"), "application/octet-stream");
}

// The real program: the page and the wasm over HTTP beside a working API, nothing outside.
TEST_F(SiteFolder, TheServiceServesTheFolderBesideTheApi) {
  RedisServer redis;
  ServiceProcess service(redis.Address(), {"--web", site_.string()});
  httplib::Client client("127.0.0.1", service.Port());
  client.set_read_timeout(5, 0);

  auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<!doctype html>page");
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");

  auto wasm = client.Get("/korvanne.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->status, 200);
  EXPECT_EQ(wasm->body, std::string("\0asm", 4));
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");

  for (const char* path : {"/escape.txt", "/%2e%2e/secret.txt", "/../secret.txt", "/nothing"}) {
    auto r = client.Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    EXPECT_EQ(r->body.find("outside"), std::string::npos) << path;
  }

  auto health = client.Get("/v1/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
}

}  // namespace
}  // namespace korvanne::testing
