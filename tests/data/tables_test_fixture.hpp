#pragma once
// The seventeen tables loaded from the shipped assets, and a way to load one of them from an
// edited copy of its asset, for the table tests.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/tables/ExcelData.hpp"
#include "data/tables/ShippedAssets.hpp"
#include "data/tables/TableValidation.hpp"

struct ShippedTables : ExcelTables {
  ShippedTables() { InitAll(); }
};

// The shipped asset of a table, parsed, edited and written back as text.
inline std::string EditedAsset(std::string_view table, const std::function<void(nlohmann::json& rows)>& edit) {
  // Assets are named after their table, but for the blind-box shop's.
  std::string file = table == "SpecialShopExcelData" ? "BlindBoxShopExcelData" : std::string(table);
  std::string path = "tables/" + file + ".json";
  auto text = FindShippedAsset(path);
  nlohmann::json rows = nlohmann::json::parse(text.value_or("[]"));
  edit(rows);
  return rows.dump();
}

// The row object with that id in a parsed asset.
inline nlohmann::json& RowWithId(nlohmann::json& rows, int id) {
  for (auto& row : rows) {
    if (row["id"] == id) return row;
  }
  throw std::out_of_range("no row " + std::to_string(id));
}

inline void EraseRow(nlohmann::json& rows, int id) {
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    if ((*it)["id"] == id) {
      rows.erase(it);
      return;
    }
  }
  throw std::out_of_range("no row " + std::to_string(id));
}
