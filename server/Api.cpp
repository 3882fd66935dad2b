/*
 * Answers the HTTP requests of the game services: registration, the saved game, daily boards and a
 * health check. A handler checks the caller and the input, runs one command or script on the store
 * and turns the reply into JSON. Helpers and handlers report bad input by throwing Refusal, which
 * the exception handler set in Mount turns into an answer. Whatever must be read and changed
 * together is done in a Lua script, which Redis runs as one step, so several processes can share
 * the store.
 */
#include "Api.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/Utf8.h"

namespace korvanne::services {

using nlohmann::json;

namespace {

// A refusal: status and the message the caller sees.
struct Refusal : std::runtime_error {
  // May be thrown at any depth below a handler; nothing after the throw runs, so checks must come
  // before the store is changed.
  Refusal(int status, const std::string& message) : std::runtime_error(message), Status(status) {}
  int Status;
};

// Doubles hold each whole number up to 2^53, but 2^53 + 1 already rounds to 2^53. The same limit
// serves save versions, because the Lua script compares them as doubles too.
constexpr int64_t MaxExactScore = (int64_t{1} << 53) - 1;  // a sorted set keeps doubles

// Writes only if the caller's version is still the stored one, so of two writers that both read
// version 3, one gets {1, 4} and the other {0, 4, data}. A missing save counts as version 0, which
// is what the first write must send.
const char* kSaveScript = R"lua(
local v = tonumber(redis.call('HGET', KEYS[1], 'version') or '0')
if v ~= tonumber(ARGV[1]) then
  return {0, v, redis.call('HGET', KEYS[1], 'data') or ''}
end
redis.call('HSET', KEYS[1], 'version', v + 1, 'data', ARGV[2])
return {1, v + 1}
)lua";

// The best of the day stays; its metadata is replaced only by a report of that same score.
const char* kScoreScript = R"lua(
redis.call('ZADD', KEYS[1], 'GT', ARGV[2], ARGV[1])
local best = redis.call('ZSCORE', KEYS[1], ARGV[1])
if tonumber(best) == tonumber(ARGV[2]) then redis.call('HSET', KEYS[2], ARGV[1], ARGV[3]) end
redis.call('EXPIREAT', KEYS[1], ARGV[4])
redis.call('EXPIREAT', KEYS[2], ARGV[4])
return best
)lua";

// A page from one start, with each player's metadata; around the caller when ARGV[1] names one.
const char* kPageScript = R"lua(
local count = tonumber(ARGV[2])
local start = 0
if ARGV[1] ~= '' then
  local rank = redis.call('ZREVRANK', KEYS[1], ARGV[1])
  if rank then
    local total = redis.call('ZCARD', KEYS[1])
    start = rank - math.floor(count / 2)
    if start + count > total then start = total - count end
    if start < 0 then start = 0 end
  end
end
local rows = redis.call('ZREVRANGE', KEYS[1], start, start + count - 1, 'WITHSCORES')
local metas = {}
for i = 1, #rows, 2 do
  metas[#metas + 1] = redis.call('HGET', KEYS[2], rows[i]) or ''
end
return {start, rows, metas}
)lua";

// The token's hash against the account's, then one more request in the token's window.
const char* kAuthScript = R"lua(
local stored = redis.call('HGET', KEYS[1], 'tokenhash')
if not stored or stored ~= ARGV[1] then return -1 end
local n = redis.call('INCR', KEYS[2])
if n == 1 then redis.call('EXPIRE', KEYS[2], ARGV[2]) end
return n
)lua";

// One more in a window that starts with the first.
const char* kCountScript = R"lua(
local n = redis.call('INCR', KEYS[1])
if n == 1 then redis.call('EXPIRE', KEYS[1], ARGV[1]) end
return n
)lua";

// Two lowercase digits per byte, high half first: 0x3f gives "3f".
std::string Hex(const unsigned char* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

// Returns twice as many characters as bytes asked for. Throws when the generator fails, so no id
// or secret is ever made from an unfilled buffer.
std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1)
    throw std::runtime_error("no random bytes");
  std::string out = Hex(buf.data(), buf.size());
  OPENSSL_cleanse(buf.data(), buf.size());
  return out;
}

// Always lowercase hex, because the auth script compares it with the stored hash as plain text.
std::string Sha256Hex(const std::string& text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr);
  return Hex(md, len);
}

