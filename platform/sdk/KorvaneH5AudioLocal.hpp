#pragma once
// The audio bridge's commands played inside the engine: each sound is fetched once into a cache
// folder under the data folder and played by an audio source of its own.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/world.hpp"
#include "platform/XHttpClient.hpp"
#include "platform/sdk/KorvaneH5Audio.hpp"

namespace Korvane {

// One sound fetched into the cache. Everyone asking for the same address while it is under way
// hears the same outcome; a sound already in the cache is not fetched again.
class H5AudioDownloadTask {
 public:
  using Done = std::function<void(bool ok, const std::string& pathOrError)>;

  // "<MD5 of the address in hex>.<mp3|wav|aac>"; nothing for an address of any other kind. The
  // address chooses nothing of the name beyond its hash and one of the three kinds.
  static std::optional<std::string> CacheFileName(const std::string& url);

  H5AudioDownloadTask(std::string url, std::filesystem::path file);
  // Answers at once when the file is already there, else fetches it with the client; the
  // request keeps the task until it ends.
  static void Start(const std::shared_ptr<H5AudioDownloadTask>& task, XHttpClient& client);
  void Then(Done done);
  bool finished() const { return finished_; }
  const std::string& url() const { return url_; }

 private:
  void Finish(bool ok, const std::string& pathOrError);
  void Write(const std::string& body);
  std::string url_;
  std::filesystem::path file_;
  bool finished_ = false;
  bool ok_ = false;
  std::string outcome_;
  std::vector<Done> waiting_;
};

// The player of one sound: the commands given before its sound is in the cache wait for it.
class H5AudioInstance : public engine::Component {
 public:
  std::string url;
  bool isLong = false;
  bool ready = false;
  bool paused = false;
  float position = 0;
  std::vector<H5AudioActionData> pending;

  void Apply(const H5AudioActionData& action);
  // The sound is in the cache (or could not be fetched: the waiting commands are dropped).
  void OnLoaded(bool ok, const std::string& pathOrError);
  engine::AudioSource& source();

 private:
  void Perform(const H5AudioActionData& action);
  std::unique_ptr<engine::AudioClip> clip_;
};

// Fetches a list of sounds one after another and reports once, when the last has come: success
// when all came, else the first failure's text. Made shared; it keeps itself while it runs.
class H5AudioPreDownloadInstance : public std::enable_shared_from_this<H5AudioPreDownloadInstance> {
 public:
  using Fetch = std::function<void(const std::string& url, H5AudioDownloadTask::Done done)>;
  using Complete = std::function<void(const PreDownloadAudioFilesResultHandler::ResultData&)>;
  H5AudioPreDownloadInstance(std::vector<std::string> urls, Fetch fetch, Complete complete);
  void Start() { Next(); }

 private:
  void Next();
  std::vector<std::string> urls_;
  size_t next_ = 0;
  std::string firstError_;
  Fetch fetch_;
  Complete complete_;
};

class KorvaneH5AudioLocal : public engine::Component, public KorvaneH5Audio {
 public:
  static constexpr const char* kCacheFolder = "H5AudioCache";

  // "<data folder>/H5AudioCache"; empty when the device has no data folder.
  std::filesystem::path CacheFolder() const;
  H5AudioInstance* InstanceOf(const std::string& url) const;
  H5AudioInstance* Bgm() const { return bgm_.get(); }

 protected:
  void Send(const std::string& command, const engine::json::Json& data) override;

 private:
  void Fetch(const std::string& url, H5AudioDownloadTask::Done done);
  H5AudioInstance& Prepare(const std::string& url, bool isLong);
  void Act(const engine::json::Json& data, H5AudioActionType type, const char* paramKey);
  void DestroyInstance(const std::string& url);
  int64_t CacheSize() const;
  void ClearCache(const std::vector<std::string>& ignores);

  engine::Ref<XHttpClient> client_;
  std::map<std::string, std::shared_ptr<H5AudioDownloadTask>> tasks_;
  std::map<std::string, engine::Ref<H5AudioInstance>> instances_;
  engine::Ref<H5AudioInstance> bgm_;
};

}  // namespace Korvane
