// The score metadata string: base64 of masked key (32) + IV (16) + AES-256-CBC ciphertext of
// the byte-order mark and the metadata's JSON. A wire format shared by every client of the
// leaderboard, so every byte position is fixed.
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "game/GameManager.h"
#include "online/Leaderboard.h"
#include "online/MetadataCodec.h"
#include "platform/Log.h"

namespace korvanne::Leaderboards {

namespace {

constexpr size_t KeySize = 32;
constexpr size_t IvSize = 16;
constexpr size_t BlockSize = 16;
// Far beyond any real entry; keeps a hostile board from making us decode megabytes.
constexpr size_t MaxMetadataChars = 64 * 1024;
// The UTF-8 byte-order mark: ToString writes it before the JSON, and FromString accepts text with
// or without it.
constexpr unsigned char Bom[3] = {0xEF, 0xBB, 0xBF};

// Adds the oldest queued OpenSSL error, if there is one, then empties the queue so that a later
// failure does not report a stale reason.
std::string OpenSslError(const char* what) {
  std::string text = what;
  unsigned long code = ERR_get_error();
  if (code != 0) {
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    text += std::string(" (") + buf + ")";
  }
  ERR_clear_error();
  return text;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Wipes key material on every way out.
template <size_t N>
struct Secret {
  std::array<uint8_t, N> bytes{};
  ~Secret() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// '=' is left out on purpose: Base64Decode sets the padding aside first, so a '=' anywhere earlier
// is refused.
bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Runs AES-256-CBC in either direction. The key must hold 32 bytes and the IV 16, since OpenSSL
// reads that many without seeing the span sizes.
std::vector<uint8_t> Crypt(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                           std::span<const uint8_t> in) {
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CodecError(OpenSslError("cannot create a cipher context"));
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                        encrypt ? 1 : 0) != 1)
    throw CodecError(OpenSslError("cannot set up AES-256-CBC"));
  // PKCS#7 is OpenSSL's default; say so anyway, the format depends on it.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
  // Padding adds 1 to 16 bytes, so one spare block is enough: 16 bytes in give 32 out, and 20 also
  // give 32.
  std::vector<uint8_t> out(in.size() + BlockSize);
  int n = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1)
    throw CodecError(OpenSslError(encrypt ? "encryption failed" : "decryption failed"));
  int tail = 0;
  // Writes the last block after the n bytes already produced. When decrypting, this step checks
  // and strips the padding, so a wrong key usually shows up here.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
    throw CodecError(
        OpenSslError(encrypt ? "encryption failed" : "decryption failed: bad padding"));
  out.resize(static_cast<size_t>(n + tail));
  return out;
}

// A missing or null member reads as empty text; a member of another type fails the whole entry.
std::string ReadText(const nlohmann::json& j, const char* member) {
  auto it = j.find(member);
  if (it == j.end() || it->is_null()) return "";
  if (!it->is_string()) throw CodecError(std::string("metadata member ") + member + " is not text");
  return it->get<std::string>();
}

int64_t ReadScore(const nlohmann::json& j) {
  auto it = j.find("Score");
  if (it == j.end() || it->is_null()) return 0;
  if (!it->is_number_integer()) throw CodecError("metadata member Score is not an integer");
  // The parser holds large positive numbers as unsigned; without this check, converting one above
  // INT64_MAX would turn it negative.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    throw CodecError("metadata member Score is out of range");
  return it->get<int64_t>();
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  // Four characters for each group of up to three bytes: 1 byte gives 4, 96 bytes give 128.
  // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
  // EVP_DecodeBlock skips blanks and counts padding as zero bytes; check the text ourselves
  // and take the padding off its answer.
  if (text.size() % 4 != 0)
    throw CodecError("metadata is not base64: length " + std::to_string(text.size()) +
                     " is not a multiple of 4");
  // Counts one or two '=' at the end. "QQ==" has two, so the three bytes decoded are cut to one,
  // the letter A; "Q===" fails below at index 1.
  size_t pad = 0;
  if (!text.empty() && text.back() == '=')
    pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  for (size_t i = 0; i < text.size() - pad; ++i)
    if (!IsBase64Char(text[i]))
      throw CodecError("metadata is not base64: bad character at " + std::to_string(i));
  std::vector<uint8_t> out(text.size() / 4 * 3);
  if (text.empty()) return out;
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0 || static_cast<size_t>(n) != out.size())
    throw CodecError(OpenSslError("metadata is not base64"));
  out.resize(out.size() - pad);
  return out;
}

