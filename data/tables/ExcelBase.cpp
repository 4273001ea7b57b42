/*
 * Turns the JSON text of a table asset into rows and gathers the problems met on the way.
 * LoadExcelRows parses the text, builds one ExcelRowReader for each object with a usable id, hands
 * it to the caller's callback and then collects the row's problems with Finish. The column methods
 * look a value up through Column, check it and write the output only when it is good; otherwise
 * Problem records why and marks the row bad. Dropping a bad row is left to the callback, which has
 * to test Bad after its last read.
 */
#include "data/tables/ExcelBase.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "data/tables/CommaList.hpp"
#include "engine/log.hpp"

namespace {

// The default covers signed and unsigned integers alike: the parser stores 5 as unsigned and -5 as
// signed.
const char* KindName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::number_float: return "a decimal number";
    default: return "an integer";
  }
}

// Goes by the stored kind, not the value, so 3.0 is refused although it is whole.
std::optional<int32_t> AsInt32(const nlohmann::json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  // Large unsigned values are compared in their own type. Read as int64_t, 18446744073709551615
  // would turn into -1 and pass the range check.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  auto i = v.get<int64_t>();
  if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(i);
}

}  // namespace

std::string ExcelProblem(std::string_view table, int32_t id, std::string_view column, std::string_view detail) {
  return fmt::format("{}: row {}, column {}: {}", table, id, column, detail);
}

// The message is logged before it is moved into the list; the other way round the log line would
// lose its text.
void ReportExcelProblem(std::vector<std::string>& problems, std::string message) {
  engine::log::Error("{}", message);
  problems.push_back(std::move(message));
}

// Only a view of the table name and a reference to the row are kept, so both must outlive the
// reader.
ExcelRowReader::ExcelRowReader(std::string_view table, const nlohmann::json& row, int32_t id)
    : table_(table), row_(row), id_(id) {}

// The name is noted before the lookup, because Finish reports every column that was never asked
// for. Null means the column is missing; a JSON null yields a valid pointer to a null value.
const nlohmann::json* ExcelRowReader::Column(std::string_view column) {
  known_.emplace_back(column);
  auto it = row_.find(std::string(column));
  return it == row_.end() ? nullptr : &*it;
}

// The bad mark is only ever set, so a later harmless problem cannot clear it.
void ExcelRowReader::Problem(std::string_view column, const std::string& detail, bool makesBad) {
  if (makesBad) bad_ = true;
  problems_.push_back(ExcelProblem(table_, id_, column, makesBad ? detail + "; the row is skipped" : detail));
}

// A JSON null is not the same as a missing column: it fails the check and makes the row bad. So
// does 3000000000, which is an integer but does not fit.
void ExcelRowReader::Int(std::string_view column, int32_t& out) {
  const nlohmann::json* v = Column(column);
  if (!v) return;
  std::optional<int32_t> i = AsInt32(*v);
  if (!i) {
    Problem(column, fmt::format("expected a 32-bit integer, found {}", KindName(*v)), true);
    return;
  }
  out = *i;
}

void ExcelRowReader::Float(std::string_view column, float& out) {
  const nlohmann::json* v = Column(column);
  if (!v) return;
  // The kind is tested first because get<double>() throws on a text. Whole numbers pass, so 2 is
  // read as 2.0.
  if (!v->is_number() || !std::isfinite(v->get<double>())) {
    Problem(column, fmt::format("expected a number, found {}", KindName(*v)), true);
    return;
  }
  out = static_cast<float>(v->get<double>());
}

void ExcelRowReader::Text(std::string_view column, std::string& out) {
  const nlohmann::json* v = Column(column);
  if (!v) return;
  if (!v->is_string()) {
    Problem(column, fmt::format("expected a text, found {}", KindName(*v)), true);
    return;
  }
  out = v->get<std::string>();
}

void ExcelRowReader::IntArray(std::string_view column, std::optional<std::vector<int32_t>>& out) {
  const nlohmann::json* v = Column(column);
  if (!v || v->is_null()) return;
  if (!v->is_array()) {
    Problem(column, fmt::format("expected an array of integers, found {}", KindName(*v)), true);
    return;
  }
  // Collected apart from the output, so [1, 2, "x"] leaves the row's field as it was instead of
  // half filled.
  std::vector<int32_t> values;
  for (const auto& e : *v) {
    std::optional<int32_t> i = AsInt32(e);
    if (!i) {
      Problem(column, fmt::format("expected an array of integers, found an element that is {}", KindName(e)), true);
      return;
    }
    values.push_back(*i);
  }
  out = std::move(values);
}