// Uppercase is refused, as Hex never writes it. An empty string passes, so the caller has to check
// the length itself.
bool IsHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Counts the bytes that do not continue a character (10xxxxxx in UTF-8): "é" is C3 A9 and counts
// once. The result means something only for valid UTF-8, which the caller checks separately.
size_t CodePoints(std::string_view s) {
  return static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The name becomes part of a Redis key, so braces and colons must stay out: a brace would change
// which part of the key the cluster hashes. The cast matters because isalnum is undefined for
// negative char values.
bool IsBoardName(const std::string& s) {
  return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// In a cluster only the text between the braces picks the slot. A player's account, save and rate
// keys therefore live on one node, and the auth script may touch two of them at once.
std::string AccountKey(const std::string& id) {
  return "{p:" + id + "}:account";
}
std::string SaveKey(const std::string& id) {
  return "{p:" + id + "}:save";
}
std::string RateKey(const std::string& id) {
  return "{p:" + id + "}:rate";
}
std::string RegisterKey(const std::string& address) {
  return "{r:" + address + "}:register";
}
// Shares its braces' text with MetaKey, as the score and page scripts use both keys in one call.
// Each day has its own pair, so a new day starts with an empty board.
std::string ScoresKey(const std::string& board, const std::string& day) {
  return "{b:" + board + ":" + day + "}:scores";
}
std::string MetaKey(const std::string& board, const std::string& day) {
  return "{b:" + board + ":" + day + "}:meta";
}

void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& message) {
  Answer(res, status, json{{"error", message}});
}

// The body as an object holding only the named fields.
json Body(const httplib::Request& req, std::initializer_list<const char*> allowed) {
  json body;
  try {
    body = json::parse(req.body);
  } catch (const json::exception&) {
    throw Refusal(400, "the body is not JSON");
  }
  if (!body.is_object()) throw Refusal(400, "the body is not a JSON object");
  std::set<std::string> names(allowed.begin(), allowed.end());
  // Unknown fields are refused first, then missing ones. After both loops the names in `allowed`
  // are exactly the body's fields, so the at() calls of the field readers find them.
  for (const auto& [key, value] : body.items())
    if (!names.count(key)) throw Refusal(400, "unknown field \"" + key + "\"");
  for (const char* name : allowed)
    if (!body.contains(name)) throw Refusal(400, std::string("missing field \"") + name + "\"");
  return body;
}

// Both bounds are allowed values. A number written as 1.0 is refused, since JSON parsing makes it
// a float.
int64_t IntegerField(const json& body, const char* name, int64_t lo, int64_t hi) {
  const json& v = body.at(name);
  if (!v.is_number_integer()) throw Refusal(400, std::string("\"") + name + "\" is not an integer");
  // Values above the int64 range are held unsigned and would wrap when read as int64:
  // 18446744073709551615 would turn into -1, a valid score. Comparing unsigned first stops that;
  // it needs `hi` to be zero or more.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi))
    throw Refusal(400, std::string("\"") + name + "\" is out of range");
  const int64_t n = v.get<int64_t>();
  if (n < lo || n > hi) throw Refusal(400, std::string("\"") + name + "\" is out of range");
  return n;
}

// The reference points into `body`, which must outlive it.
const std::string& StringField(const json& body, const char* name) {
  const json& v = body.at(name);
  if (!v.is_string()) throw Refusal(400, std::string("\"") + name + "\" is not a string");
  return v.get_ref<const std::string&>();
}

// An absent parameter gives `def`, which is not checked against the bounds. The whole text must be
// the number, so "", "10x" and "+5" are refused, and an overflow is caught through `ec`.
int IntParam(const httplib::Request& req, const char* name, int def, int lo, int hi) {
  if (!req.has_param(name)) return def;
  const std::string text = req.get_param_value(name);
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < lo || n > hi)
    throw Refusal(400, std::string("\"") + name + "\" must be a whole number from " +
                           std::to_string(lo) + " to " + std::to_string(hi));
  return n;
}

// Scripts return integers while hash fields come back as text, so both are read. Nil and other
// types give 0, as does text that does not start with a number.
int64_t ReplyInteger(const redisReply* r) {
  if (r->type == REDIS_REPLY_INTEGER) return r->integer;
  if (r->type == REDIS_REPLY_STRING) {
    int64_t n = 0;
    std::from_chars(r->str, r->str + r->len, n);
    return n;
  }
  return 0;
}

