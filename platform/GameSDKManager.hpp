#pragma once
// The game's single door to the platform SDK layer: initialisation and login, rewarded videos,
// interstitials and the banner, the server time, and the work done when the application goes to
// the background and returns.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/datetime.hpp"
#include "engine/log.hpp"
#include "framework/Singleton.hpp"

class GameSDKManager : public Singleton<GameSDKManager> {
 public:
  using Callback = std::function<void()>;
  // (watched to the end or paid with a coupon, code 0)
  using CloseCallBack = std::function<void(bool, int)>;
  // (code, message)
  using ErrorCallBack = std::function<void(int, std::string)>;

  void KorvaneInit(Callback initSuccess, Callback loginSuccess, Callback loginFail, Callback initFail);
  // Pays a rewarded placement with a coupon or a video, or reports that no video is ready.
  void ShowVideoAd(std::string_view AdSceneName, CloseCallBack closeCallBack, ErrorCallBack errorCallBack);
  // watchClose runs exactly once, whether an interstitial was shown or not.
  void ShowIntersAd(std::string_view AdSceneName, Callback loadSuccess, Callback watchClose, Callback loadFail);
  // Counts one video watched to the end.
  void AddadCount();
  void RefLevelAdCount() { levelAdCount = 0; }
  int GetLevelAdCount() const { return levelAdCount; }
  void GetSeverTime();
  void OnShow();
  void OnHide();
  // Whole seconds between two times, never negative.
  static int GetSubSeconds(engine::DateTime startTimer, engine::DateTime endTimer);

  // Shows (true) or hides (false) the bottom banner advertisement.
  void ShowBannerAd(bool b);

  // The callback hears whether the player shared (a success counts one share); when nothing is
  // shared it never runs.
  void ShareAppMessage(std::function<void(bool)> action);
  // Vibration request; the headless device has nothing to shake, so it only counts them.
  void ZhenDong(int isLoopNum);
  int zhenDongRequests = 0;

  int GetadCount() const;
  void AddshareCount2();
  int GetshareCount2() const;
  // An int under its own key in the stored-settings store; 0 when absent.
  void SaveData(int serializableObject, std::string_view saveName);
  int LoadData(std::string_view saveName) const;

  // A dictionary of plain keys and values as a JSON object; "" when it is empty or absent.
  template <class K, class V>
  static std::string SerializeDicToJson(const std::map<K, V>* dic);
  // An empty dictionary for empty text; nothing when the text is not a JSON object of such values.
  template <class K, class V>
  static std::optional<std::map<K, V>> DeserializeDicToJson(std::string_view content);

  int levelAdCount = 0;
  // A share waiting for the player's return, settled by OnShow.
  bool isSharing = false;
  std::optional<engine::DateTime> ShareTime;
  std::function<void(bool)> ShareCallback;
};

namespace gamesdk_detail {
// JSON member names are texts; other key types go through their decimal form.
template <class K>
std::string KeyText(const K& key) {
  if constexpr (std::is_convertible_v<const K&, std::string>)
    return std::string(key);
  else
    return nlohmann::json(key).dump();
}
template <class K>
K KeyOf(const std::string& text) {
  if constexpr (std::is_convertible_v<std::string, K>)
    return K(text);
  else
    return nlohmann::json::parse(text).get<K>();
}
}  // namespace gamesdk_detail

template <class K, class V>
std::string GameSDKManager::SerializeDicToJson(const std::map<K, V>* dic) {
  if (!dic || dic->empty()) return "";
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [k, v] : *dic) out[gamesdk_detail::KeyText(k)] = v;
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class K, class V>
std::optional<std::map<K, V>> GameSDKManager::DeserializeDicToJson(std::string_view content) {
  if (content.empty()) return std::map<K, V>{};
  try {
    const nlohmann::json j = nlohmann::json::parse(content);
    if (!j.is_object()) return std::nullopt;
    std::map<K, V> out;
    for (const auto& [k, v] : j.items()) out.emplace(gamesdk_detail::KeyOf<K>(k), v.template get<V>());
    return out;
  } catch (const nlohmann::json::exception& e) {
    engine::log::Error("dictionary JSON unreadable: {}", e.what());
    return std::nullopt;
  }
}
