#pragma once
// Developer cheats and debug keys work only while this is on. It is off unless the app is
// started with --developer.
class DeveloperSwitch {
 public:
  static inline bool on = false;
  static void ResetStatics() { on = false; }
};
