#pragma once
// The authors' small test scripts: saving a record as JSON to a file and reading it back, an
// object destroyed by a key press, and the destruction callback. Their file lives in a folder of
// its own under the data folder, never among the shipped assets.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

struct TestData {
  // Kept in the order the entries were added, in the file and in the read-back lines alike.
  std::vector<std::pair<std::string, std::string>> testDic{{"哈哈哈哈", "oooo"}, {"11111", "22222"}, {"33333", "22222"}};
  std::vector<std::string> testList{"nidahidfhai", "999999"};

  // JSON by field name; testDic is an object whose members keep its order. Reading throws
  // engine::json::JsonError on a damaged record; empty text gives nothing.
  std::string ToJson() const;
  static std::optional<TestData> FromJson(std::string_view text);
};

class TestSaveData : public engine::Component {
 public:
  engine::Ref<engine::Button> save;
  engine::Ref<engine::Button> read;
  engine::Ref<engine::Text> text;

  void OnStart() override;
  void ClickSave();
  void ClickRead();

  // "<data folder>/devtests/test.txt"; empty when the device has no data folder.
  static std::filesystem::path FilePath(engine::World& world);
};

class DesCon : public engine::Component {
 public:
  engine::Ref<engine::GameObject> obj;
  void OnUpdate() override;
};

class desDemo : public engine::Component {
 public:
  void OnDestroy() override;
};

class TestDrag : public engine::Component {};
