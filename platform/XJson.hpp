#pragma once
// The SDK layer's JSON conversions: records by field name, loose text-keyed objects, and numbers
// read from whatever a server answer happened to carry.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json.hpp"
#include "engine/log.hpp"
#include "platform/SdkRecords.hpp"

struct XJson {
  template <class T>
  static std::string ToJson(const T& obj) {
    if constexpr (std::is_same_v<T, XObject>)
      return obj.dump();
    else
      return engine::json::ToJson(obj);
  }
  // Nothing for empty or unreadable text; the fault is logged, never thrown at the caller.
  template <class T>
  static std::optional<T> FromJson(std::string_view json) {
    try {
      return engine::json::FromJson<T>(json);
    } catch (const engine::json::JsonError& e) {
      engine::log::Error("[XJson] unreadable JSON: {}", e.what());
      return std::nullopt;
    }
  }
};

class XJsonObject : public std::map<std::string, XObject> {
 public:
  using std::map<std::string, XObject>::map;
  std::string ToJson() const;
  // An empty object for text that is not a JSON object.
  static XJsonObject FromJson(std::string_view json);
};

struct Extension {
  // The number when `obj` holds one of that kind, else the number its text spells; 0 (logged)
  // when it spells none.
  static int64_t ToXLong(const XObject& obj);
  static int ToXInt(const XObject& obj);
  static float ToXFloat(const XObject& obj);
  static double ToXDouble(const XObject& obj);
  // false (logged) when `obj` holds no bool.
  static bool ToXBool(const XObject& obj);
  static std::string ToXJson(const XObject& obj) { return XJson::ToJson(obj); }
};