void ExcelRowReader::TextArray(std::string_view column, std::optional<std::vector<std::string>>& out) {
  const nlohmann::json* v = Column(column);
  if (!v || v->is_null()) return;
  if (!v->is_array()) {
    Problem(column, fmt::format("expected an array of texts, found {}", KindName(*v)), true);
    return;
  }
  std::vector<std::string> values;
  for (const auto& e : *v) {
    if (!e.is_string()) {
      Problem(column, fmt::format("expected an array of texts, found an element that is {}", KindName(e)), true);
      return;
    }
    values.push_back(e.get<std::string>());
  }
  out = std::move(values);
}

// A list column has no usable default: a missing one is as bad as a malformed one.
bool ExcelRowReader::ListText(std::string_view column, std::string& text) {
  const nlohmann::json* v = Column(column);
  if (!v) {
    Problem(column, "missing (a comma list is needed)", true);
    return false;
  }
  // A JSON null ends up here too, so unlike the array columns a list column cannot be null.
  if (!v->is_string()) {
    Problem(column, fmt::format("expected a text, found {}", KindName(*v)), true);
    return false;
  }
  text = v->get<std::string>();
  return true;
}

void ExcelRowReader::IntList(std::string_view column, std::string& out) {
  std::string text;
  if (!ListText(column, text)) return;
  // Parsed only as a check: the numbers are dropped and the row keeps the original text.
  if (!ParseIntList(text)) {
    Problem(column, fmt::format("malformed comma list \"{}\" (every piece must be an integer)", text), true);
    return;
  }
  out = std::move(text);
}

void ExcelRowReader::FloatList(std::string_view column, std::string& out) {
  std::string text;
  if (!ListText(column, text)) return;
  if (!ParseFloatList(text)) {
    Problem(column, fmt::format("malformed comma list \"{}\" (every piece must be a number)", text), true);
    return;
  }
  out = std::move(text);
}

// Returns true only when out was written, which lets Enum keep the row's default otherwise. Both
// bounds are inclusive: with first 1 and last 2, a 0 is refused and the row marked bad.
bool ExcelRowReader::EnumValue(std::string_view column, int32_t& out, int32_t first, int32_t last) {
  const nlohmann::json* v = Column(column);
  if (!v) return false;
  std::optional<int32_t> i = AsInt32(*v);
  if (!i) {
    Problem(column, fmt::format("expected an enumeration value (an integer), found {}", KindName(*v)), true);
    return false;
  }
  if (*i < first || *i > last) {
    Problem(column, fmt::format("{} is not a value of the enumeration ({} to {})", *i, first, last), true);
    return false;
  }
  out = *i;
  return true;
}

// Must run after the last column read, since a column not yet requested counts as unknown. It
// moves the problems out, so it is meant to be called once per row.
std::vector<std::string> ExcelRowReader::Finish() {
  for (auto it = row_.begin(); it != row_.end(); ++it) {
    // LoadExcelRows reads the id itself, so it never passes through Column.
    if (it.key() == "id") continue;
    if (std::find(known_.begin(), known_.end(), it.key()) == known_.end()) {
      Problem(it.key(), "unknown column", false);
    }
  }
  return std::move(problems_);
}

void LoadExcelRows(std::string_view table, std::string_view jsonText,
                   const std::function<void(ExcelRowReader&)>& readRow, std::vector<std::string>& problems) {
  // The last argument turns exceptions off; broken text then gives a discarded value, tested
  // below.
  nlohmann::json doc = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
  if (doc.is_discarded()) {
    ReportExcelProblem(problems, fmt::format("{}: the asset is not valid JSON; the table is empty", table));
    return;
  }
  if (!doc.is_array()) {
    ReportExcelProblem(problems, fmt::format("{}: the asset is {}, not an array of rows; the table is empty",
                                             table, KindName(doc)));
    return;
  }
  // Counts from 1 and includes skipped rows, so it gives the place in the array for rows that have
  // no id to name them by.
  std::size_t position = 0;
  for (const auto& row : doc) {
    ++position;
    if (!row.is_object()) {
      ReportExcelProblem(problems, fmt::format("{}: row #{} is {}, not an object; the row is skipped", table,
                                               position, KindName(row)));
      continue;
    }
    auto idIt = row.find("id");
    // An id written as a text, such as "7", is refused like a missing one.
    std::optional<int32_t> id = idIt == row.end() ? std::nullopt : AsInt32(*idIt);
    if (!id) {
      ReportExcelProblem(problems, fmt::format("{}: row #{}, column id: missing or not a 32-bit integer; the row "
                                               "is skipped",
                                               table, position));
      continue;
    }
    // The reader refers to a row inside doc and lives for one pass of the loop, so the callback
    // must not keep it.
    ExcelRowReader reader(table, row, *id);
    readRow(reader);
    // Runs for bad rows as well, so one load reports the problems of all rows instead of stopping
    // at the first.
    for (std::string& p : reader.Finish()) ReportExcelProblem(problems, std::move(p));
  }
}
