/*
 * Carries out the bridge's commands with the engine's audio sources and a folder of downloaded
 * files. Send decodes a command; a prepared sound or the music gets an H5AudioInstance, and Fetch
 * joins or starts the H5AudioDownloadTask for its address. The outcome reaches OnLoaded, which
 * hands the clip to the source and replays the actions queued meanwhile. Actions on a sound need
 * an earlier prepare command, while the music makes its player on demand. Callbacks check an
 * engine::Ref before use, because a player or the bridge may be destroyed while a download runs.
 */
#include "platform/sdk/KorvaneH5AudioLocal.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/log.hpp"

namespace Korvane {

using engine::json::Json;
namespace S = H5AudioStrings;
namespace fs = std::filesystem;

namespace {

// Both the naming of cache files and their recognition in IsCacheFile read this list, so a kind
// added here takes effect in both. The error text in Fetch spells the kinds out separately.
constexpr const char* kAcceptedKinds[] = {"mp3", "wav", "aac"};

// The kind the address's path ends in, as one of the accepted ones.
const char* AcceptedKind(const std::string& url) {
  std::string_view path(url);
  // Query and fragment are cut first, then the folders: "a/b.MP3?v=1" becomes "a/b.MP3", then
  // "b.MP3", and yields "mp3". Without either mark the search gives npos and the whole text stays.
  path = path.substr(0, path.find_first_of("?#"));
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // Looking at the last segment alone keeps a dot in a host or folder name from counting:
  // "x.y/sound" has no kind.
  if (dot == std::string_view::npos) return nullptr;
  std::string kind(name.substr(dot + 1));
  // The parameter is an unsigned char because tolower is undefined for negative values, which
  // bytes beyond ASCII would be where char is signed.
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Returns the list's own literal, which outlives the local string it was compared with.
  for (const char* accepted : kAcceptedKinds)
    if (kind == accepted) return accepted;
  return nullptr;
}

std::optional<std::string> Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // EVP_Digest returns 1 on success. It can fail where the library offers no MD5, and the caller
  // then does without caching. The 16 bytes of a digest become 32 lowercase hex digits.
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1) return std::nullopt;
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

// Only files the cache itself names: a hash and one of the accepted kinds.
bool IsCacheFile(const fs::path& file) {
  // Requires the first dot at index 32, right after the hash, and an exact kind behind it. A
  // leftover "<hash>.mp3.part" is therefore refused, its kind being "mp3.part".
  const std::string name = file.filename().string();
  const size_t dot = name.find('.');
  if (dot != 32) return false;
  // Md5Hex writes lowercase digits, so a name with uppercase ones did not come from it.
  if (!std::all_of(name.begin(), name.begin() + 32, [](unsigned char c) { return std::isxdigit(c) && !std::isupper(c); }))
    return false;
  const std::string kind = name.substr(33);
  return std::any_of(std::begin(kAcceptedKinds), std::end(kAcceptedKinds), [&](const char* k) { return kind == k; });
}

// These readers are lenient: a missing key or a value of another type gives an empty or zero
// result instead of an exception, so malformed data cannot break off Send.
std::string Text(const Json& data, const char* key) {
  auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}
int64_t Number(const Json& data, const char* key) {
  auto it = data.find(key);
  return it != data.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}
bool Flag(const Json& data, const char* key) {
  auto it = data.find(key);
  return it != data.end() && it->is_boolean() && it->get<bool>();
}
std::vector<std::string> Texts(const Json& data, const char* key) {
  std::vector<std::string> out;
  if (auto it = data.find(key); it != data.end() && it->is_array())
    for (const Json& e : *it)
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// ---- the download of one sound ----

std::optional<std::string> H5AudioDownloadTask::CacheFileName(const std::string& url) {
  const char* kind = AcceptedKind(url);
  if (!kind) return std::nullopt;
  // The whole address is hashed, query included, so two addresses that differ just in the query
  // are cached as two files.
  std::optional<std::string> hash = Md5Hex(url);
  if (!hash) {
    engine::log::Error("[H5AudioDownloadTask] the address cannot be hashed; the sound is not cached");
    return std::nullopt;
  }
  return *hash + "." + kind;
}

H5AudioDownloadTask::H5AudioDownloadTask(std::string url, fs::path file) : url_(std::move(url)), file_(std::move(file)) {}

void H5AudioDownloadTask::Then(Done done) {
  if (!done) return;
  // A late listener is answered at once, inside this call, with the stored outcome.
  if (finished_) {
    done(ok_, outcome_);
    return;
  }
  waiting_.push_back(std::move(done));
}

void H5AudioDownloadTask::Finish(bool ok, const std::string& pathOrError) {
  // The outcome is stored before anyone is told, so a callback that calls Then on this task gets
  // its answer directly instead of joining a list that is already being served.
  finished_ = true;
  ok_ = ok;
  outcome_ = pathOrError;
  // Moving the list out keeps the loop independent of the member and releases the callbacks, with
  // what they captured, when this method returns.
  std::vector<Done> waiting = std::move(waiting_);
  waiting_.clear();
  for (Done& done : waiting) done(ok, pathOrError);
}

void H5AudioDownloadTask::Start(const std::shared_ptr<H5AudioDownloadTask>& task, XHttpClient& client) {
  std::error_code ec;
  // With the file in place, the listeners run before Start returns. Callers must be ready for an
  // answer inside their own call.
  if (fs::is_regular_file(task->file_, ec)) return task->Finish(true, task->file_.string());
  // Both lambdas hold the shared pointer by value, which keeps the task alive for as long as the
  // client holds them.
  client.Get(
      task->url_, [task](HttpGetSuccessResult r) { task->Write(r.Data); },
      [task](std::string error) { task->Finish(false, error); });
}

void H5AudioDownloadTask::Write(const std::string& body) {
  // Written aside first, so a cut-off write never passes for a cached sound.
  const fs::path part = fs::path(file_).concat(".part");
  std::error_code ec;
  // A failure here is not examined by itself: the stream below then fails to open and written
  // stays false.
  fs::create_directories(file_.parent_path(), ec);
  bool written = false;
  {
    // The block closes the stream, flushing its buffer, before the file is renamed.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(body.data(), std::streamsize(body.size()));
    written = bool(out);
  }
  // The rename overwrites ec, so an error left by create_directories does not count once the body
  // has been written.
  if (written) fs::rename(part, file_, ec);
  if (!written || ec) {
    fs::remove(part, ec);
    return Finish(false, "the sound could not be written to the cache");
  }
  Finish(true, file_.string());
}

// ---- the player of one sound ----

engine::AudioSource& H5AudioInstance::source() {
  auto* s = gameObject().GetComponent<engine::AudioSource>();
  return s ? *s : gameObject().AddComponent<engine::AudioSource>();
}

void H5AudioInstance::Apply(const H5AudioActionData& action) {
  // Until OnLoaded sets ready, actions are queued in the order given; afterwards they act at once.
  if (!ready) {
    pending.push_back(action);
    return;
  }
  Perform(action);
}

void H5AudioInstance::OnLoaded(bool ok, const std::string& pathOrError) {
  // The queue is emptied on either outcome, so no action is replayed twice.
  std::vector<H5AudioActionData> waiting = std::move(pending);
  pending.clear();
  if (!ok) {
    engine::log::Error("[H5AudioInstance] {} cannot be played: {}", url, pathOrError);
    return;
  }
  // The source gets a plain pointer, so this component owns the clip and has to keep it while the
  // source refers to it.
  clip_ = std::make_unique<engine::AudioClip>();
  clip_->name = fs::path(pathOrError).filename().string();
  source().clip = clip_.get();
  ready = true;
  for (const H5AudioActionData& action : waiting) Perform(action);
}

void H5AudioInstance::Perform(const H5AudioActionData& action) {
  engine::AudioSource& s = source();
  switch (action.ActionType) {
    case H5AudioActionType::Play:
      // A paused sound goes on from where it stood; the silent engine restarts the clip.
      paused = false;
      s.Play();
      break;
    case H5AudioActionType::Stop:
      paused = false;
      position = 0;
      s.Stop();
      break;
    case H5AudioActionType::Pause:
      // Asked before Stop, after which the source no longer plays. Pausing a sound that was not
      // playing leaves paused as it was.
      if (s.isPlaying()) paused = true;
      s.Stop();
      break;
    case H5AudioActionType::Seek:
      if (action.Param.is_number()) position = std::max(0.0f, action.Param.get<float>());
      break;
    case H5AudioActionType::SetVolume:
      // A value that is not a number is ignored; others are brought into 0 to 1, so 1.5 becomes 1
      // and -0.2 becomes 0.
      if (action.Param.is_number()) s.volume = std::clamp(action.Param.get<float>(), 0.0f, 1.0f);
      break;
    case H5AudioActionType::SetLoop:
      if (action.Param.is_boolean()) s.loop = action.Param.get<bool>();
      break;
  }
}

// ---- a list fetched ahead ----

H5AudioPreDownloadInstance::H5AudioPreDownloadInstance(std::vector<std::string> urls, Fetch fetch, Complete complete)
    : urls_(std::move(urls)), fetch_(std::move(fetch)), complete_(std::move(complete)) {}

// Each call starts one fetch, whose answer calls Next again, so the downloads do not overlap. An
// empty list reports success immediately. A failure does not end the run: if the second of three
// fails, the third is still fetched, and the result carries the second's error.
void H5AudioPreDownloadInstance::Next() {
  if (next_ == urls_.size()) {
    PreDownloadAudioFilesResultHandler::ResultData result{firstError_.empty(), firstError_};
    if (complete_) complete_(result);
    return;
  }
  // The index moves on before fetch_ runs, because a cached sound answers within that call and
  // re-enters Next.
  const std::string& url = urls_[next_++];
  // The captured self is what keeps this object alive between fetches; shared_from_this requires
  // that it was made as a shared pointer.
  fetch_(url, [self = shared_from_this(), url](bool ok, const std::string& pathOrError) {
    if (!ok && self->firstError_.empty()) self->firstError_ = url + ": " + pathOrError;
    self->Next();
  });
}

// ---- the commands played here ----

fs::path KorvaneH5AudioLocal::CacheFolder() const {
  const std::string& data = gameObject().world().device().persistentDataPath;
  return data.empty() ? fs::path() : fs::path(data) / kCacheFolder;
}

// Null means either that the address was not prepared or that its player has since been destroyed.
H5AudioInstance* KorvaneH5AudioLocal::InstanceOf(const std::string& url) const {
  auto it = instances_.find(url);
  return it == instances_.end() ? nullptr : it->second.get();
}

// The kind and the folder are checked before tasks_ is touched, so a refused address leaves no
// entry behind. Callers with the same address share one running task.
void KorvaneH5AudioLocal::Fetch(const std::string& url, H5AudioDownloadTask::Done done) {
  const std::optional<std::string> name = H5AudioDownloadTask::CacheFileName(url);
  if (!name) return done(false, "only mp3, wav and aac sounds are accepted");
  const fs::path folder = CacheFolder();
  if (folder.empty()) return done(false, "the device has no data folder for the sound cache");
  // References into a std::map survive later insertions, so this one holds even if a callback
  // fetches another address.
  std::shared_ptr<H5AudioDownloadTask>& task = tasks_[url];
  if (task && task->finished()) task.reset();  // a failed or removed sound is fetched anew
  if (task) return task->Then(std::move(done));
  task = std::make_shared<H5AudioDownloadTask>(url, folder / *name);
  task->Then(std::move(done));
  if (!client_) client_ = XHttpClient::CreateInstance();
  // Start gets a copy of the pointer rather than the map's slot: a callback run inside it may
  // fetch the same address again and replace the slot.
  H5AudioDownloadTask::Start(std::shared_ptr<H5AudioDownloadTask>(task), *client_.get());
}

H5AudioInstance& KorvaneH5AudioLocal::Prepare(const std::string& url, bool isLong) {
  // Preparing an address again returns its existing player; the new isLong is not applied and
  // nothing is fetched.
  if (H5AudioInstance* existing = InstanceOf(url)) return *existing;
  engine::GameObject& go = gameObject().world().CreateObject("H5AudioInstance", &transform());
  auto& instance = go.AddComponent<H5AudioInstance>();
  go.AddComponent<engine::AudioSource>();
  instance.url = url;
  instance.isLong = isLong;
  // Registered before Fetch, which may call OnLoaded before it returns when the file is already
  // cached.
  instances_[url] = &instance;
  engine::Ref<H5AudioInstance> ref(&instance);
  Fetch(url, [ref](bool ok, const std::string& pathOrError) {
    if (H5AudioInstance* i = ref.get()) i->OnLoaded(ok, pathOrError);
  });
  return instance;
}

void KorvaneH5AudioLocal::Act(const Json& data, H5AudioActionType type, const char* paramKey) {
  const std::string url = Text(data, S::URL);
  H5AudioInstance* instance = InstanceOf(url);
  if (!instance) {
    engine::log::Error("[KorvaneH5AudioLocal] no sound was prepared for {}", url);
    return;
  }
  H5AudioActionData action;
  action.ActionType = type;
  // Play, stop and pause pass no key. If a named key is absent, Param keeps its default, and
  // Perform checks the type before using a value.
  if (paramKey) {
    auto it = data.find(paramKey);
    if (it != data.end()) action.Param = *it;
  }
  instance->Apply(action);
}

void KorvaneH5AudioLocal::DestroyInstance(const std::string& url) {
  auto it = instances_.find(url);
  if (it == instances_.end()) return;
  // The cached file stays, and a download under way runs on; its callback checks the reference
  // first.
  if (H5AudioInstance* i = it->second.get()) gameObject().world().Destroy(&i->gameObject());
  instances_.erase(it);
}

int64_t KorvaneH5AudioLocal::CacheSize() const {
  int64_t size = 0;
  std::error_code ec;
  const fs::path folder = CacheFolder();
  if (folder.empty() || !fs::is_directory(folder, ec)) return 0;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && IsCacheFile(e.path())) size += int64_t(e.file_size(ec));
  return size;
}

// Addresses are turned into file names before comparing, since the folder shows just hashes. One
// of an unaccepted kind has no cache file and adds nothing to the set.
void KorvaneH5AudioLocal::ClearCache(const std::vector<std::string>& ignores) {
  std::set<std::string> kept;
  for (const std::string& url : ignores)
    if (std::optional<std::string> name = H5AudioDownloadTask::CacheFileName(url)) kept.insert(*name);
  std::error_code ec;
  const fs::path folder = CacheFolder();
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  // The files are collected first and removed afterwards, because changing a folder during its
  // iteration leaves open what the iterator will show.
  std::vector<fs::path> doomed;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && IsCacheFile(e.path()) && !kept.count(e.path().filename().string()))
      doomed.push_back(e.path());
  for (const fs::path& file : doomed) fs::remove(file, ec);
}

