#pragma once
// Typed console bindings: one line per operation or value. An operation's JSON arguments are
// read by its parameter types (bind::Arg<T>) after their count is checked, left to right, and
// its result is printed by its type (bind::Out<T>); a bad call throws CommandError with the
// same messages as the Arg* helpers and changes nothing.
//
//   Binder<ResourcesS> b(r, "ResourcesS", [](GameManager& gm) -> ResourcesS& { ... });
//   b.Op("GetAllResources", &ResourcesS::GetAllResources);      // a member function
//   b.Op("GetResource", [](ResourcesS& s, ResourceType k) { ... });  // the part first, then args
//   b.Field("tickSize", &TicksStatic::tickSize);                 // read and set
//   b.Value("LastResources", [](ResourcesS& s) { return s.LastResources; });  // read only
//
// A callable's first parameter may be the part or the game, or neither (an operation whose
// target is found from its arguments). A subsystem's own argument types (a potion id, an element
// by index) are a struct with an Arg specialisation beside its bindings.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Registry.h"
#include "data/Enums.h"
#include "kit/Resources.h"
#include "platform/DateTime.h"

namespace korvanne {

class GameManager;

namespace bind {

// The names of an enum's members, for reading and printing it. Defined for the enums of
// data/Enums.h; a subsystem's own enum specialises it beside its bindings.
template <typename E>
const EnumTable& NamesOf();
template <>
const EnumTable& NamesOf<ResourceType>();
template <>
const EnumTable& NamesOf<ExperienceKind>();
template <>
const EnumTable& NamesOf<Building>();
template <>
const EnumTable& NamesOf<PotionBonus>();
template <>
const EnumTable& NamesOf<PackType>();

int64_t ArgInt64(const Args& args, size_t i);

// Reads argument i as T.
template <typename T>
struct Arg;
template <>
struct Arg<int> {
  static int Read(GameManager&, const Args& a, size_t i) { return ArgInt(a, i); }
};
template <>
struct Arg<int64_t> {
  static int64_t Read(GameManager&, const Args& a, size_t i) { return ArgInt64(a, i); }
};
template <>
struct Arg<float> {
  static float Read(GameManager&, const Args& a, size_t i) { return ArgFloat(a, i); }
};
template <>
struct Arg<bool> {
  static bool Read(GameManager&, const Args& a, size_t i) { return ArgBool(a, i); }
};
template <>
struct Arg<std::string> {
  static std::string Read(GameManager&, const Args& a, size_t i) { return ArgString(a, i); }
};
template <>
struct Arg<std::vector<float>> {
  static std::vector<float> Read(GameManager&, const Args& a, size_t i) { return ArgFloats(a, i); }
};
template <>
struct Arg<DateTime> {
  static DateTime Read(GameManager&, const Args& a, size_t i) {
    auto t = DateTime::ParseIso(ArgString(a, i));
    if (!t) throw CommandError("expected a time like \"2026-01-01T08:00:00Z\"");
    return *t;
  }
};
template <>
struct Arg<Json> {  // as it came, for an operation that looks at it itself
  static Json Read(GameManager&, const Args& a, size_t i) {
    if (i >= a.size()) throw CommandError("missing argument " + std::to_string(i + 1));
    return a[i];
  }
};
template <typename E>
requires std::is_enum_v<E>
struct Arg<E> {
  static E Read(GameManager&, const Args& a, size_t i) { return ArgEnum<E>(a, i, NamesOf<E>()); }
};

// Prints a result of type T; std::nullopt prints nothing.
template <typename T>
struct Out;
template <>
struct Out<float> {
  static Json Print(float v) { return FloatValue(v); }
};
template <>
struct Out<double> {  // durations kept as doubles print as the 32-bit values they are
  static Json Print(double v) { return FloatValue(static_cast<float>(v)); }
};
template <>
struct Out<std::vector<float>> {
  static Json Print(const std::vector<float>& v) { return FloatsValue(v); }
};
template <>
struct Out<Resources> {
  static Json Print(const Resources& v) { return FloatsValue(v); }
};
template <typename T>
requires std::is_same_v<T, int> || std::is_same_v<T, int64_t> || std::is_same_v<T, bool> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, Json>
struct Out<T> {
  static Json Print(const T& v) { return Json(v); }
};
template <>
struct Out<DateTime> {
  static Json Print(const DateTime& v) { return Json(v.ToIso()); }
};
template <typename E>
requires std::is_enum_v<E>
struct Out<E> {
  static Json Print(E v) {
    const char* name = NamesOf<E>().Name(static_cast<int>(v));
    return name ? Json(name) : Json(static_cast<int>(v));
  }
};

// What a callable takes and gives.
template <typename F>
struct Signature : Signature<decltype(&F::operator())> {};
template <typename C, typename R, typename... P>
struct Signature<R (C::*)(P...) const> {
  using Result = R;
  using Params = std::tuple<P...>;
};
template <typename C, typename R, typename... P>
struct Signature<R (C::*)(P...)> : Signature<R (C::*)(P...) const> {};

template <typename T>
using Plain = std::remove_cvref_t<T>;

// Reads the arguments in order, calls, prints.
template <typename R, typename... P, typename Call, size_t... I>
std::optional<Json> Invoke(GameManager& gm, const Args& a, Call&& call, std::index_sequence<I...>) {
  ExpectArgs(a, sizeof...(P));
  // A braced list reads them left to right, so the first bad argument is the one named.
  std::tuple<decltype(Arg<Plain<P>>::Read(gm, a, I))...> args{Arg<Plain<P>>::Read(gm, a, I)...};
  if constexpr (std::is_void_v<R>) {
    std::apply(call, std::move(args));
    return std::nullopt;
  } else if constexpr (std::is_same_v<Plain<R>, std::optional<Json>>) {
    return std::apply(call, std::move(args));
  } else {
    return Out<Plain<R>>::Print(std::apply(call, std::move(args)));
  }
}

}  // namespace bind

template <typename Part>
class Binder {
 public:
  using Get = Part& (*)(GameManager&);
  Binder(Registry& r, std::string prefix, Get get) : r_(r), prefix_(std::move(prefix)), get_(get) {}

