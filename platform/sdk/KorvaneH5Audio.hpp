#pragma once
// The audio bridge of mini-game hosts: every sound operation is one command of H5AudioStrings
// with its data as JSON, handed to whoever plays it: the host's script side (one class per host)
// or the engine itself (KorvaneH5AudioLocal). Answers come back through the numbered callbacks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.hpp"
#include "engine/world.hpp"
#include "platform/sdk/KorvaneADListener.hpp"
#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

// A mini-game host's script side, which takes the bridge's commands by the bridge's name. The
// host is not on this machine; this stand-in keeps what it was sent, and its answers come as the
// host's would, through CallBackHandler::Run.
class H5ScriptSide {
 public:
  struct Message {
    std::string target;
    std::string command;
    std::string data;
  };
  explicit H5ScriptSide(engine::World& /*world*/) {}
  static H5ScriptSide& Of(engine::World& world) { return world.Service<H5ScriptSide>(); }
  void Send(std::string target, std::string command, std::string data);
  std::vector<Message> sent;
};

class KorvaneH5Audio {
 public:
  virtual ~KorvaneH5Audio() = default;

  void Init();
  // Fetches the sounds ahead of their use; complete hears whether all of them came.
  void PreDownloadAudioFiles(const std::vector<std::string>& urls,
                             Callback<const PreDownloadAudioFilesResultHandler::ResultData&> complete);
  // Makes the player of one sound, known by its address from then on.
  void PrepareAudioInstance(const std::string& url, bool isLong);
  void SetVolume(const std::string& url, float volume);
  void SetLoop(const std::string& url, bool loop);
  void Play(const std::string& url);
  void Stop(const std::string& url);
  void Pause(const std::string& url);
  void Seek(const std::string& url, float position);
  void Destroy(const std::string& url);
  void PlayBgm(const std::string& url);
  void StopBgm();
  // Bytes the sounds fetched so far take.
  void GetCacheSize(Callback<int64_t> complete);
  // Drops the fetched sounds but those of the addresses given.
  void ClearCacheAudio(const std::vector<std::string>& ignores);

 protected:
  virtual void Send(const std::string& command, const engine::json::Json& data) = 0;

 private:
  // The registry knows its handlers by pointer only: they are kept here until answered.
  template <class H>
  H& Keep(std::unique_ptr<H> handler);
  std::vector<std::unique_ptr<CallBackHandler>> waiting_;
};

// The bridge of each host: the same commands, to that host's script side.
class OppoH5Audio : public KorvaneH5Audio {
 protected:
  void Send(const std::string& command, const engine::json::Json& data) override;
};
class VivoH5Audio : public KorvaneH5Audio {
 protected:
  void Send(const std::string& command, const engine::json::Json& data) override;
};
class WechatH5Audio : public KorvaneH5Audio {
 protected:
  void Send(const std::string& command, const engine::json::Json& data) override;
};

}  // namespace Korvane
