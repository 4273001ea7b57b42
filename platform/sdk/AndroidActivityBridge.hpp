#pragma once
// The phone's running player activity, reached by method name. On this machine a stand-in of
// ours takes the calls: it keeps what was reported and lists the packaged asset folders it was
// given, so tests and scripts can see what reached the phone.
#include <map>
#include <string>
#include <vector>

#include "engine/world.hpp"

namespace Korvane {

class AndroidPlayerActivity {
 public:
  struct CallRecord {
    bool isStatic = false;
    std::string method;
    std::vector<std::string> args;
  };
  explicit AndroidPlayerActivity(engine::World& /*world*/) {}
  static AndroidPlayerActivity& Of(engine::World& world) { return world.Service<AndroidPlayerActivity>(); }

  std::string Invoke(bool isStatic, const std::string& method, std::vector<std::string> args);
  // The packaged asset folder's file names, through the application context's asset manager.
  std::vector<std::string> List(const std::string& dir) const;

  std::vector<CallRecord> calls;
  std::map<std::string, std::vector<std::string>> assetFolders;
};

// The base of a channel that talks to the running activity itself. Switched off at
// construction, it finds no activity and every call does nothing; its lines go straight to the
// engine log, tagged for the layer.
class AndroidSdk {
 public:
  virtual ~AndroidSdk() = 0;
  const bool IsEnable;

  void Call(const std::string& methodName, std::vector<std::string> args = {});
  void CallStatic(const std::string& methodName, std::vector<std::string> args = {});
  // "" when switched off.
  std::string CallReturn(const std::string& methodName, std::vector<std::string> args = {});

 protected:
  explicit AndroidSdk(bool isEnable);
  static void Log(const std::string& text);

 private:
  AndroidPlayerActivity* currentActivity = nullptr;
};

class AndroidActivityBridge {
 public:
  AndroidActivityBridge();
  void Call(const std::string& methodName, std::vector<std::string> args = {});
  void CallStatic(const std::string& methodName, std::vector<std::string> args = {});
  std::string CallReturn(const std::string& methodName, std::vector<std::string> args = {});
  std::vector<std::string> ListAssets(const std::string& dir);

 private:
  AndroidPlayerActivity* currentActivity;
};

}  // namespace Korvane
