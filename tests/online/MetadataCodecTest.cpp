/*
 * Pins down the text format that carries a player's name, icon and score beside a leaderboard
 * entry. The decoded bytes are a masked 32-byte key, a 16-byte IV and AES-256-CBC ciphertext of a
 * small JSON object, all wrapped in Base64. The tests encode and decode in both directions,
 * including against the openssl tool and a stored sample, and feed in broken strings. Encoder and
 * decoder must share the same Param0 values, since these mask the key. A failed decode gives an
 * empty result and one error line.
 */
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include <algorithm>

#include "online/Leaderboard.h"
#include "online/Online.h"
#include "online/OnlineGame.h"
#include "platform/Log.h"

namespace korvanne {
namespace {

using Leaderboards::Base64Decode;
using Leaderboards::Base64Encode;
using Leaderboards::Leaderboard;
using Leaderboards::Param0;
using Metadata = Leaderboard::Metadata;

// Param0 is left at its built-in values here. The codec functions take it and the log as
// arguments, so most tests need no game.
struct Codec : ::testing::Test {
  Codec() { capture.Attach(log); }
  Log log;
  LogCapture capture;
  Param0 param;
};

// Builds a metadata string around any plaintext, the way another client would.
std::string EncryptRaw(const Param0& p, const std::string& plain) {
  std::array<uint8_t, 32> key;
  std::array<uint8_t, 16> iv;
  // Fixed key and IV keep the string reproducible; the largest key byte is 31 * 7 + 1 = 218, so
  // none wraps.
  for (int i = 0; i < 32; ++i) key[i] = static_cast<uint8_t>(i * 7 + 1);
  for (int i = 0; i < 16; ++i) iv[i] = static_cast<uint8_t>(200 - i);
  // Only the masked key goes into the output, while the encryption below uses the plain one. Get
  // undoes its own masking, which is how a reader recovers the key.
  auto masked = p.Get(key);
  std::vector<uint8_t> out(masked.begin(), masked.end());
  out.insert(out.end(), iv.begin(), iv.end());
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
  // CBC padding adds 1 to 16 bytes, so 16 spare bytes are enough for any input length.
  std::vector<uint8_t> ct(plain.size() + 16);
  int n = 0, m = 0;
  EVP_EncryptUpdate(ctx, ct.data(), &n, reinterpret_cast<const uint8_t*>(plain.data()),
                    static_cast<int>(plain.size()));
  EVP_EncryptFinal_ex(ctx, ct.data() + n, &m);
  EVP_CIPHER_CTX_free(ctx);
  // The last padded block is written by the final call at offset n, so the ciphertext is n + m
  // bytes long; the rest of the buffer is unused.
  out.insert(out.end(), ct.begin(), ct.begin() + n + m);
  return Base64Encode(out);
}

// Reads pairs of words separated by white space. A missing file gives an empty map, which the size
// check in the first caller catches.
std::map<std::string, std::string> ReadKnownAnswer() {
  std::ifstream in(std::string(KORVANNE_TEST_FIXTURES) + "/online/known_answer.txt");
  std::map<std::string, std::string> kv;
  for (std::string k, v; in >> k >> v;) kv[k] = v;
  return kv;
}

TEST_F(Codec, SizesFollowTheLayout) {
  struct Case {
    std::string name;
    size_t json, decoded, chars;
  } cases[] = {
      {"", 35, 96, 128},             // 38-byte plaintext: 3 blocks
      {"abcdefghij", 45, 112, 152},  // plaintext of exactly 48: a whole block of padding
      {"abcdefghi", 44, 96, 128},    // 47 bytes: one byte of padding
      {"abcdefghijklm", 48, 112, 152},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Metadata m(c.name, "", 0);
    // Checks the table itself: the JSON around an empty name and icon and a one-digit score takes
    // 35 bytes.
    EXPECT_EQ(c.json, 35 + c.name.size());
    std::string s = Leaderboard::ToString(m, param, log);
    EXPECT_EQ(s.size(), c.chars);
    EXPECT_EQ(Base64Decode(s).size(), c.decoded);
    // The 48 bytes are key and IV, and the 3 are the byte-order mark. For "abcdefghij", 45 + 3 =
    // 48 fills three blocks, padding adds a fourth, and 48 + 64 = 112 bytes become 152 Base64
    // characters.
    EXPECT_EQ(c.decoded, 48 + 16 * ((c.json + 3) / 16 + 1));
    EXPECT_EQ(s.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Leaderboard::FromString(s, param, log), m);
  }
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(Codec, FreshKeyAndIvEveryTime) {
  // Non-ASCII text and a negative score go through the round trip as well.
  Metadata m("Ольга", "crown", -42);
  std::string a = Leaderboard::ToString(m, param, log);
  std::string b = Leaderboard::ToString(m, param, log);
  EXPECT_NE(a, b);
  // The random key and IV ahead of the cipher text differ (a single byte could match by chance).
  const auto da = Base64Decode(a), db = Base64Decode(b);
  ASSERT_GE(da.size(), 48u);
  ASSERT_GE(db.size(), 48u);
  EXPECT_FALSE(std::equal(da.begin(), da.begin() + 48, db.begin()));
  EXPECT_EQ(Leaderboard::FromString(a, param, log), m);
  EXPECT_EQ(Leaderboard::FromString(b, param, log), m);
}

TEST_F(Codec, DecodesAStringMadeByTheOpenSslTool) {
  auto kv = ReadKnownAnswer();
  ASSERT_EQ(kv.size(), 3u);
  std::string error;
  auto p = Param0::FromText(kv["value0"], kv["value1"], error);
  ASSERT_TRUE(p) << error;
  auto m = Leaderboard::FromString(kv["metadata"], *p, log);
  ASSERT_TRUE(m);
  // The name holds quotes and Cyrillic letters, so both JSON escapes and UTF-8 have to survive;
  // the score does not fit in 32 bits.
  EXPECT_EQ(m->UserName, "Ольга \"Wolf\"");
  EXPECT_EQ(m->Icon, "crown");
  EXPECT_EQ(m->Score, 1234567890123);
  // The built-in values are not those: the same string fails with one error line.
  EXPECT_FALSE(Leaderboard::FromString(kv["metadata"], param, log));
  EXPECT_EQ(test::ErrorLines(capture, "Error: "), 1u);
}

// The other direction: the tool decrypts what the game writes. Skipped without the tool.
TEST_F(Codec, OpenSslToolDecryptsWhatWeWrite) {
  if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl tool";
  test::TempDir dir;
  std::string s = Leaderboard::ToString({"Tool check", "", 77}, param, log);
  auto bytes = Base64Decode(s);
  // Applying Get to the masked first 32 bytes gives back the key that the tool needs.
  auto key = param.Get(std::span(bytes).first(32));
  auto hex = [](std::span<const uint8_t> b) {
    std::string h;
    char buf[3];
    for (uint8_t c : b) {
      std::snprintf(buf, sizeof buf, "%02x", c);
      h += buf;
    }
    return h;
  };
  std::string in = dir.path + "/ct", out = dir.path + "/pt";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the command runs.
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data() + 48),
             static_cast<std::streamsize>(bytes.size() - 48));
  std::string cmd = "openssl enc -d -aes-256-cbc -K " + hex(key) + " -iv " +
                    hex(std::span(bytes).subspan(32, 16)) + " -in " + in + " -out " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::stringstream text;
  text << std::ifstream(out, std::ios::binary).rdbuf();
  // The exact bytes matter: a byte-order mark first, then the members in this order without
  // spaces.
  EXPECT_EQ(text.str(), "\xEF\xBB\xBF{\"UserName\":\"Tool check\",\"Icon\":\"\",\"Score\":77}");
}

TEST_F(Codec, BadStringsYieldNothingAndOneErrorLine) {
  // A valid string that the cases below spoil in one place each, so the spoiled spot is what gets
  // it refused.
  std::string good = Leaderboard::ToString({"A", "", 1}, param, log);
  std::string other;
  {
    std::string error;
    auto p = Param0::FromText("aVi2QRjj/73pUW1AtwmJWOgI1gXw4KtI",
                              "9RiK72RwqWIpQmB2xv28LzI9ta+nPzWk7I1K5eR4jPE=", error);
    other = Leaderboard::ToString({"A", "", 1}, *p, log);
  }
  // Makes valid Base64 of a chosen length, so only the length check can object: 20 is short of the
  // 32-byte key, 40 of key plus IV, 48 has nothing after them, and 72 leaves 24 bytes, which is
  // not a multiple of 16.
  auto bytes = [](size_t n) { return Base64Encode(std::vector<uint8_t>(n, 0x41)); };
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not base64", "this is not base64!!"},
      {"length not a multiple of 4", good.substr(0, good.size() - 1)},
      {"padding inside", "QQ==" + good},
      {"bad padding", "QQ=A"},
      {"three pads", "Q==="},
      {"line break", good.substr(0, 64) + "\n" + good.substr(64)},
      {"too short for the key", bytes(20)},
      {"too short for the IV", bytes(40)},
      {"no ciphertext", bytes(48)},
      {"ciphertext not whole blocks", bytes(48 + 24)},
      {"other client's values", other},
      {"not JSON", EncryptRaw(param, "\xEF\xBB\xBFhello")},
      {"JSON but not an object", EncryptRaw(param, "[1,2]")},
      {"Score of the wrong type", EncryptRaw(param, R"({"UserName":"A","Score":"9"})")},
      {"UserName of the wrong type", EncryptRaw(param, R"({"UserName":5})")},
      {"Score with a fraction", EncryptRaw(param, R"({"Score":1.5})")},
      {"broken UTF-8", EncryptRaw(param, "{\"UserName\":\"\xC3\x28\"}")},
      {"absurdly long", std::string(100000, 'A')},
  };
  for (const auto& [what, s] : cases) {
    SCOPED_TRACE(what);
    // Cleared for each case, so the count below is the number of lines this one string caused.
    capture.Clear();
    EXPECT_FALSE(Leaderboard::FromString(s, param, log));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].Level, LogLevel::Error);
    // A search limited to position 0 finds the prefix only at the very start of the line.
    EXPECT_EQ(capture.Lines()[0].Text.rfind("Error: ", 0), 0u) << capture.Lines()[0].Text;
  }
}

