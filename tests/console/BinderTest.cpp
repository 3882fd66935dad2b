/*
 * Checks how Binder turns plain C++ functions and fields into named entries of a Registry that
 * take and return JSON. The parameter types of a bound function decide how each argument is read,
 * and its return type how the result is printed. Bad input ends in a CommandError before the bound
 * function runs. The fixture covers operations on a Probe and on the game's ResourcesS; the last
 * test covers fields and computed values on a Part.
 */
#include <gtest/gtest.h>

#include "Binder.h"
#include "record/ResourcesS.h"
#include "support/TestGame.h"

namespace korvanne {
namespace {

// What the bindings below reach: plain fields a test can look at.
struct Probe {
  int count = 0;
  float rate = 0.5f;
  std::string label;
  std::vector<float> amounts;
  ResourceType kind = ResourceType::Wood;
  DateTime when;
  // Raised by Set and Scale, so a test can tell that a refused call never reached their bodies.
  int calls = 0;
};

struct Bindings : ::testing::Test {
  Bindings() {
    // The game gets a record but is not started, which is why Probe.Started prints false.
    t.game->NewRecord();
    Binder<GameManager> b(r, "Probe", [](GameManager& gm) -> GameManager& { return gm; });
    // The registry keeps the lambdas after this constructor returns. They copy a pointer to the
    // fixture's member, which stays valid, instead of referring to a local.
    Probe* p = &probe;
    b.Op("Set", [p](int n, float f, bool twice, const std::string& s) {
      ++p->calls;
      p->count = twice ? 2 * n : n;
      p->rate = f;
      p->label = s;
    });
    b.Op("Scale", [p](std::vector<float> v, float by) {
      ++p->calls;
      for (float& x : v) x *= by;
      p->amounts = v;
      return v;
    });
    b.Op("Kind", [p](ResourceType k) { return p->kind = k; });
    b.Op("At", [p](DateTime t) { p->when = t; });
    b.Op("Rate", [p]() { return p->rate; });
    // A first parameter of the bound type is supplied by the Binder and is not counted as an
    // argument: Started is called with none, and AddResource below with two.
    b.Op("Started", [](GameManager& gm) { return gm.Started(); });
    Binder<ResourcesS> res(r, "ResourcesS",
                           [](GameManager& gm) -> ResourcesS& { return gm.ResourcesS; });
    // A member function can be bound directly; it runs on the part that the Binder's accessor
    // returns.
    res.Op("GetAllResources", &ResourcesS::GetAllResources);
    res.Op("AddResource", [](ResourcesS& s, int k, float v) { s.AddResource(k, v); });
  }
  std::optional<Json> Call(const std::string& name, const std::string& args) {
    // The brackets make one JSON array of the list, so "3, 0.1" becomes [3, 0.1] and an empty
    // string means no arguments. The name must be registered, since the lookup result is used
    // unchecked.
    return (*r.FindOperation(name))(*t.game, Json::parse("[" + args + "]").get<Args>());
  }
  std::string Error(const std::string& name, const std::string& args) {
    try {
      Call(name, args);
    } catch (const CommandError& e) {
      return e.what();
    }
    // Returned when nothing was thrown, so a bad call that was accepted shows up as a mismatch in
    // the table of messages.
    return "no error";
  }

