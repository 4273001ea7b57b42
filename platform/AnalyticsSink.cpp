/*
 * Turns tracked events into JSON lines and appends them to a file kept within a size limit. The
 * constructor opens the file; after that Write masks credentials, builds the line, rotates if the
 * line would not fit, then writes and flushes. A null out_ means there is no file, and Write then
 * drops the event.
 */
#include "platform/AnalyticsSink.hpp"

#include "engine/json.hpp"

#include <cctype>
#include <system_error>

#include "engine/log.hpp"
#include "platform/TDAnalyticsManager.hpp"

AnalyticsSink::AnalyticsSink(std::filesystem::path file, size_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {
  Open();
}

AnalyticsSink::~AnalyticsSink() {
  if (out_) std::fclose(out_);
}

std::filesystem::path AnalyticsSink::olderFile() const {
  std::filesystem::path older = file_;
  older += ".1";
  return older;
}

// Appends to what an earlier run left and takes its size as the starting count, so the limit holds
// across restarts.
void AnalyticsSink::Open() {
  out_ = std::fopen(file_.c_str(), "ab");
  if (!out_) {
    if (!failed_) engine::log::Warning("analytics events are not written down: cannot open {}", file_.string());
    failed_ = true;
    return;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(file_, ec);
  size_ = ec ? 0 : size_t(size);
}

void AnalyticsSink::Rotate() {
  std::fclose(out_);
  out_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(file_, olderFile(), ec);
  if (ec) std::filesystem::remove(file_, ec);  // never let the file grow past its bound
  Open();
}

// Case, '_' and '-' are ignored and a part match is enough: "Account_ID" becomes "accountid", and
// "push-token-2" matches through "token".
bool AnalyticsSink::IsSecretKey(std::string_view key) {
  std::string lower;
  for (char c : key)
    if (c != '_' && c != '-') lower += char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* secret : {"accountid", "deviceid", "token", "password", "uniqueidentifier", "playerid"})
    if (lower.find(secret) != std::string::npos) return true;
  return false;
}

void AnalyticsSink::Write(std::string_view localTime, std::string_view eventName,
                          const AnalyticsProperties& properties) {
  if (!out_) return;
  engine::json::Json props = engine::json::Json::object();
  for (const auto& [key, value] : properties) {
    if (IsSecretKey(key)) {
      props[key] = "***";
      continue;
    }
    std::visit([&](const auto& v) { props[key] = v; }, value);
  }
  engine::json::Json line = engine::json::Json::object();
  line["time"] = localTime;
  line["event"] = eventName;
  line["properties"] = std::move(props);
  // Invalid UTF-8 is replaced here; the default handler would throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  text += '\n';
  // With a limit of 100, a file of 90 bytes rotates before a line of 20. An empty file never
  // rotates, so an oversized line is still written.
  if (size_ > 0 && size_ + text.size() > maxBytes_) Rotate();
  if (!out_) return;
  // Flushed line by line, so a crash loses at most the line being written.
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    engine::log::Warning("analytics events are no longer written down: writing {} failed", file_.string());
    std::fclose(out_);
    out_ = nullptr;
    return;
  }
  size_ += text.size();
}