// The result is used unchecked, so DefaultValue0 and DefaultValue1 must stay valid base64 of 24
// and 32 bytes.
Param0::Param0() {
  std::string error;
  auto p = FromText(DefaultValue0, DefaultValue1, error);
  value0_ = p->value0_;
  value1_ = p->value1_;
}

// Copies hold their own arrays, and each copy wipes its own when it is destroyed.
Param0::~Param0() {
  OPENSSL_cleanse(value0_.data(), value0_.size());
  OPENSSL_cleanse(value1_.data(), value1_.size());
}

std::optional<Param0> Param0::FromText(std::string_view value0, std::string_view value1,
                                       std::string& error) {
  auto decode = [&](std::string_view text, size_t want,
                    const char* name) -> std::optional<std::vector<uint8_t>> {
    std::vector<uint8_t> bytes;
    try {
      bytes = Base64Decode(text);
    } catch (const CodecError&) {
      error = std::string(name) + " is not base64 text";
      return std::nullopt;
    }
    if (bytes.size() != want) {
      error = std::string(name) + " must decode to " + std::to_string(want) + " bytes";
      // Freeing a vector does not clear its memory, so decoded bytes are wiped by hand on this
      // path and on the ones below.
      OPENSSL_cleanse(bytes.data(), bytes.size());
      return std::nullopt;
    }
    return bytes;
  };
  auto v0 = decode(value0, 24, Value0Setting);
  if (!v0) return std::nullopt;
  auto v1 = decode(value1, 32, Value1Setting);
  if (!v1) {
    OPENSSL_cleanse(v0->data(), v0->size());
    return std::nullopt;
  }
  // The default constructor calls FromText itself, so using it here would recurse without end.
  Param0 p(Uninitialised{});
  std::copy(v0->begin(), v0->end(), p.value0_.begin());
  std::copy(v1->begin(), v1->end(), p.value1_.begin());
  OPENSSL_cleanse(v0->data(), v0->size());
  OPENSSL_cleanse(v1->data(), v1->size());
  return p;
}

Param0 Param0::FromSettings(GameManager& gm) {
  std::string error;
  // The two settings stand or fall together: if either is broken, both are replaced, and a
  // configured value is not mixed with a built-in one.
  auto p = FromText(gm.Setting(Value0Setting, DefaultValue0),
                    gm.Setting(Value1Setting, DefaultValue1), error);
  if (p) return *p;
  // The values themselves never reach the log.
  gm.Log().Error("Score metadata setting ignored: " + error + "; using the built-in values");
  return Param0();
}

// XOR undoes itself, so the same call masks and unmasks: a key byte 0x0F under mask 0xF0 becomes
// 0xFF, and 0xFF becomes 0x0F again. Bytes of k past the first 32 are ignored.
std::array<uint8_t, 32> Param0::Get(std::span<const uint8_t> k) const {
  if (k.size() < KeySize) throw CodecError("a key needs 32 bytes, got " + std::to_string(k.size()));
  std::array<uint8_t, 32> out;
  // value0_ has only 24 bytes and starts over: byte 24 of the key uses value0_[0] and byte 31 uses
  // value0_[7].
  for (size_t i = 0; i < KeySize; ++i)
    out[i] = static_cast<uint8_t>(value1_[i] ^ value0_[i % value0_.size()] ^ k[i]);
  return out;
}

