#include "platform/sdk/ReportDataCreator.hpp"

#include "platform/sdk/KorvaneADListener.hpp"

namespace Korvane {

std::string ReportData::ToJson() const { return engine::json::ToJson(*this); }

ReportData ReportDataCreator::Create(const std::string& eventName, const KVItems& items, EventLevel level) {
  ReportData report{eventName, {}, {}, int(level)};
  // The report form is the one the other analytics reports use, key by key in their order.
  const engine::json::Json data = KVItemsExtension::ToTrackDictionaryData(items);
  for (const auto& [key, value] : data.items()) {
    report.fields.push_back(key);
    report.values.push_back(value);
  }
  return report;
}

ReportData ReportDataCreator::Create(const std::string& eventName, const std::string& field, const KVValue& value,
                                     EventLevel level) {
  return Create(eventName, KVItems{{field, value}}, level);
}

}  // namespace Korvane
