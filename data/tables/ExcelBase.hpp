#pragma once
// The framework of the configuration tables: the row base, the id index, the column reader that
// turns one JSON row object into a row, and the table base that loads and indexes an asset.
#include <nlohmann/json_fwd.hpp>

#include "data/tables/ShippedAssets.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct ExcelItemBase {};

// Rows by id, walked in the order they were added (the asset's row order).
template <class T>
class ExcelItemDic {
 public:
  using Entry = std::pair<int32_t, const T*>;

  void clear() {
    entries_.clear();
    index_.clear();
  }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  bool contains(int32_t id) const { return index_.count(id) != 0; }
  // The row of id, or null when the table lacks it.
  const T* find(int32_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : entries_[it->second].second;
  }
  // False (and nothing added) when the id is already present.
  bool add(int32_t id, const T& row) {
    if (!index_.emplace(id, entries_.size()).second) return false;
    entries_.emplace_back(id, &row);
    return true;
  }
  auto begin() const { return entries_.cbegin(); }
  auto end() const { return entries_.cend(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<int32_t, std::size_t> index_;
};

// Reads the columns of one row object. A missing column keeps the row's default (a comma list
// excepted, which has none); a column of the wrong type, a malformed comma list or an
// enumeration value out of range marks the row bad. Every problem names the table, the row id
// and the column.
class ExcelRowReader {
 public:
  ExcelRowReader(std::string_view table, const nlohmann::json& row, int32_t id);

  int32_t Id() const { return id_; }
  void Int(std::string_view column, int32_t& out);
  void Float(std::string_view column, float& out);
  void Text(std::string_view column, std::string& out);
  // Null or missing leaves the array absent; [] is a present, empty array.
  void IntArray(std::string_view column, std::optional<std::vector<int32_t>>& out);
  void TextArray(std::string_view column, std::optional<std::vector<std::string>>& out);
  // Text columns that hold comma lists of ids or of decimal numbers.
  void IntList(std::string_view column, std::string& out);
  void FloatList(std::string_view column, std::string& out);
  template <class E>
  void Enum(std::string_view column, E& out, int32_t first, int32_t last) {
    int32_t v = static_cast<int32_t>(out);
    if (EnumValue(column, v, first, last)) out = static_cast<E>(v);
  }

  bool Bad() const { return bad_; }
  // Problems of this row, unknown columns included (those do not make the row bad).
  std::vector<std::string> Finish();

 private:
  const nlohmann::json* Column(std::string_view column);
  bool EnumValue(std::string_view column, int32_t& out, int32_t first, int32_t last);
  bool ListText(std::string_view column, std::string& text);
  void Problem(std::string_view column, const std::string& detail, bool makesBad);

  std::string_view table_;
  const nlohmann::json& row_;
  int32_t id_;
  bool bad_ = false;
  std::vector<std::string> known_;
  std::vector<std::string> problems_;
};

// "towersExcelData: row 1011, column buffs: <detail>"
std::string ExcelProblem(std::string_view table, int32_t id, std::string_view column, std::string_view detail);

// Parses a table asset (a JSON array of row objects) and hands every row that has an integer id
// to readRow; problems are logged and appended.
void LoadExcelRows(std::string_view table, std::string_view jsonText,
                   const std::function<void(ExcelRowReader&)>& readRow, std::vector<std::string>& problems);

// Logs a problem as an error and keeps it.
void ReportExcelProblem(std::vector<std::string>& problems, std::string message);

template <class T>
class ExcelDataBase {
 public:
  using RowReader = void (*)(ExcelRowReader&, T&);

  std::vector<T> items;     // the rows in the asset's order
  ExcelItemDic<T> itemDic;  // id to row, filled by Init

  // Loads the asset that ships with the game, then indexes it.
  void Init() {
    std::optional<std::string_view> text = FindShippedAsset(assetPath_);
    problems_.clear();
    items.clear();
    if (!text) {
      ReportExcelProblem(problems_, std::string(tableName_) + ": the asset " + std::string(assetPath_) +
                                        " is missing; the table is empty");
    } else {
      Load(*text);
    }
    Index(true);
  }
  // Loads rows from JSON text instead of the shipped asset, then indexes them.
  void Init(std::string_view jsonText) {
    problems_.clear();
    items.clear();
    Load(jsonText);
    Index(true);
  }

  std::string_view TableName() const { return tableName_; }
  // Every problem found by the last Init (bad rows, duplicate ids, a missing asset).
  const std::vector<std::string>& LoadProblems() const { return problems_; }

  ExcelDataBase(const ExcelDataBase& other)
      : items(other.items),
        tableName_(other.tableName_),
        assetPath_(other.assetPath_),
        readRow_(other.readRow_),
        problems_(other.problems_) {
    Index(false);
  }
  ExcelDataBase& operator=(const ExcelDataBase& other) {
    if (this != &other) {
      items = other.items;
      problems_ = other.problems_;
      Index(false);
    }
    return *this;
  }
  // Moving the row vector keeps the rows where they are, so the index stays valid.
  ExcelDataBase(ExcelDataBase&& other) noexcept
      : items(std::move(other.items)),
        itemDic(std::move(other.itemDic)),
        tableName_(other.tableName_),
        assetPath_(other.assetPath_),
        readRow_(other.readRow_),
        problems_(std::move(other.problems_)) {
    other.itemDic.clear();
  }
  ExcelDataBase& operator=(ExcelDataBase&& other) noexcept {
    if (this != &other) {
      items = std::move(other.items);
      itemDic = std::move(other.itemDic);
      problems_ = std::move(other.problems_);
      other.itemDic.clear();
    }
    return *this;
  }

 protected:
  ExcelDataBase(std::string_view tableName, std::string_view assetPath, RowReader readRow)
      : tableName_(tableName), assetPath_(assetPath), readRow_(readRow) {}
  ~ExcelDataBase() = default;

  const T* Find(int32_t id) const { return itemDic.find(id); }

  // Column getters: the value of the row with that id, or the column's zero value.
  template <class V>
  V Value(int32_t id, V T::*column) const {
    const T* row = Find(id);
    return row ? row->*column : V{};
  }
  std::optional<std::string> Text(int32_t id, std::string T::*column) const {
    const T* row = Find(id);
    if (!row) return std::nullopt;
    return row->*column;
  }
  template <class E>
  std::optional<std::vector<E>> Array(int32_t id, std::optional<std::vector<E>> T::*column) const {
    const T* row = Find(id);
    if (!row) return std::nullopt;
    return row->*column;
  }
  // The element at index, or 0 for an unknown id, an absent array or an index out of range.
  int32_t IntAt(int32_t id, int32_t index, std::optional<std::vector<int32_t>> T::*column) const {
    const T* row = Find(id);
    if (!row || !(row->*column) || index < 0) return 0;
    const std::vector<int32_t>& values = *(row->*column);
    return static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)] : 0;
  }
  std::optional<std::string> TextAt(int32_t id, int32_t index,
                                    std::optional<std::vector<std::string>> T::*column) const {
    const T* row = Find(id);
    if (!row || !(row->*column) || index < 0) return std::nullopt;
    const std::vector<std::string>& values = *(row->*column);
    if (static_cast<std::size_t>(index) >= values.size()) return std::nullopt;
    return values[static_cast<std::size_t>(index)];
  }

 private:
  void Load(std::string_view text) {
    LoadExcelRows(
        tableName_, text,
        [this](ExcelRowReader& reader) {
          T row;
          row.id = reader.Id();
          readRow_(reader, row);
          if (!reader.Bad()) items.push_back(std::move(row));
        },
        problems_);
  }

  // Clears the index and adds every row under its id in row order; a second row with an id
  // already present is skipped (the first one stays).
  void Index(bool report) {
    itemDic.clear();
    if (items.empty()) return;
    for (const T& row : items) {
      if (!itemDic.add(row.id, row) && report) {
        ReportExcelProblem(problems_, ExcelProblem(tableName_, row.id, "id", "duplicate id; the later row is skipped"));
      }
    }
  }

  std::string_view tableName_;
  std::string_view assetPath_;
  RowReader readRow_;
  std::vector<std::string> problems_;
};