  // An operation: a member function of the part, or a callable (see the top of this file).
  template <typename F>
  Binder& Op(const std::string& name, F f) {
    r_.Operation(Name(name), [get = get_, f](GameManager& gm, const Args& a) {
      if constexpr (std::is_member_function_pointer_v<F>) {
        return Member(gm, a, get(gm), f, f);
      } else {
        using S = bind::Signature<F>;
        return Callable<typename S::Result>(gm, a, get, f,
                                            static_cast<typename S::Params*>(nullptr));
      }
    });
    return *this;
  }

  // A field of the part, read by its type; Field may also set it, ReadOnly not.
  template <typename T>
  Binder& Field(const std::string& name, T Part::*field) {
    r_.Value(
        Name(name), [get = get_, field](GameManager& gm) { return Print(get(gm).*field); },
        [get = get_, field](GameManager& gm, const Json& v) {
          get(gm).*field = bind::Arg<T>::Read(gm, Args{v}, 0);
        });
    return *this;
  }
  template <typename T>
  Binder& ReadOnly(const std::string& name, T Part::*field) {
    r_.Value(Name(name), [get = get_, field](GameManager& gm) { return Print(get(gm).*field); });
    return *this;
  }

  // A value worked out from the part, and how to set it, read by its type: member functions of
  // the part or callables taking it (and the value).
  template <typename G>
  Binder& Value(const std::string& name, G read) {
    r_.Value(Name(name),
             [get = get_, read](GameManager& gm) { return Print(std::invoke(read, get(gm))); });
    return *this;
  }
  template <typename G, typename S>
  Binder& Value(const std::string& name, G read, S write) {
    using T = bind::Plain<SetParam<S>>;
    r_.Value(
        Name(name),
        [get = get_, read](GameManager& gm) { return Print(std::invoke(read, get(gm))); },
        [get = get_, write](GameManager& gm, const Json& v) {
          std::invoke(write, get(gm), bind::Arg<T>::Read(gm, Args{v}, 0));
        });
    return *this;
  }

 private:
  std::string Name(const std::string& name) const { return prefix_ + "." + name; }

  // The value a setter takes: a member function's only parameter, a callable's second.
  template <typename S>
  static auto SetParamOf() {
    using P = typename bind::Signature<S>::Params;
    if constexpr (std::is_member_function_pointer_v<S>)
      return std::type_identity<std::tuple_element_t<0, P>>{};
    else
      return std::type_identity<std::tuple_element_t<1, P>>{};
  }
  template <typename S>
  using SetParam = typename decltype(SetParamOf<S>())::type;

  template <typename T>
  static Json Print(const T& v) {
    return bind::Out<bind::Plain<T>>::Print(v);
  }

  template <typename Target, typename F, typename R, typename C, typename... P>
  static std::optional<Json> Member(GameManager& gm, const Args& a, Target& t, F f,
                                    R (C::*)(P...) const) {
    return bind::Invoke<R, P...>(
        gm, a, [&t, f](auto&&... x) { return (t.*f)(x...); }, std::index_sequence_for<P...>{});
  }
  template <typename Target, typename F, typename R, typename C, typename... P>
  static std::optional<Json> Member(GameManager& gm, const Args& a, Target& t, F f,
                                    R (C::*)(P...)) {
    return bind::Invoke<R, P...>(
        gm, a, [&t, f](auto&&... x) { return (t.*f)(x...); }, std::index_sequence_for<P...>{});
  }

  // The first parameter decides what the callable is given besides its arguments.
  template <typename R, typename F, typename First, typename... P>
  static std::optional<Json> Callable(GameManager& gm, const Args& a, Get get, const F& f,
                                      std::tuple<First, P...>*) {
    if constexpr (std::is_same_v<bind::Plain<First>, Part>) {
      Part& part = get(gm);
      return bind::Invoke<R, P...>(
          gm, a, [&](auto&&... x) { return f(part, x...); }, std::index_sequence_for<P...>{});
    } else if constexpr (std::is_same_v<bind::Plain<First>, GameManager>) {
      return bind::Invoke<R, P...>(
          gm, a, [&](auto&&... x) { return f(gm, x...); }, std::index_sequence_for<P...>{});
    } else {
      return bind::Invoke<R, First, P...>(gm, a, f, std::index_sequence_for<First, P...>{});
    }
  }
  template <typename R, typename F>
  static std::optional<Json> Callable(GameManager& gm, const Args& a, Get, const F& f,
                                      std::tuple<>*) {
    return bind::Invoke<R>(gm, a, f, std::index_sequence<>{});
  }

  Registry& r_;
  std::string prefix_;
  Get get_;
};

}  // namespace korvanne
