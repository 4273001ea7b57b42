/*
 * Keeps each kind of asset in its own map under its path and hands out raw pointers to objects it
 * goes on owning. Registering a path again fills the slot with the new asset and moves the old one
 * to replaced_, so pointers from earlier loads last as long as this object; texts are instead
 * overwritten in place. Each load counts its path before looking it up, so misses count too.
 */
#include "engine/resources.hpp"

namespace engine {

namespace {
std::string LastPart(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

template <class T>
void Keep(std::unique_ptr<T>& old, std::vector<std::shared_ptr<const void>>& replaced) {
  // The shared_ptr takes over the deleter for T, so one list of const void can own assets of
  // different types and still destroy them properly.
  if (old) replaced.push_back(std::shared_ptr<const void>(std::move(old)));
}

template <class T>
void Put(std::map<std::string, std::unique_ptr<T>, std::less<>>& assets, std::string path, std::unique_ptr<T> asset,
         std::vector<std::shared_ptr<const void>>& replaced) {
  // A new path gets a null slot here, which Keep passes over.
  auto& slot = assets[std::move(path)];
  Keep(slot, replaced);
  slot = std::move(asset);
}
}  // namespace

// Counts go by path alone, so a path used for two kinds of asset has one shared count.
void Resources::Count(std::string_view path) const {
  auto it = loads_.find(path);
  if (it == loads_.end())
    loads_.emplace(std::string(path), 1);
  else
    ++it->second;
}

int Resources::LoadCount(std::string_view path) const {
  auto it = loads_.find(path);
  return it == loads_.end() ? 0 : it->second;
}

void Resources::RegisterTemplate(std::string path, Builder build) {
  auto t = std::make_unique<Template>();
  // Both copies of the path must be taken before it is moved into the map key below.
  t->name = LastPart(path);
  t->path = path;
  t->build = std::move(build);
  Put(templates_, std::move(path), std::move(t), replaced_);
}

const Template* Resources::LoadTemplate(std::string_view path) const {
  Count(path);
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : it->second.get();
}

void Resources::RegisterSprite(std::string path) {
  auto s = std::make_unique<Sprite>();
  s->name = LastPart(path);
  s->path = path;
  Put(sprites_, std::move(path), std::move(s), replaced_);
}

const Sprite* Resources::LoadSprite(std::string_view path) const {
  Count(path);
  auto it = sprites_.find(path);
  return it == sprites_.end() ? nullptr : it->second.get();
}

void Resources::RegisterSpriteSheet(std::string path, const std::vector<std::string>& spriteNames) {
  std::vector<std::unique_ptr<Sprite>> sheet;
  for (const auto& n : spriteNames) {
    auto s = std::make_unique<Sprite>();
    s->name = n;
    s->path = path + "/" + n;
    sheet.push_back(std::move(s));
  }
  // Sheet sprites live in sheets_ alone, so LoadSprite does not find them by their path. The old
  // ones are kept one by one, as callers hold pointers to single sprites.
  auto& slot = sheets_[std::move(path)];
  for (auto& old : slot) Keep(old, replaced_);
  slot = std::move(sheet);
}

std::vector<const Sprite*> Resources::LoadAllSprites(std::string_view sheetPath) const {
  Count(sheetPath);
  std::vector<const Sprite*> out;
  auto it = sheets_.find(sheetPath);
  if (it != sheets_.end())
    for (const auto& s : it->second) out.push_back(s.get());
  return out;
}

void Resources::RegisterClip(std::string path, float lengthSeconds) {
  auto c = std::make_unique<AudioClip>();
  c->name = LastPart(path);
  c->length = lengthSeconds;
  Put(clips_, std::move(path), std::move(c), replaced_);
}

const AudioClip* Resources::LoadClip(std::string_view path) const {
  Count(path);
  auto it = clips_.find(path);
  return it == clips_.end() ? nullptr : it->second.get();
}

void Resources::RegisterRuntimeAnimatorController(std::string path) {
  auto c = std::make_unique<RuntimeAnimatorController>();
  c->name = LastPart(path);
  Put(controllers_, std::move(path), std::move(c), replaced_);
}

const RuntimeAnimatorController* Resources::LoadRuntimeAnimatorController(std::string_view path) const {
  Count(path);
  auto it = controllers_.find(path);
  return it == controllers_.end() ? nullptr : it->second.get();
}

// A pointer from an earlier LoadText stays valid after a second registration but then reads the
// new text.
void Resources::RegisterText(std::string path, std::string text) { texts_[std::move(path)] = std::move(text); }

const std::string* Resources::LoadText(std::string_view path) const {
  Count(path);
  auto it = texts_.find(path);
  return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace engine
