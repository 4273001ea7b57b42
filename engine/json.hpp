#pragma once
// Records to JSON and back by field name.
//
// A record declares its fields once, in order:
//   template <class V> void Visit(V& v) { v("playerID", playerID); v("coin", coin); ... }
// Field types: int, int64_t, float, bool, std::string, std::optional<T> (null), std::vector<T>,
// IntDict<T> (an object whose member names are the keys in decimal), std::map<std::string, T>
// (an object keyed by text), Json (any value, kept as it is) and nested records.
//
// Writing: one compact object, members in field order, every field written, non-ASCII text
// as it is. Reading: a member matches a field by its exact name, else ignoring ASCII case;
// unknown members are skipped; an absent member leaves the field as the constructor made it;
// null empties an optional. Integers serve for floats, not the other way round.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/int_dict.hpp"

namespace engine::json {

// float as the number type, so 32-bit floats print in their shortest form and whole ones as
// "1.0"; ordered members.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Invalid JSON, or a member of the wrong type; the text names the member.
struct JsonError : std::runtime_error {
  using runtime_error::runtime_error;
};

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsIntDict : std::false_type {};
template <class T>
struct IsIntDict<IntDict<T>> : std::true_type {};

struct Probe {
  template <class T>
  void operator()(std::string_view, T&) {}
};
template <class R>
concept Record = requires(R& r, Probe& p) { r.Visit(p); };

template <class T>
inline constexpr bool kUnsupported = false;

std::string Child(const std::string& path, std::string_view name);
std::string Index(const std::string& path, size_t i);
[[noreturn]] void WrongType(const std::string& path, const char* expected, const Json& found);
const Json* FindMember(const Json& object, std::string_view name);
int ParseKey(const std::string& path, const std::string& name);
Json ParseText(std::string_view text, bool& empty);
std::string Dump(const Json& j);
float FiniteOrZero(float f, const std::string& path);
int ReadInt(const Json& j, const std::string& path);
int64_t ReadInt64(const Json& j, const std::string& path);
float ReadFloat(const Json& j, const std::string& path);

template <class T>
Json Write(const T& value, const std::string& path);

struct Writer {
  Json& out;
  const std::string& path;
  template <class T>
  void operator()(std::string_view name, T& field) {
    // Fields have distinct names, so members go straight to the end in field order.
    out.get_ref<Json::object_t&>().emplace_back(std::string(name), Write(field, Child(path, name)));
  }
};

template <class T>
Json Write(const T& value, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t>) {
    return Json(static_cast<int64_t>(value));
  } else if constexpr (std::is_same_v<T, float>) {
    return Json(FiniteOrZero(value, path));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (IsOptional<T>::value) {
    return value ? Write(*value, path) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json arr = Json::array();
    size_t i = 0;
    for (const auto& e : value) arr.push_back(Write<typename T::value_type>(e, Index(path, i++)));
    return arr;
  } else if constexpr (std::is_same_v<T, Json>) {
    return value;
  } else if constexpr (IsTextMap<T>::value) {
    Json obj = Json::object();
    for (const auto& [k, v] : value) obj.get_ref<Json::object_t&>().emplace_back(k, Write(v, Child(path, k)));
    return obj;
  } else if constexpr (IsIntDict<T>::value) {
    Json obj = Json::object();
    for (const auto& [k, v] : value) {
      const std::string name = std::to_string(k);
      obj.get_ref<Json::object_t&>().emplace_back(name, Write(v, Child(path, name)));
    }
    return obj;
  } else if constexpr (Record<T>) {
    Json obj = Json::object();
    Writer w{obj, path};
    // Visit takes its fields by reference; the writer only reads them.
    const_cast<T&>(value).Visit(w);
    return obj;
  } else {
    static_assert(kUnsupported<T>, "field type not supported by engine::json");
  }
}

template <class T>
void Read(const Json& j, T& out, const std::string& path);

struct Reader {
  const Json& in;
  const std::string& path;
  template <class T>
  void operator()(std::string_view name, T& field) {
    if (const Json* m = FindMember(in, name)) Read(*m, field, Child(path, name));
  }
};

template <class T>
void Read(const Json& j, T& out, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) WrongType(path, "true or false", j);
    out = j.get<bool>();
  } else if constexpr (std::is_same_v<T, int>) {
    out = ReadInt(j, path);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    out = ReadInt64(j, path);
  } else if constexpr (std::is_same_v<T, float>) {
    out = ReadFloat(j, path);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) WrongType(path, "a string", j);
    out = j.get_ref<const std::string&>();
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
    } else {
      out.emplace();
      Read(j, *out, path);
    }
  } else if constexpr (IsVector<T>::value) {
    // A list that must exist reads null as empty.
    out.clear();
    if (j.is_null()) return;
    if (!j.is_array()) WrongType(path, "an array", j);
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type e{};
      Read(j[i], e, Index(path, i));
      out.push_back(std::move(e));
    }
  } else if constexpr (std::is_same_v<T, Json>) {
    out = j;
  } else if constexpr (IsTextMap<T>::value) {
    out.clear();
    if (j.is_null()) return;
    if (!j.is_object()) WrongType(path, "an object", j);
    for (const auto& [name, value] : j.items()) {
      typename T::mapped_type v{};
      Read(value, v, Child(path, name));
      out[name] = std::move(v);
    }
  } else if constexpr (IsIntDict<T>::value) {
    out.clear();
    if (j.is_null()) return;
    if (!j.is_object()) WrongType(path, "an object", j);
    for (const auto& [name, value] : j.items()) {
      const std::string child = Child(path, name);
      typename T::value_type::second_type v{};
      Read(value, v, child);
      out[ParseKey(child, name)] = std::move(v);
    }
  } else if constexpr (Record<T>) {
    if (!j.is_object()) WrongType(path, "an object", j);
    Reader r{j, path};
    out.Visit(r);
  } else {
    static_assert(kUnsupported<T>, "field type not supported by engine::json");
  }
}

}  // namespace detail

// Compact text, members in field order, non-ASCII unescaped.
template <class R>
std::string ToJson(const R& record) {
  return detail::Dump(detail::Write(record, std::string()));
}

// Empty (or blank) text and a bare null give nullopt; invalid JSON or a member of the wrong
// type throws JsonError naming the member.
template <class R>
std::optional<R> FromJson(std::string_view text) {
  bool empty = false;
  const Json j = detail::ParseText(text, empty);
  if (empty || j.is_null()) return std::nullopt;
  R record{};
  detail::Read(j, record, std::string());
  return record;
}

}  // namespace engine::json
