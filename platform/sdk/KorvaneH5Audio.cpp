/*
 * Packs the arguments of a sound operation into a JSON object and hands it, with a command name,
 * to the virtual Send, so a derived class decides where the command is carried out.
 * PreDownloadAudioFiles and GetCacheSize expect an answer: their callback is wrapped in a handler
 * owned by waiting_, and just the handler's number travels in the data. The three host bridges
 * differ in their target name alone; they serialise the data and post it to the current world's
 * H5ScriptSide, which appends it to its list.
 */
#include "platform/sdk/KorvaneH5Audio.hpp"

#include <algorithm>

#include "engine/json.hpp"

namespace Korvane {

using engine::json::Json;
namespace S = H5AudioStrings;

void H5ScriptSide::Send(std::string target, std::string command, std::string data) {
  sent.push_back({std::move(target), std::move(command), std::move(data)});
}

// Answered handlers are swept out when the next one is kept, so one lingers until then. The
// returned reference stays valid while waiting_ grows, because the vector moves the pointers and
// not the handlers.
template <class H>
H& KorvaneH5Audio::Keep(std::unique_ptr<H> handler) {
  std::erase_if(waiting_, [](const std::unique_ptr<CallBackHandler>& h) { return h->Executed(); });
  // Taken before the move below, which leaves the pointer null.
  H& kept = *handler;
  waiting_.push_back(std::move(handler));
  return kept;
}

void KorvaneH5Audio::Init() { Send(S::INIT, Json::object()); }

void KorvaneH5Audio::PreDownloadAudioFiles(const std::vector<std::string>& urls,
                                           Callback<const PreDownloadAudioFilesResultHandler::ResultData&> complete) {
  auto& handler = Keep(std::make_unique<PreDownloadAudioFilesResultHandler>(std::move(complete)));
  // The handler has to be in waiting_ before this call, since an implementation may answer from
  // within Send.
  Send(S::PRE_DOWNLOAD_AUDIO_FILES, Json{{S::URLS, urls}, {S::CALL_BACK_ID, handler.GetCallBackID()}});
}

void KorvaneH5Audio::PrepareAudioInstance(const std::string& url, bool isLong) {
  // The struct is serialised to text and parsed back to get a Json value. Its field names thereby
  // become the keys, and KorvaneH5AudioLocal reads them as "url" and "isLong".
  Send(S::PREPARE_AUDIO_INSTANCE, Json::parse(engine::json::ToJson(H5AudioPrepareData{url, isLong})));
}

void KorvaneH5Audio::SetVolume(const std::string& url, float volume) {
  Send(S::SET_VOLUME, Json{{S::URL, url}, {S::VOLUME, volume}});
}
void KorvaneH5Audio::SetLoop(const std::string& url, bool loop) { Send(S::SET_LOOP, Json{{S::URL, url}, {S::LOOP, loop}}); }
void KorvaneH5Audio::Play(const std::string& url) { Send(S::PLAY, Json{{S::URL, url}}); }
void KorvaneH5Audio::Stop(const std::string& url) { Send(S::STOP, Json{{S::URL, url}}); }
void KorvaneH5Audio::Pause(const std::string& url) { Send(S::PAUSE, Json{{S::URL, url}}); }
void KorvaneH5Audio::Seek(const std::string& url, float position) {
  Send(S::SEEK, Json{{S::URL, url}, {S::POSITION, position}});
}
void KorvaneH5Audio::Destroy(const std::string& url) { Send(S::DESTROY, Json{{S::URL, url}}); }
void KorvaneH5Audio::PlayBgm(const std::string& url) { Send(S::PLAY_BGM, Json{{S::URL, url}}); }
void KorvaneH5Audio::StopBgm() { Send(S::STOP_BGM, Json::object()); }

void KorvaneH5Audio::GetCacheSize(Callback<int64_t> complete) {
  auto& handler = Keep(std::make_unique<GetCacheSizeResultHandler>(std::move(complete)));
  Send(S::GET_CACHE_SIZE, Json{{S::CALL_BACK_ID, handler.GetCallBackID()}});
}

void KorvaneH5Audio::ClearCacheAudio(const std::vector<std::string>& ignores) {
  Send(S::CLEAR_CACHE_AUDIO, Json{{S::IGNORES, ignores}});
}

namespace {
void ToHost(const char* target, const std::string& command, const Json& data) {
  // The dump is one line with non-ASCII text left unescaped. The replace handler puts a substitute
  // character where a string is not valid UTF-8; the default handler would throw.
  H5ScriptSide::Of(engine::World::Current()).Send(target, command, data.dump(-1, ' ', false, Json::error_handler_t::replace));
}
}  // namespace

void OppoH5Audio::Send(const std::string& command, const Json& data) { ToHost("OppoH5Audio", command, data); }
void VivoH5Audio::Send(const std::string& command, const Json& data) { ToHost("VivoH5Audio", command, data); }
void WechatH5Audio::Send(const std::string& command, const Json& data) { ToHost("WechatH5Audio", command, data); }

}  // namespace Korvane
