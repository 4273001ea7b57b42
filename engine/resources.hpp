#pragma once
// Resources by path: object templates made by builder functions (the stand-in for editor-made
// assets), named sprites and sprite sheets, sound clips and text assets. A missing asset is null.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An animator controller asset, known by its name. Declared outside the engine namespace
// because the game forward-declares it there.
struct RuntimeAnimatorController {
  std::string name;
};

namespace engine {

class GameObject;

struct Template {
  std::string path;
  std::string name;  // the last part of the path; copies are named name + "(Clone)"
  std::function<void(GameObject& root)> build;
};

struct Sprite {
  std::string path;
  std::string name;
};

struct AudioClip {
  std::string name;
  float length = 1.0f;  // seconds
};

class Resources {
 public:
  using Builder = std::function<void(GameObject& root)>;
  void RegisterTemplate(std::string path, Builder build);
  const Template* LoadTemplate(std::string_view path) const;

  void RegisterSprite(std::string path);
  const Sprite* LoadSprite(std::string_view path) const;
  // A sheet holds named sprites; loading it yields all of them.
  void RegisterSpriteSheet(std::string path, const std::vector<std::string>& spriteNames);
  std::vector<const Sprite*> LoadAllSprites(std::string_view sheetPath) const;

  void RegisterClip(std::string path, float lengthSeconds = 1.0f);
  const AudioClip* LoadClip(std::string_view path) const;

  void RegisterRuntimeAnimatorController(std::string path);
  const RuntimeAnimatorController* LoadRuntimeAnimatorController(std::string_view path) const;

  void RegisterText(std::string path, std::string text);
  const std::string* LoadText(std::string_view path) const;

  // Counts loads per path, so tests can see what a cache saved.
  int LoadCount(std::string_view path) const;

 private:
  void Count(std::string_view path) const;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::vector<std::unique_ptr<Sprite>>, std::less<>> sheets_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::unique_ptr<RuntimeAnimatorController>, std::less<>> controllers_;
  std::map<std::string, std::string, std::less<>> texts_;
  mutable std::map<std::string, int, std::less<>> loads_;
  // Assets a later registration of their path replaced: whoever loaded them may still hold them.
  std::vector<std::shared_ptr<const void>> replaced_;
};

}  // namespace engine
