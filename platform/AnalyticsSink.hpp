#pragma once
// Where tracked analytics events are written down for a developer to read: one JSON line per
// event, in the order tracked, with its local time. The file is bounded: when it passes its
// size it becomes the ".1" file (replacing the older one) and a new file begins, so the two
// together never hold much more than twice the size. Account ids and other credentials are
// written as "***".
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

class AnalyticsProperties;

class AnalyticsSink {
 public:
  // Opens (appending) or creates the file; logs and writes nothing when it cannot.
  explicit AnalyticsSink(std::filesystem::path file, size_t maxBytes = kDefaultMaxBytes);
  ~AnalyticsSink();
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;

  void Write(std::string_view localTime, std::string_view eventName, const AnalyticsProperties& properties);
  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path olderFile() const;
  bool open() const { return out_ != nullptr; }

  // Property keys whose values never reach the file.
  static bool IsSecretKey(std::string_view key);

  static constexpr size_t kDefaultMaxBytes = 1u << 20;
  static constexpr const char* kFileName = "analytics.jsonl";

 private:
  void Open();
  void Rotate();

  std::filesystem::path file_;
  size_t maxBytes_;
  std::FILE* out_ = nullptr;
  size_t size_ = 0;
  bool failed_ = false;  // logged once
};
