#include "devtests/TestSaveData.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"

std::filesystem::path TestSaveData::FilePath(engine::World& world) {
  const std::string& data = world.device().persistentDataPath;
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
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << engine::json::ToJson(TestData{});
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
    data = engine::json::FromJson<TestData>(raw);
  } catch (const engine::json::JsonError& e) {
    engine::log::Error("TestSaveData: {}", e.what());
  }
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