  test::TestGame t;
  Registry r;
  Probe probe;
};

TEST_F(Bindings, ArgumentsAreReadByTypeAndResultsPrintedByType) {
  // A bound function without a return value gives nullopt, not a JSON null. With twice set, the 3
  // is stored as 6.
  EXPECT_EQ(Call("Probe.Set", R"(3, 0.1, true, "x")"), std::nullopt);
  EXPECT_EQ(probe.count, 6);
  EXPECT_EQ(probe.rate, 0.1f);
  EXPECT_EQ(probe.label, "x");
  Call("Probe.Set", R"(3, 2, false, "")");
  EXPECT_EQ(probe.rate, 2.0f);  // an integer reads as a number
  EXPECT_EQ(Call("Probe.Rate", "")->dump(), "2");
  // 0.1f times 3 rounds to 0.3f, which would print as 0.30000001192092896 if it were simply
  // widened to a double.
  EXPECT_EQ(Call("Probe.Scale", "[0.1, 1], 3")->dump(), "[0.3,3]");  // 32-bit values, shortest
  EXPECT_EQ(Call("Probe.Kind", R"("Steel")")->dump(), R"("Steel")");
  EXPECT_EQ(Call("Probe.Kind", "5")->dump(), R"("Tallow")");  // by number too
  Call("Probe.At", R"("2026-01-02T03:04:05Z")");
  EXPECT_EQ(probe.when.ToIso(), "2026-01-02T03:04:05Z");
  EXPECT_EQ(Call("Probe.Started", "")->dump(), "false");

  // A member function of a part, reached through the game.
  EXPECT_EQ(Call("ResourcesS.AddResource", "2, 1.5"), std::nullopt);
  EXPECT_EQ(Call("ResourcesS.GetAllResources", "")->dump(), "[0,0,1.5,0,0,0]");
}

TEST_F(Bindings, BadCallsNameTheFaultAndChangeNothing) {
  // Messages are compared whole. Positions count from 1, the number of arguments is checked as
  // well as their types, and resource kinds end at 5, so 6 is refused.
  const struct {
    const char* op;
    const char* args;
    const char* error;
  } cases[] = {
      {"Probe.Set", R"(3, 0.5, true)", "expected 4 argument(s), got 3"},
      {"Probe.Rate", "1", "expected 0 argument(s), got 1"},
      {"Probe.Set", R"(3.5, 0.5, true, "x")", "argument 1 must be an integer, got 3.5"},
      {"Probe.Set", R"(3, "fast", true, "x")", "argument 2 must be a number, got \"fast\""},
      {"Probe.Set", R"(3, 0.5, 1, "x")", "argument 3 must be true or false"},
      {"Probe.Set", R"(3, 0.5, true, 4)", "argument 4 must be text"},
      {"Probe.Scale", R"(["a"], 2)", "argument 1 must be an array of numbers"},
      {"Probe.Scale", R"(1, 2)", "argument 1 must be an array"},
      {"Probe.Kind", R"("Gold")", "'Gold' is not a resource kind"},
      {"Probe.Kind", "6", "6 is not a resource kind"},
      {"Probe.Kind", "true", "expected a resource kind, got true"},
      {"Probe.At", R"("tomorrow")", "expected a time like \"2026-01-01T08:00:00Z\""},
      {"ResourcesS.AddResource", R"(2, "x")", "argument 2 must be a number, got \"x\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Error(c.op, c.args), c.error) << c.op << " " << c.args;
  // The good arguments before a bad one were read, but nothing ran.
  EXPECT_EQ(probe.calls, 0);
  // 0 and Wood are the values Probe starts with. Kind does not raise calls, so its field is
  // checked separately.
  EXPECT_EQ(probe.count, 0);
  EXPECT_EQ(probe.kind, ResourceType::Wood);
  EXPECT_EQ(t.game->ResourcesS.GetAllResources(), std::vector<float>(6, 0.0f));
}

struct Part {
  float speed = 1.0f;
  int level = 2;
  bool on = false;
  ResourceType kind = ResourceType::Food;
};

TEST(Binder, FieldsAndValuesReadAndSetByType) {
  test::TestGame t;
  Registry r;
  // Any part the game can hand out; here one of the test's own.
  static Part part;
  // The accessor captures nothing and can still return part because part is static.
  Binder<Part> b(r, "Part", [](GameManager&) -> Part& { return part; });
  b.Field("speed", &Part::speed).Field("kind", &Part::kind).ReadOnly("level", &Part::level);
  // A value computed in both directions: reading gives twice the level, writing stores half.
  // Setting 8 makes the level 4, which reads back as 8, even though level itself is read-only.
  b.Value(
      "double", [](Part& p) { return 2 * p.level; }, [](Part& p, int v) { p.level = v / 2; });
  b.Value("on", [](Part& p) { return p.on; });
  GameManager& gm = *t.game;

  (*r.FindSetter("Part.speed"))(gm, Json(0.25));
  EXPECT_EQ((*r.FindGetter("Part.speed"))(gm).dump(), "0.25");
  (*r.FindSetter("Part.kind"))(gm, Json("Values"));
  EXPECT_EQ(part.kind, ResourceType::Values);
  EXPECT_EQ((*r.FindGetter("Part.kind"))(gm).dump(), R"("Values")");
  EXPECT_EQ((*r.FindGetter("Part.level"))(gm).dump(), "2");
  // An entry that cannot be written has no setter at all, so callers must test the pointer before
  // using it.
  EXPECT_EQ(r.FindSetter("Part.level"), nullptr);
  EXPECT_EQ(r.FindSetter("Part.on"), nullptr);
  (*r.FindSetter("Part.double"))(gm, Json(8));
  EXPECT_EQ(part.level, 4);
  EXPECT_EQ((*r.FindGetter("Part.double"))(gm).dump(), "8");
  EXPECT_EQ((*r.FindGetter("Part.on"))(gm).dump(), "false");

  try {
    (*r.FindSetter("Part.speed"))(gm, Json("slow"));
    ADD_FAILURE() << "a text speed was taken";
  } catch (const CommandError& e) {
    // Setters report bad input in the same words as operations, with the new value as argument 1,
    // and the field keeps its 0.25.
    EXPECT_STREQ(e.what(), "argument 1 must be a number, got \"slow\"");
  }
  EXPECT_EQ(part.speed, 0.25f);
}

}  // namespace
}  // namespace korvanne
