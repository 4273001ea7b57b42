/*
 * Turns a small record into JSON and back, and ties that to two buttons. ClickSave writes a new
 * record to the file that FilePath names; ClickRead parses that file, shows its raw text and logs
 * the entries. Both directions go through TestDataWire, whose Visit names the JSON members. Two
 * small components beside it destroy an object on a key press and log their own destruction.
 */
#include "devtests/TestSaveData.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"

namespace {
// The record as the JSON reader sees it: testDic as it stands, checked entry by entry after.
// It starts as a new record, so an absent member keeps the new record's value.
struct TestDataWire {
  engine::json::Json testDic = engine::json::Json::object();
  std::vector<std::string> testList;
  TestDataWire() : TestDataWire(TestData{}) {}
  explicit TestDataWire(const TestData& data) : testList(data.testList) {
    // Appending keeps the members in the order of testDic.
    for (const auto& [key, value] : data.testDic)
      testDic.get_ref<engine::json::Json::object_t&>().emplace_back(key, value);
  }
  template <class V>
  void Visit(V& v) {
    v("testDic", testDic);
    v("testList", testList);
  }
};
}  // namespace

std::string TestData::ToJson() const { return engine::json::ToJson(TestDataWire(*this)); }

std::optional<TestData> TestData::FromJson(std::string_view text) {
  std::optional<TestDataWire> wire = engine::json::FromJson<TestDataWire>(text);
  if (!wire) return std::nullopt;
  TestData data;
  // A new TestData comes with sample entries, which would otherwise stand before the ones read.
  data.testDic.clear();
  // A null testDic reads as an empty one, while another type or a value that is no string throws.
  if (!wire->testDic.is_null()) {
    if (!wire->testDic.is_object()) throw engine::json::JsonError("testDic: expected an object");
    for (const auto& [key, value] : wire->testDic.items()) {
      if (!value.is_string()) throw engine::json::JsonError("testDic." + key + ": expected a string");
      data.testDic.emplace_back(key, value.get<std::string>());
    }
  }
  data.testList = std::move(wire->testList);
  return data;
}

std::filesystem::path TestSaveData::FilePath(engine::World& world) {
  const std::string& data = world.device().persistentDataPath;
  // An empty path tells both callers that there is no folder to use.
  if (data.empty()) return {};
  return std::filesystem::path(data) / "devtests" / "test.txt";
}

void TestSaveData::OnStart() {
  if (save) save->onClick.AddListener(this, &TestSaveData::ClickSave);
  if (read) read->onClick.AddListener(this, &TestSaveData::ClickRead);
}

void TestSaveData::ClickSave() {
  const std::filesystem::path path = FilePath(gameObject().world());
  if (path.empty()) {
    engine::log::Error("TestSaveData: the device has no data folder; nothing is saved");
    return;
  }
  // With an error code the call reports failure without throwing; a folder that could not be made
  // then shows as a file that does not open.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // What is saved is a new record with its sample values, not one read earlier.
  out << TestData{}.ToJson();
  if (!out) engine::log::Error("TestSaveData: cannot write {}", path.string());
}

void TestSaveData::ClickRead() {
  const std::filesystem::path path = FilePath(gameObject().world());
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) {
    engine::log::Error("TestSaveData: nothing saved to read at {}", path.string());
    return;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string raw = ss.str();
  std::optional<TestData> data;
  try {
    data = TestData::FromJson(raw);
  } catch (const engine::json::JsonError& e) {
    engine::log::Error("TestSaveData: {}", e.what());
  }
  // Empty text arrives here without an exception. A damaged record has already logged its reason
  // and gets this line too.
  if (!data) {
    engine::log::Error("TestSaveData: {} is not a saved test record", path.string());
    return;
  }
  if (text) text->text = raw;
  for (const auto& [key, value] : data->testDic) engine::log::Error("{}--{}", key, value);
  for (const std::string& entry : data->testList) engine::log::Error("{}", entry);
}

void DesCon::OnUpdate() {
  if (!engine::Input::Of(gameObject().world()).GetKeyDown(engine::KeyCode::A)) return;
  if (engine::GameObject* go = obj.get()) go->world().Destroy(go);
}

void desDemo::OnDestroy() { engine::log::Info("222222"); }
