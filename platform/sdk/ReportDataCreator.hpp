#pragma once
// The reports of a host's analytics service: one event with its fields and their values side by
// side, and its level, as JSON text.
#include <string>
#include <vector>

#include "engine/json.hpp"
#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

struct ReportData {
  std::string eventName;
  std::vector<std::string> fields;
  std::vector<engine::json::Json> values;  // in the order of fields
  int level = 0;
  template <class V>
  void Visit(V& v) {
    v("eventName", eventName);
    v("fields", fields);
    v("values", values);
    v("level", level);
  }
  std::string ToJson() const;
};

struct ReportDataCreator {
  // The items' keys as text and their values in the report form of analytics items.
  static ReportData Create(const std::string& eventName, const KVItems& items, EventLevel level);
  static ReportData Create(const std::string& eventName, const std::string& field, const KVValue& value,
                           EventLevel level);
  static std::string CreateJson(const std::string& eventName, const KVItems& items, EventLevel level) {
    return Create(eventName, items, level).ToJson();
  }
};

}  // namespace Korvane