void KorvaneH5AudioLocal::Send(const std::string& command, const Json& data) {
  using T = H5AudioActionType;
  engine::Ref<KorvaneH5AudioLocal> self(this);
  if (command == S::INIT) {
    const fs::path folder = CacheFolder();
    std::error_code ec;
    // The comma expression creates the folder and then tests ec; with an empty path it is skipped.
    // A folder that already exists is no error.
    if (folder.empty() || (fs::create_directories(folder, ec), ec))
      engine::log::Error("[KorvaneH5AudioLocal] no cache folder for the sounds; they cannot be fetched");
  } else if (command == S::PRE_DOWNLOAD_AUDIO_FILES) {
    std::vector<std::string> urls = Texts(data, S::URLS);
    const int64_t id = Number(data, S::CALL_BACK_ID);
    auto fetch = [self](const std::string& url, H5AudioDownloadTask::Done done) {
      if (KorvaneH5AudioLocal* local = self.get()) return local->Fetch(url, std::move(done));
      done(false, "the audio bridge is gone");
    };
    // No one here stores the list object: its pending fetch callback holds it, and it goes away
    // after the report.
    std::make_shared<H5AudioPreDownloadInstance>(std::move(urls), fetch,
                                                 [id](const PreDownloadAudioFilesResultHandler::ResultData& r) {
                                                   CallBackHandler::Run(id, Dump(Json{{S::SUCCESS, r.Success}, {S::ERROR, r.Error}}));
                                                 })
        ->Start();
  } else if (command == S::PREPARE_AUDIO_INSTANCE) {
    Prepare(Text(data, "url"), Flag(data, "isLong"));
  } else if (command == S::SET_VOLUME) {
    Act(data, T::SetVolume, S::VOLUME);
  } else if (command == S::SET_LOOP) {
    Act(data, T::SetLoop, S::LOOP);
  } else if (command == S::PLAY) {
    Act(data, T::Play, nullptr);
  } else if (command == S::STOP) {
    Act(data, T::Stop, nullptr);
  } else if (command == S::PAUSE) {
    Act(data, T::Pause, nullptr);
  } else if (command == S::SEEK) {
    Act(data, T::Seek, S::POSITION);
  } else if (command == S::DESTROY) {
    DestroyInstance(Text(data, S::URL));
  } else if (command == S::PLAY_BGM) {
    const std::string url = Text(data, S::URL);
    // The same address keeps its player and merely plays again; another address destroys the old
    // player, and the reset makes the block below build a new one.
    H5AudioInstance* old = bgm_.get();
    if (old && old->url != url) {
      gameObject().world().Destroy(&old->gameObject());
      bgm_.reset();
    }
    if (!bgm_) {
      // The music has a player of its own, apart from the prepared sounds.
      engine::GameObject& go = gameObject().world().CreateObject("H5AudioBgm", &transform());
      auto& bgm = go.AddComponent<H5AudioInstance>();
      go.AddComponent<engine::AudioSource>();
      bgm.url = url;
      bgm.isLong = true;
      bgm_ = &bgm;
      engine::Ref<H5AudioInstance> ref(&bgm);
      Fetch(url, [ref](bool ok, const std::string& pathOrError) {
        if (H5AudioInstance* i = ref.get()) i->OnLoaded(ok, pathOrError);
      });
    }
    // While the file is still being fetched both actions wait in the queue, loop before play, so
    // the music starts with looping on.
    bgm_->Apply({T::SetLoop, true});
    bgm_->Apply({T::Play, {}});
  } else if (command == S::STOP_BGM) {
    if (H5AudioInstance* bgm = bgm_.get()) gameObject().world().Destroy(&bgm->gameObject());
    bgm_.reset();
  } else if (command == S::GET_CACHE_SIZE) {
    // Answered synchronously: the handler's callback runs before GetCacheSize returns to its
    // caller.
    CallBackHandler::Run(Number(data, S::CALL_BACK_ID), Dump(Json{{S::SIZE, CacheSize()}}));
  } else if (command == S::CLEAR_CACHE_AUDIO) {
    ClearCache(Texts(data, S::IGNORES));
  } else {
    engine::log::Error("[KorvaneH5AudioLocal] unknown command {}", command);
  }
}

}  // namespace Korvane
