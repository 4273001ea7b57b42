/*
 * Turns JSON values into plain numbers and bools, and JSON objects into maps keyed by text and
 * back. A number of the wanted kind is taken directly; otherwise TextOf gives the value's text and
 * Parse reads a number from it, so "42" and 42 both give 42. What can't be read is logged and
 * comes back as 0 or false.
 */
#include "platform/XJson.hpp"

#include <charconv>
#include <limits>

namespace {

std::string TextOf(const XObject& obj) { return obj.is_string() ? obj.get<std::string>() : obj.dump(); }

// The whole text must be the number; leading and trailing blanks are allowed.
template <class N>
std::optional<N> Parse(std::string text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  const size_t last = text.find_last_not_of(" \t\r\n");
  // Blank text must leave here: substr from npos would throw.
  if (first == std::string::npos) return std::nullopt;
  text = text.substr(first, last - first + 1);
  // from_chars takes a minus sign but refuses a leading plus.
  if (!text.empty() && text.front() == '+') text.erase(0, 1);
  N value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses a partial read such as "12abc" and a value too large for N.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <class N>
N NumberOf(const XObject& obj, const char* kind) {
  if constexpr (std::is_integral_v<N>) {
    if (obj.is_number_integer()) {
      // Clamped, since get<int64_t> would turn a larger unsigned value negative.
      const int64_t v = obj.is_number_unsigned() && obj.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
                            ? std::numeric_limits<int64_t>::max()
                            : obj.get<int64_t>();
      // Out of range falls through to Parse, which fails too: 3000000000 as int gives 0 and a log
      // line.
      if (v >= int64_t(std::numeric_limits<N>::min()) && v <= int64_t(std::numeric_limits<N>::max())) return N(v);
    }
  } else if (obj.is_number()) {
    return obj.get<N>();
  }
  if (std::optional<N> n = Parse<N>(TextOf(obj))) return *n;
  engine::log::Error("[Extension] {} is not a {}", TextOf(obj).substr(0, 64), kind);
  return N{};
}

}  // namespace

std::string XJsonObject::ToJson() const {
  XObject j = XObject::object();
  for (const auto& [k, v] : *this) j[k] = v;
  return j.dump();
}

XJsonObject XJsonObject::FromJson(std::string_view json) {
  XJsonObject out;
  // With exceptions off, bad text gives a discarded value, which the object test below catches.
  const XObject j = XObject::parse(json, nullptr, false);
  if (!j.is_object()) {
    if (!json.empty()) engine::log::Error("[XJsonObject] not a JSON object ({} bytes)", json.size());
    return out;
  }
  for (const auto& [k, v] : j.items()) out[k] = v;
  return out;
}

int64_t Extension::ToXLong(const XObject& obj) { return NumberOf<int64_t>(obj, "long"); }
int Extension::ToXInt(const XObject& obj) { return NumberOf<int>(obj, "int"); }
float Extension::ToXFloat(const XObject& obj) { return NumberOf<float>(obj, "float"); }
double Extension::ToXDouble(const XObject& obj) {
  // The object's number type is float; its text keeps the digits a double can hold.
  if (obj.is_number_integer()) return double(obj.get<int64_t>());
  if (std::optional<double> d = Parse<double>(TextOf(obj))) return *d;
  engine::log::Error("[Extension] {} is not a double", TextOf(obj).substr(0, 64));
  return 0;
}
bool Extension::ToXBool(const XObject& obj) {
  if (obj.is_boolean()) return obj.get<bool>();
  engine::log::Error("[Extension] {} is not a bool", TextOf(obj).substr(0, 64));
  return false;
}