TEST_F(Codec, AbsentMembersReadAsEmpty) {
  auto m = Leaderboard::FromString(EncryptRaw(param, R"({"UserName":"Ann"})"), param, log);
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, Metadata("Ann", "", 0));
  // No byte-order mark and null members are fine too.
  m = Leaderboard::FromString(EncryptRaw(param, R"({"UserName":null,"Score":5})"), param, log);
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, Metadata("", "", 5));
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(Codec, ParamValuesAreCheckedAndNeverLogged) {
  std::string error;
  EXPECT_FALSE(Param0::FromText("QUJD", Param0::DefaultValue1, error));  // 3 bytes, not 24
  EXPECT_NE(error.find("Param0.Value0"), std::string::npos);
  // The default of the first value is refused as the second, so the two are checked against
  // different rules, and the error names the one at fault.
  EXPECT_FALSE(Param0::FromText(Param0::DefaultValue0, Param0::DefaultValue0, error));
  EXPECT_NE(error.find("Param0.Value1"), std::string::npos);
  // One byte short of a key is an exception, not an empty result.
  EXPECT_THROW(param.Get(std::vector<uint8_t>(31)), Leaderboards::CodecError);

  // A game with the tool's values set decodes the tool's string; a broken setting falls back.
  auto kv = ReadKnownAnswer();
  test::OnlineGame g;
  // The settings have to be in place before Make, which builds the leaderboard that uses them.
  g.settings.Set("Param0.Value0", kv["value0"]);
  g.settings.Set("Param0.Value1", kv["value1"]);
  g.Make();
  auto m = g.game->Enemies_._leaderboard.FromString(kv["metadata"]);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Score, 1234567890123);

  test::OnlineGame broken;
  broken.settings.Set("Param0.Value0", "not a key");
  // This value is valid by itself, but a pair with one broken half is dropped as a whole. The last
  // check shows it: the string decodes with the built-in values.
  broken.settings.Set("Param0.Value1", kv["value1"]);
  broken.Make();
  EXPECT_TRUE(broken.capture.Contains(LogLevel::Error, "Score metadata setting ignored"));
  for (const auto& l : broken.capture.Lines()) {
    // The valid value must stay out of the log just like the broken one.
    EXPECT_EQ(l.Text.find(kv["value1"]), std::string::npos);
    EXPECT_EQ(l.Text.find("not a key"), std::string::npos);
  }
  std::string s = broken.game->Enemies_._leaderboard.ToString({"B", "", 2});
  EXPECT_EQ(Leaderboard::FromString(s, param, log), Metadata("B", "", 2));
}

}  // namespace
}  // namespace korvanne
