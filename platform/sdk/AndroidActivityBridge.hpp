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
