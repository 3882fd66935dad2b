/*
 * Turns the static data XML into typed rows, driven by tables rather than a separate reader for
 * each record. A record's Schema pairs column names with member pointers; ReadList walks one list
 * element, fills a default row per item through ReadField and ReadValue, and appends it. The first
 * value that fails to parse writes its message into a shared error string, and false travels back
 * up through the callers, so the load ends there without data. Loading by path only reads the file
 * and passes its text on. Repeated ids and absent rows pass through here and are reported by
 * Validate.
 */
#include "data/StaticDataLoader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <variant>

#include <pugixml.hpp>

#include "kit/FloatChars.h"
#include "platform/Files.h"

namespace korvanne {

namespace {

// Six columns, one per kind in kind order, read into one amount of each.
template <typename R>
struct Group {
  // Points at one Resources member of the record, so a row can have several groups: a raids row
  // fills Cost, Min and Max through three of them.
  Resources R::*member;
  std::array<std::string, Resources::Kinds> columns;  // named once, not per row
};

// The alternative held decides how a column's text is parsed, because ReadValue branches on the
// member's type. A new member type needs an alternative here and a branch in ReadValue; without
// the branch, ReadValue would return true and leave the member at its default.
template <typename R>
using Member = std::variant<int R::*, float R::*, std::string R::*, ExperienceKind R::*,
                            PotionBonus R::*, PackType R::*, Group<R>>;

template <typename R>
struct Field {
  const char* name;  // of a group: what follows each kind's name ("" for Wood, "Min" for WoodMin)
  Member<R> member;
};

// The six columns named by the kind and `suffix`: Wood..Tallow, WoodMin..TallowMin.
template <typename R>
Field<R> Kinds(Resources R::*member, const char* suffix = "") {
  Group<R> group{member, {}};
  // Columns are stored at the index of their kind, and ReadField uses the same index into the
  // row's amounts, so the two stay in step.
  for (size_t k = 0; k < Resources::Kinds; ++k)
    group.columns[k] = std::string(ResourceName(static_cast<ResourceType>(k))) + suffix;
  // The suffix is kept as a bare pointer and must outlive the schema, which the string literals
  // used below do. For a group, ReadField takes the names from the group's columns and not from
  // this one.
  return {suffix, std::move(group)};
}

template <typename E>
struct EnumName {
  E value;
  const char* name;
};

// Names must match exactly, case included, so "axe" is refused. These tables also supply the
// allowed names in the error message, so a member added here is both accepted and listed.
constexpr EnumName<ExperienceKind> kExperienceNames[] = {{ExperienceKind::Player, "Player"},
                                                         {ExperienceKind::Axe, "Axe"},
                                                         {ExperienceKind::Scythe, "Scythe"},
                                                         {ExperienceKind::Pickaxe, "Pickaxe"},
                                                         {ExperienceKind::Fishrod, "Fishrod"}};
constexpr EnumName<PotionBonus> kBonusNames[] = {{PotionBonus::Speed, "Speed"},
                                                 {PotionBonus::Power, "Power"},
                                                 {PotionBonus::Resources, "Resources"}};
constexpr EnumName<PackType> kPackNames[] = {{PackType::Bank, "Bank"},
                                             {PackType::Market, "Market"}};

// Joins the allowed names for an error message; kPackNames gives "Bank, Market".
template <typename E, size_t N>
std::string MemberList(const EnumName<E> (&names)[N]) {
  std::string out;
  for (size_t i = 0; i < N; ++i) {
    if (i) out += ", ";
    out += names[i].name;
  }
  return out;
}

// Leaves `out` untouched when no name matches.
template <typename E, size_t N>
bool ParseEnum(std::string_view text, const EnumName<E> (&names)[N], E& out) {
  for (const auto& n : names)
    if (text == n.name) {
      out = n.value;
      return true;
    }
  return false;
}

// Returns a view into the caller's text, so it is valid only as long as that text. Text that is
// all whitespace gives an empty view, which the number parsers then refuse.
std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// Integers in decimal, an optional sign; nothing else on the line.
bool ParseInt(std::string_view text, int& out) {
  text = Trim(text);
  // from_chars takes a minus sign but not a plus, so a leading plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Both tests are needed: from_chars stops at the first character it cannot use and still reports
  // success, so "12a" fails only because the end was not reached. A value too large for int fails
  // through the error code.
  return ec == std::errc() && end == text.data() + text.size();
}

// Invariant decimal: point separator, optional exponent. Locale never enters (from_chars), and a
// value that is not finite is refused, since no balance value means infinity.
bool ParseFloat(std::string_view text, float& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] =
      FromChars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  // Finiteness is tested last, once `out` is known to hold a parsed value. As with integers,
  // leftover text is a failure: "1,5" stops at the comma and is refused.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// The schema: field names in declaration order.
template <typename R>
const std::vector<Field<R>>& Schema();

// ID must stay the first entry in each schema: ReadList reads the front field as the ID and starts
// its loop over the others at the second. The table is a function static, built on first use and
// shared by later rows.
template <>
const std::vector<Field<UnlockStatic>>& Schema() {
  using R = UnlockStatic;
  static const std::vector<Field<R>> f = {{"ID", &R::ID},
                                          {"PlayerLVL", &R::PlayerLVL},
                                          {"AxeLVL", &R::AxeLVL},
                                          {"ScytheLVL", &R::ScytheLVL},
                                          {"PickaxeLVL", &R::PickaxeLVL},
                                          {"FishrodLVL", &R::FishrodLVL}};
  return f;
}

template <>
const std::vector<Field<LVLStatic>>& Schema() {
  using R = LVLStatic;
  static const std::vector<Field<R>> f = {{"ID", &R::ID},           {"Player", &R::Player},
                                          {"Axe", &R::Axe},         {"Scythe", &R::Scythe},
                                          {"Pickaxe", &R::Pickaxe}, {"Fishrod", &R::Fishrod}};
  return f;
}

template <>
const std::vector<Field<InstrumentsStatic>>& Schema() {
  using R = InstrumentsStatic;
  static const std::vector<Field<R>> f = {{"ID", &R::ID},
                                          {"AxeLVL", &R::AxeLVL},
                                          {"AxeSpeed", &R::AxeSpeed},
                                          {"AxePower", &R::AxePower},
                                          {"ScytheSpeed", &R::ScytheSpeed},
                                          {"ScythePower", &R::ScythePower},
                                          {"PickaxeSpeed", &R::PickaxeSpeed},
                                          {"PickaxePower", &R::PickaxePower},
                                          {"FishrodSpeed", &R::FishrodSpeed},
                                          {"FishrodPower", &R::FishrodPower}};
  return f;
}

template <>
const std::vector<Field<ElementsStatic>>& Schema() {
  using R = ElementsStatic;
  // Kinds without a suffix claims the plain column names Wood to Tallow, so a record can have only
  // one such group. Further groups need a suffix of their own.
  static const std::vector<Field<R>> f = {
      {"ID", &R::ID}, {"Name", &R::Name}, {"MiningType", &R::MiningType},
      {"HP", &R::HP}, {"Exp", &R::Exp},   Kinds(&R::Yield)};
  return f;
}

template <>
const std::vector<Field<VillageResourcesStatic>>& Schema() {
  using R = VillageResourcesStatic;
  static const std::vector<Field<R>> f = {
      {"ID", &R::ID}, {"Name", &R::Name}, Kinds(&R::Cost), {"Workers", &R::Workers}};
  return f;
}

template <>
const std::vector<Field<TextStatic>>& Schema() {
  using R = TextStatic;
  static const std::vector<Field<R>> f = {
      {"ID", &R::ID}, {"English", &R::English}, {"Russian", &R::Russian}};
  return f;
}

template <>
const std::vector<Field<PotionsCraftStatic>>& Schema() {
  using R = PotionsCraftStatic;
  static const std::vector<Field<R>> f = {{"ID", &R::ID},
                                          {"Name", &R::Name},
                                          Kinds(&R::Cost),
                                          {"CraftTime", &R::CraftTime},
                                          {"BoostTime", &R::BoostTime},
                                          {"BonusMultiplier", &R::BonusMultiplier},
                                          {"BonusType", &R::BonusType}};
  return f;
}

template <>
const std::vector<Field<VillageWorkersStatic>>& Schema() {
  using R = VillageWorkersStatic;
  // Plain names hold the production and suffixed ones the cost: Wood goes to Production and
  // WoodCost to Cost.
  static const std::vector<Field<R>> f = {
      {"ID", &R::ID}, Kinds(&R::Production), Kinds(&R::Cost, "Cost")};
  return f;
}

template <>
const std::vector<Field<RaidsInfoStatic>>& Schema() {
  using R = RaidsInfoStatic;
  // One kind is spread over three columns here: Wood is the cost, WoodMin and WoodMax the bounds
  // that the validator's Ranges checks.
  static const std::vector<Field<R>> f = {{"ID", &R::ID},
                                          Kinds(&R::Cost),
                                          Kinds(&R::Min, "Min"),
                                          Kinds(&R::Max, "Max"),
                                          {"Length", &R::Length}};
  return f;
}

template <>
const std::vector<Field<ChestsInfoStatic>>& Schema() {
  using R = ChestsInfoStatic;
  static const std::vector<Field<R>> f = {{"ID", &R::ID},
                                          Kinds(&R::Cost),
                                          Kinds(&R::Min, "Min"),
                                          Kinds(&R::Max, "Max"),
                                          {"Time", &R::Time}};
  return f;
}

template <>
const std::vector<Field<MarketPack>>& Schema() {
  using R = MarketPack;
  static const std::vector<Field<R>> f = {{"ID", &R::ID},
                                          {"Type", &R::Type},
                                          {"Name", &R::Name},
                                          {"Text", &R::Text},
                                          {"PriceMoney", &R::PriceMoney},
                                          {"PriceGold", &R::PriceGold},
                                          Kinds(&R::Product)};
  return f;
}

template <>
const std::vector<Field<EnergyStatic>>& Schema() {
  using R = EnergyStatic;
  static const std::vector<Field<R>> f = {{"ID", &R::ID},
                                          {"Count", &R::Count},
                                          {"RestoreTime", &R::RestoreTime},
                                          {"Capacity", &R::Capacity},
                                          {"Chests", &R::Chests}};
  return f;
}

// Where the error is, for the one message the player's log shows.
struct Where {
  // A reference, so a Where must not outlive the name given to the loader; ReadList makes one per
  // row on the stack.
  const std::string& file;
  const char* list;
  // Counted from 0 over the items with the expected name, so it equals the row's index in the
  // vector.
  size_t position;
  bool hasId;
  int id;

