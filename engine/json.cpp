#include "engine/json.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/log.hpp"

namespace engine::json::detail {

std::string Child(const std::string& path, std::string_view name) {
  if (path.empty()) return std::string(name);
  std::string out;
  out.reserve(path.size() + 1 + name.size());
  out += path;
  out += '.';
  out += name;
  return out;
}

std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

void WrongType(const std::string& path, const char* expected, const Json& found) {
  if (path.empty()) throw JsonError(fmt::format("the text: expected {}, found {}", expected, found.type_name()));
  throw JsonError(fmt::format("member \"{}\": expected {}, found {}", path, expected, found.type_name()));
}

namespace {
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
}  // namespace

const Json* FindMember(const Json& object, std::string_view name) {
  const auto& members = object.get_ref<const Json::object_t&>();
  for (const auto& [k, v] : members)
    if (k == name) return &v;
  for (const auto& [k, v] : members)
    if (EqualsIgnoringAsciiCase(k, name)) return &v;
  return nullptr;
}

int ParseKey(const std::string& path, const std::string& name) {
  int key = 0;
  const char* end = name.data() + name.size();
  auto [p, ec] = std::from_chars(name.data(), end, key);
  if (name.empty() || ec != std::errc() || p != end)
    throw JsonError(fmt::format("member \"{}\": the key is not a 32-bit integer", path));
  return key;
}

namespace {

// The library's message quotes the text it last read, which in a save record can be the player's
// id or device id; the position it gives is enough to find the fault in the kept text.
std::string WithoutQuotedText(std::string what) {
  const size_t at = what.find("; last read: '");
  if (at == std::string::npos) return what;
  const size_t expected = what.rfind("'; expected ");
  const std::string tail = expected != std::string::npos && expected > at ? what.substr(expected + 1) : "";
  return what.substr(0, at) + tail;
}

// Builds the document like the library's own parser, but appends object members without its
// linear search for an earlier member of the same name, which made a large object quadratic.
// A repeated name still replaces the earlier value in its place, as the library does.
class LinearBuilder {
 public:
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit LinearBuilder(Json& root) : root_(root) {}

  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool v) { return Put(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
  bool number_float(Json::number_float_t v, const string_t&) { return Put(Json(v)); }
  bool string(string_t& v) { return Put(Json(std::move(v))); }
  bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) {
    Put(Json::object());
    stack_.push_back({last_, {}});
    return true;
  }
  bool key(string_t& name) {
    Frame& f = stack_.back();
    auto& members = f.value->get_ref<Json::object_t&>();
    if (f.names.insert(name).second) {
      members.emplace_back(std::move(name), nullptr);
      member_ = &members.back().second;
    } else {
      for (auto& [k, v] : members)
        if (k == name) member_ = &v;
      *member_ = nullptr;
    }
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    Put(Json::array());
    stack_.push_back({last_, {}});
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    throw JsonError(fmt::format("invalid JSON: {}", WithoutQuotedText(e.what())));
  }

 private:
  struct Frame {
    Json* value;
    std::unordered_set<std::string> names;  // only for objects
  };

  // Places a value where the parser is: the root, the member just named, or the array's end.
  bool Put(Json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      last_ = &root_;
    } else if (stack_.back().value->is_array()) {
      auto& items = stack_.back().value->get_ref<Json::array_t&>();
      items.push_back(std::move(v));
      last_ = &items.back();
    } else {
      *member_ = std::move(v);
      last_ = member_;
    }
    return true;
  }

  Json& root_;
  std::vector<Frame> stack_;
  Json* member_ = nullptr;
  Json* last_ = nullptr;
};

}  // namespace

Json ParseText(std::string_view text, bool& empty) {
  empty = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
  if (empty) return Json();
  Json root;
  LinearBuilder builder(root);
  try {
    Json::sax_parse(text, &builder);
  } catch (const Json::exception& e) {
    throw JsonError(fmt::format("invalid JSON: {}", e.what()));
  }
  return root;
}

std::string Dump(const Json& j) {
  // Bytes that are not UTF-8 become U+FFFD rather than failing the whole save.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

float FiniteOrZero(float f, const std::string& path) {
  if (std::isfinite(f)) return f;
  // JSON has no such number; it would come back as null and make the record unreadable.
  log::Warning("member \"{}\" holds {}; written as 0.0", path, f);
  return 0.0f;
}

int64_t ReadInt64(const Json& j, const std::string& path) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      throw JsonError(fmt::format("member \"{}\": {} is out of range for a 64-bit integer", path, u));
    return static_cast<int64_t>(u);
  }
  if (!j.is_number_integer()) WrongType(path, "an integer", j);
  return j.get<int64_t>();
}

int ReadInt(const Json& j, const std::string& path) {
  const int64_t v = ReadInt64(j, path);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw JsonError(fmt::format("member \"{}\": {} is out of range for a 32-bit integer", path, v));
  return static_cast<int>(v);
}

float ReadFloat(const Json& j, const std::string& path) {
  if (j.is_number_float()) return j.get<float>();
  if (j.is_number_unsigned()) return static_cast<float>(j.get<uint64_t>());
  if (j.is_number_integer()) return static_cast<float>(j.get<int64_t>());
  WrongType(path, "a number", j);
}

}  // namespace engine::json::detail