// Takes the length from the reply, so zero bytes inside the data survive. Nil becomes an empty
// string.
std::string ReplyString(const redisReply* r) {
  if (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS) return {r->str, r->len};
  return {};
}

// Days since the epoch of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so that a leap day falls at its end and shifts no later month.
  // 2000-03-01 gives era 5 and day 0 of it: 5 * 146097 - 719468 = 11017.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first: -1 must land in era -1,
  // not 0. January of year 0 gets here as year -1.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Accepts exactly YYYY-MM-DD with leading zeros; anything else gives nullopt.
std::optional<int64_t> ParseDay(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  int y = 0, m = 0, d = 0;
  auto num = [&](size_t at, size_t n, int& out) {
    auto [end, ec] = std::from_chars(s.data() + at, s.data() + at + n, out);
    return ec == std::errc() && end == s.data() + at + n;
  };
  if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const int64_t days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
  // DaysFromCivil carries surplus days into the next month, so 2026-02-30 comes back as 2026-03-02
  // and no longer equals the text.
  if (Api::Day(days * 86400) != s) return std::nullopt;  // 2026-02-30 and the like
  return days;
}

}  // namespace

// Uses UTC, so processes in different time zones agree on the board's day: 86399 is still
// 1970-01-01 and 86400 is 1970-01-02.
std::string Api::Day(int64_t epochSeconds) {
  const time_t t = static_cast<time_t>(epochSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

// Keeps a reference to the store, which must outlive this object.
Api::Api(Store& store, Limits limits, std::function<int64_t()> now)
    : store_(store), limits_(limits), now_(std::move(now)) {}

// The handlers capture `this`, so the Api must live as long as the server may call them.
void Api::Mount(httplib::Server& server) {
  server.set_payload_max_length(limits_.MaxBody);
  // Also runs for errors the server raises itself, such as an oversized body or an unknown path,
  // and gives them the same JSON form. Refusals from handlers already have a body and are left as
  // they are.
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    const char* why = res.status == 413   ? "the body is larger than 64 KiB"
                      : res.status == 404 ? "no such resource"
                      : res.status == 405 ? "method not allowed"
                      : res.status >= 500 ? "internal error"
                                          : "bad request";
    Refuse(res, res.status, why);
  });
  // Refusal is itself a std::exception, so it has to be caught before the general case. Only a
  // Refusal's own text reaches the caller; other exceptions get a fixed message.
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        try {
          std::rethrow_exception(ep);
        } catch (const Refusal& r) {
          Refuse(res, r.Status, r.what());
        } catch (const StoreDown&) {
          Refuse(res, 503, "the store is unreachable");
        } catch (const std::exception&) {
          Refuse(res, 500, "internal error");
        } catch (...) {
          Refuse(res, 500, "internal error");
        }
      });

  // The caller's player id, from a bearer token that matches the account's hash; counts the
  // request against the token's rate.
  auto authorize = [this](const httplib::Request& req) -> std::string {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.compare(0, prefix.size(), prefix) != 0) throw Refusal(401, "missing bearer token");
    const std::string token = header.substr(prefix.size());
    // A token is the 32 digits of the id, a dot and the 64 digits of the secret, 97 characters in
    // all. The shape is checked before the id goes into a key or the store is asked.
    const auto dot = token.find('.');
    if (dot != 32 || token.size() != 32 + 1 + 64 || !IsHex(token.substr(0, 32)) ||
        !IsHex(token.substr(33)))
      throw Refusal(401, "invalid token");
    const std::string id = token.substr(0, 32);
    // One script checks the secret and counts the request. An unknown account and a wrong secret
    // both give -1 and count nothing.
    Reply r = store_.Run(AccountKey(id),
                         {"EVAL", kAuthScript, "2", AccountKey(id), RateKey(id),
                          Sha256Hex(token.substr(33)), std::to_string(limits_.RateWindowSec)});
    const int64_t n = ReplyInteger(r.get());
    if (n < 0) throw Refusal(401, "invalid token");
    // With the default limit of 20 the twentieth request in a window passes and the next is
    // refused. Refused ones count too but do not lengthen the window, whose expiry is set by its
    // first request.
    if (n > limits_.RateLimit) throw Refusal(429, "too many requests; try again shortly");
    return id;
  };

  server.Post("/v1/register", [this](const httplib::Request& req, httplib::Response& res) {
    // New accounts per client address, so that one machine cannot fill the store with them. A
    // refused try still counts.
    const std::string limitKey = RegisterKey(req.remote_addr);
    Reply count = store_.Run(
        limitKey, {"EVAL", kCountScript, "1", limitKey, std::to_string(limits_.RegisterWindowSec)});
    if (ReplyInteger(count.get()) > limits_.RegisterLimit)
      throw Refusal(429, "too many new accounts from this address; try again later");
    json body = Body(req, {"name"});
    const std::string& name = StringField(body, "name");
    const size_t chars = CodePoints(name);
    if (!IsValidUtf8(name) || chars < 1 || chars > limits_.MaxNameChars)
      throw Refusal(400, "\"name\" must be 1 to 32 characters");
    // The sizes must match what authorize expects: 16 bytes make the 32 digits of the id, 32 bytes
    // the 64 of the secret.
    const std::string id = RandomHex(16);
    std::string secret = RandomHex(32);
    // The store gets only the secret's hash, so this answer is the one time the token can be
    // handed out. It is sent after the write: if the store fails, the exception leaves before any
    // token is given.
    store_.Run(AccountKey(id), {"HSET", AccountKey(id), "name", name, "tokenhash",
                                Sha256Hex(secret), "created", std::to_string(now_())});
    Answer(res, 201, json{{"player", id}, {"token", id + "." + secret}});
    OPENSSL_cleanse(secret.data(), secret.size());
  });

  server.Get("/v1/save", [this, authorize](const httplib::Request& req, httplib::Response& res) {
    const std::string id = authorize(req);
    Reply r = store_.Run(SaveKey(id), {"HMGET", SaveKey(id), "version", "data"});
    // HMGET answers a missing key with an array of nils, so the type of the version tells whether
    // a save exists.
    if (r->type != REDIS_REPLY_ARRAY || r->elements != 2 ||
        r->element[0]->type != REDIS_REPLY_STRING)
      throw Refusal(404, "no saved game");
    Answer(res, 200,
           json{{"version", ReplyInteger(r->element[0])}, {"data", ReplyString(r->element[1])}});
  });

  server.Put("/v1/save", [this, authorize](const httplib::Request& req, httplib::Response& res) {
    const std::string id = authorize(req);
    json body = Body(req, {"version", "data"});
    // The version the caller last read, or 0 before the first save; the store picks the next one.
    const int64_t version = IntegerField(body, "version", 0, MaxExactScore);
    const std::string& data = StringField(body, "data");
    // Counts the bytes of the decoded string; the request as a whole, escapes included, is held to
    // MaxBody.
    if (data.size() > limits_.MaxSaveData) throw Refusal(413, "\"data\" is larger than 32 KiB");
    Reply r = store_.Run(SaveKey(id),
                         {"EVAL", kSaveScript, "1", SaveKey(id), std::to_string(version), data});
    if (r->type != REDIS_REPLY_ARRAY || r->elements < 2) throw std::runtime_error("save reply");
    if (ReplyInteger(r->element[0]) == 1) {
      Answer(res, 200, json{{"version", ReplyInteger(r->element[1])}});
      return;
    }
    // The stored version and data go back with the conflict, so the caller can merge or choose
    // without another read, then retry with the version given here.
    json stored{{"error", "the saved game has changed: read it and decide"},
                {"version", ReplyInteger(r->element[1])},
                {"data", r->elements > 2 ? ReplyString(r->element[2]) : ""}};
    Answer(res, 409, stored);
  });

  server.Post(R"(/v1/boards/([^/]+)/scores)", [this, authorize](const httplib::Request& req,
                                                                httplib::Response& res) {
    const std::string id = authorize(req);
    const std::string board = req.matches[1];
    if (!IsBoardName(board)) throw Refusal(400, "bad board name");
    json body = Body(req, {"score", "metadata"});
    const int64_t score = IntegerField(body, "score", -MaxExactScore, MaxExactScore);
    const std::string& metadata = StringField(body, "metadata");
    if (metadata.size() > limits_.MaxMetadata)
      throw Refusal(413, "\"metadata\" is longer than 512 bytes");
    const int64_t now = now_();
    // The day and the expiry come from one reading of the clock, so they agree even at midnight.
    const std::string day = Day(now);
    // Midnight after the board's day, plus the kept days. At now = 100000 (day 1) with 7 kept days
    // this is (1 + 1 + 7) * 86400 = 777600, the start of day 9, so the board lasts through day 8.
    const int64_t expireAt = (now / 86400 + 1 + limits_.KeptDays) * 86400;
    Reply r = store_.Run(ScoresKey(board, day),
                         {"EVAL", kScoreScript, "2", ScoresKey(board, day), MetaKey(board, day), id,
                          std::to_string(score), metadata, std::to_string(expireAt)});
    // The script answers with the score as text. It may be higher than the one just sent, since a
    // lower report does not replace the day's best.
    int64_t best = 0;
    const std::string text = ReplyString(r.get());
    std::from_chars(text.data(), text.data() + text.size(), best);
    Answer(res, 200, json{{"day", day}, {"best", best}});
  });

  // Serves both board routes. With `around` the page is centred on the caller and is always
  // today's; without it the page starts at the first rank and may be of a past day.
  auto page = [this, authorize](const httplib::Request& req, httplib::Response& res, bool around) {
    const std::string id = authorize(req);
    const std::string board = req.matches[1];
    if (!IsBoardName(board)) throw Refusal(400, "bad board name");
    // A "day" sent to the around route is refused rather than ignored.
    for (const auto& [name, value] : req.params)
      if (name != "count" && (around || name != "day"))
        throw Refusal(400, "unknown parameter \"" + name + "\"");
    const int count = IntParam(req, "count", 10, 1, limits_.MaxPage);
    const int64_t today = now_() / 86400;
    std::string day = Day(now_());
    if (!around && req.has_param("day")) {
      day = req.get_param_value("day");
      auto d = ParseDay(day);
      if (!d) throw Refusal(400, "\"day\" must be YYYY-MM-DD");
      // The oldest day allowed, today - KeptDays, is also the last one whose keys have not yet
      // expired.
      if (*d > today || *d < today - limits_.KeptDays)
        throw Refusal(404, "boards are kept for " + std::to_string(limits_.KeptDays) + " days");
    }
    // An empty first argument asks for the top. A caller without a score today has no rank, and
    // the script then gives the top as well.
    Reply r = store_.Run(ScoresKey(board, day),
                         {"EVAL", kPageScript, "2", ScoresKey(board, day), MetaKey(board, day),
                          around ? id : "", std::to_string(count)});
    if (r->type != REDIS_REPLY_ARRAY || r->elements != 3) throw std::runtime_error("page reply");
    const int64_t start = ReplyInteger(r->element[0]);
    const redisReply* rows = r->element[1];
    const redisReply* metas = r->element[2];
    json entries = json::array();
    // `rows` alternates player and score while `metas` has one item per player, hence i / 2. With
    // start 20, i = 4 is the third row and gets rank 20 + 2 + 1 = 23.
    for (size_t i = 0; i + 1 < rows->elements; i += 2) {
      const std::string player = ReplyString(rows->element[i]);
      const std::string scoreText = ReplyString(rows->element[i + 1]);
      int64_t score = 0;
      std::from_chars(scoreText.data(), scoreText.data() + scoreText.size(), score);
      json entry{{"rank", start + static_cast<int64_t>(i / 2) + 1},
                 {"player", player},
                 {"score", score},
                 {"metadata", i / 2 < metas->elements ? ReplyString(metas->element[i / 2]) : ""}};
      entries.push_back(std::move(entry));
    }
    Answer(res, 200, json{{"day", day}, {"entries", entries}});
  };
  // `page` is captured by copy, along with the `authorize` inside it, because the handlers run
  // after Mount has returned and its locals are gone.
  server.Get(R"(/v1/boards/([^/]+)/around)",
             [page](const httplib::Request& req, httplib::Response& res) { page(req, res, true); });
  server.Get(
      R"(/v1/boards/([^/]+)/top)",
      [page](const httplib::Request& req, httplib::Response& res) { page(req, res, false); });

  // Needs no token and counts against no rate. Whatever exception the PING raises is reported as
  // 503.
  server.Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) {
    try {
      Reply r = store_.RunAnywhere({"PING"});
      Answer(res, 200, json{{"status", "ok"}});
    } catch (const std::exception&) {
      Refuse(res, 503, "the store is unreachable");
    }
  });
}

}  // namespace korvanne::services