  // For file "a.xml", position 7 and ID 12 in Elements this gives "a.xml: list Elements, row 7 (ID
  // 12)". The ID part is left out until the ID has been read.
  std::string Row() const {
    std::string s = std::string(file) + ": list " + list + ", row " + std::to_string(position);
    if (hasId) s += " (ID " + std::to_string(id) + ")";
    return s;
  }
};

template <typename T>
bool ReadValue(T& out, std::string_view column, std::string_view text, const Where& where,
               std::string& error) {
  // Returns false so that each branch can report and fail in one statement. The raw text is quoted
  // untrimmed, which makes stray spaces visible in the message.
  auto bad = [&](const std::string& what) {
    error = where.Row() + ": field " + std::string(column) + " " + what + ": \"" +
            std::string(text) + "\"";
    return false;
  };
  // An element that is there but empty arrives as empty text and is refused for numbers and enums,
  // whereas a missing element never gets here and keeps the default.
  if constexpr (std::is_same_v<T, int>) {
    if (!ParseInt(text, out)) return bad("is not a whole number");
  } else if constexpr (std::is_same_v<T, float>) {
    if (!ParseFloat(text, out)) return bad("is not a number");
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Strings are taken as they come, without Trim, and cannot fail.
    out = std::string(text);
  } else if constexpr (std::is_same_v<T, ExperienceKind>) {
    if (!ParseEnum(Trim(text), kExperienceNames, out))
      return bad("is not one of " + MemberList(kExperienceNames));
  } else if constexpr (std::is_same_v<T, PotionBonus>) {
    if (!ParseEnum(Trim(text), kBonusNames, out))
      return bad("is not one of " + MemberList(kBonusNames));
  } else if constexpr (std::is_same_v<T, PackType>) {
    if (!ParseEnum(Trim(text), kPackNames, out))
      return bad("is not one of " + MemberList(kPackNames));
  }
  return true;
}

// Reads the field's column (or, for a group, its six) from the item; a missing column keeps the
// row's default.
template <typename R>
bool ReadField(R& row, const Field<R>& field, pugi::xml_node item, const Where& where,
               std::string& error) {
  // Picks the branch by the alternative held in the field: a group reads its columns into one
  // Resources, anything else reads a single column. Both end in ReadValue, so the error messages
  // have the same form.
  return std::visit(
      [&](const auto& member) -> bool {
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, Group<R>>) {
          Resources& amounts = row.*(member.member);
          for (size_t k = 0; k < Resources::Kinds; ++k) {
            const std::string& column = member.columns[k];
            // child() gives the first element of that name, so a column repeated within one item
            // is read once and the later copies are ignored.
            pugi::xml_node node = item.child(column.c_str());
            if (node && !ReadValue(amounts[k], column, node.text().get(), where, error))
              return false;
          }
          return true;
        } else {
          pugi::xml_node node = item.child(field.name);
          return !node || ReadValue(row.*member, field.name, node.text().get(), where, error);
        }
      },
      field.member);
}

template <typename R>
bool ReadList(pugi::xml_node root, const std::string& file, const char* listName,
              const char* itemName, std::vector<R>& rows, bool& present, std::string& error) {
  pugi::xml_node list = root.child(listName);
  // A missing list is no error at this stage: `present` stays as it was, and the validator's Lists
  // reports it by name.
  if (!list) return true;
  if (list.next_sibling(listName)) {
    // Two copies of one list would leave a silent choice between them.
    error = file + ": list " + listName + " appears more than once";
    return false;
  }
  // Set before any row is read, so a list element with no items counts as present and leaves an
  // empty vector.
  present = true;
  const auto& fields = Schema<R>();
  size_t position = 0;
  // Only children named as the record are visited; other elements are passed over and do not
  // advance the position.
  for (pugi::xml_node item = list.child(itemName); item; item = item.next_sibling(itemName)) {
    // Value initialization matters: columns absent from the item keep what is set here.
    R row{};
    Where where{file, listName, position, false, 0};
    // The ID first, so every later message can name the row by it.
    if (item.child("ID")) {
      // If the ID itself is malformed, hasId is still false and the message names the row by
      // position alone.
      if (!ReadField(row, fields.front(), item, where, error)) return false;
      where.hasId = true;
      where.id = row.ID;
    }
    // Starts at 1 because the ID was handled above. A row without an ID element is still read and
    // keeps the default ID.
    for (size_t i = 1; i < fields.size(); ++i)
      if (!ReadField(row, fields[i], item, where, error)) return false;
    // Rows keep document order, which the validator's Positional and rising-order checks depend
    // on.
    rows.push_back(std::move(row));
    ++position;
  }
  return true;
}

std::string ParseErrorMessage(const std::string& file, std::string_view text,
                              const pugi::xml_parse_result& result) {
  // The parser's offset is signed; it is clamped to 0 and then to the text's length, so the count
  // and search below stay within the text.
  size_t offset = static_cast<size_t>(std::max<ptrdiff_t>(0, result.offset));
  offset = std::min(offset, text.size());
  size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
  size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  // Both numbers count from 1. In "ab\ncd" with offset 4, one newline lies before the offset, so
  // the line is 2; that newline is at index 2, so the column is 4 - 2 = 2. Offset 0 is handled
  // apart, because the search would otherwise find a newline at index 0 itself.
  size_t column =
      lineStart == std::string_view::npos || offset == 0 ? offset + 1 : offset - lineStart;
  return file + ": not well-formed XML at line " + std::to_string(line) + ", column " +
         std::to_string(column) + ": " + result.description();
}

}  // namespace