// For the name Ann, an empty icon and score 1200, the JSON takes 41 bytes; the mark makes 44 and
// padding 48. With the 32-byte key and 16-byte IV that is 96 bytes, or 128 characters.
std::string Leaderboard::ToString(const Metadata& metadata, const Param0& param, Log& log) {
  try {
    Secret<KeySize> key;
    Secret<KeySize> masked;
    std::array<uint8_t, IvSize> iv{};
    // Key and IV are drawn anew on each call, so the same metadata gives a different string each
    // time.
    if (RAND_bytes(key.bytes.data(), KeySize) != 1 || RAND_bytes(iv.data(), IvSize) != 1)
      throw CodecError(OpenSslError("no random bytes for the key and IV"));

    // The ordered type keeps the members as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json j;
    j["UserName"] = metadata.UserName;
    j["Icon"] = metadata.Icon;
    j["Score"] = metadata.Score;
    // Compact, with non-ASCII text left as UTF-8. Invalid UTF-8 in a name is replaced instead of
    // making dump throw.
    std::string text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    std::vector<uint8_t> plain(Bom, Bom + 3);
    plain.insert(plain.end(), text.begin(), text.end());

    // Only the masked key goes into the output; the cipher below uses the unmasked one.
    masked.bytes = param.Get(key.bytes);
    std::vector<uint8_t> out(masked.bytes.begin(), masked.bytes.end());
    out.insert(out.end(), iv.begin(), iv.end());
    auto cipher = Crypt(true, key.bytes, iv, plain);
    out.insert(out.end(), cipher.begin(), cipher.end());
    return Base64Encode(out);
  } catch (const std::exception& e) {
    log.Error(std::string("Error: ") + e.what());
    return "";
  }
}

// Undoes ToString step by step, checking each length before that part is read. Failures come back
// as nullopt, and Leaderboard::Loaded then skips just that entry.
std::optional<Leaderboard::Metadata> Leaderboard::FromString(std::string_view metadata,
                                                             const Param0& param, Log& log) {
  try {
    if (metadata.size() > MaxMetadataChars)
      throw CodecError("metadata of " + std::to_string(metadata.size()) +
                       " characters is too long");
    std::vector<uint8_t> bytes = Base64Decode(metadata);
    if (bytes.size() < KeySize)
      throw CodecError("metadata holds " + std::to_string(bytes.size()) +
                       " bytes, too few for the key");
    Secret<KeySize> key;
    key.bytes = param.Get(std::span(bytes).first(KeySize));
    if (bytes.size() < KeySize + IvSize)
      throw CodecError("metadata holds " + std::to_string(bytes.size()) +
                       " bytes, too few for the IV");
    // Both spans point into bytes, which must stay unchanged until Crypt is done: the IV is bytes
    // 32 to 47, and the ciphertext is the rest.
    auto iv = std::span(bytes).subspan(KeySize, IvSize);
    auto cipher = std::span(bytes).subspan(KeySize + IvSize);
    // Padding makes even an empty text one full block, so the shortest string that passes holds 64
    // bytes, or 88 characters.
    if (cipher.empty() || cipher.size() % BlockSize != 0)
      throw CodecError("ciphertext of " + std::to_string(cipher.size()) +
                       " bytes is not a whole number of blocks");
    std::vector<uint8_t> plain = Crypt(false, key.bytes, iv, cipher);

    // A view into plain, not a copy, so plain has to outlive the parsing.
    std::string_view text(reinterpret_cast<const char*>(plain.data()), plain.size());
    if (text.size() >= 3 && std::equal(Bom, Bom + 3, plain.begin())) text.remove_prefix(3);
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw CodecError("metadata is not a JSON object");
    // Members other than these three are ignored, and any of the three may be absent.
    return Metadata(ReadText(j, "UserName"), ReadText(j, "Icon"), ReadScore(j));
  } catch (const std::exception& e) {
    log.Error(std::string("Error: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace korvanne::Leaderboards