LoadResult LoadItemsStaticDataFromText(std::string_view text, const std::string& name) {
  LoadResult out;
  pugi::xml_document doc;
  // load_buffer parses a copy of its own, so `text` is left unchanged and can still be used to
  // work out the line and column of an error.
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    out.error = ParseErrorMessage(name, text, parsed);
    return out;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "ItemsStaticData") {
    out.error = name + ": the root element is <" + root.name() + ">, expected <ItemsStaticData>";
    return out;
  }

  auto data = std::make_unique<ItemsStaticData>();
  auto& d = *data;
  auto& p = d.Present;
  // An alias of the result's error, so the message written by the failing ReadList is already in
  // place when the function returns.
  std::string& e = out.error;
  // The && chain stops at the first list that fails, so `error` holds one message. With bad values
  // in both LVL and Energy, only the one in LVL is reported. The order is that of this chain; the
  // lists may stand in any order in the document.
  bool ok =
      ReadList(root, name, "Unlock", "UnlockStatic", d.Unlock, p.Unlock, e) &&
      ReadList(root, name, "LVL", "LVLStatic", d.LVL, p.LVL, e) &&
      ReadList(root, name, "Instruments", "InstrumentsStatic", d.Instruments, p.Instruments, e) &&
      ReadList(root, name, "Elements", "ElementsStatic", d.Elements, p.Elements, e) &&
      ReadList(root, name, "VillageResources", "VillageResourcesStatic", d.VillageResources,
               p.VillageResources, e) &&
      ReadList(root, name, "Text", "TextStatic", d.Text, p.Text, e) &&
      ReadList(root, name, "PotionsCraft", "PotionsCraftStatic", d.PotionsCraft, p.PotionsCraft,
               e) &&
      ReadList(root, name, "Packs", "MarketPack", d.Packs, p.Packs, e) &&
      ReadList(root, name, "Workers", "VillageWorkersStatic", d.Workers, p.Workers, e) &&
      ReadList(root, name, "Raids", "RaidsInfoStatic", d.Raids, p.Raids, e) &&
      ReadList(root, name, "Chests", "ChestsInfoStatic", d.Chests, p.Chests, e) &&
      ReadList(root, name, "Energy", "EnergyStatic", d.Energy, p.Energy, e);
  // On failure the partly filled data is dropped, so a caller sees either complete data or null
  // with an error.
  if (ok) out.data = std::move(data);
  return out;
}

LoadResult LoadItemsStaticData(const std::string& path) {
  std::string error;
  // The size limit is passed to the reader, and a failed read leaves its reason in `error`, which
  // is wrapped in the message below.
  auto text = ReadRegularFile(path, MaxDocumentBytes, error, nullptr, true);
  if (!text) {
    LoadResult out;
    out.error = path + ": cannot read the static data document (" + error + ")";
    return out;
  }
  // The path doubles as the name, so parse and row errors point to the file.
  return LoadItemsStaticDataFromText(*text, path);
}

}  // namespace korvanne
