/*
 * Loads sprites by path and caches them, either as single pictures or as members of a sheet. Sheet
 * requests go through two caches: factoryDict holds the answer for a full sprite path, and
 * _atlasDic holds the sprite list of each loaded sheet, which is searched by sprite name.
 */
#include "framework/SpriteFactory.hpp"

#include "engine/world.hpp"

const engine::Sprite* SpriteFactory::GetSingleResource(std::string_view resourcePath) {
  return detail::LoadCachedResource(factoryDict, loadPath, resourcePath, "Sprite加载失败, ",
                                    [](const std::string& path) { return engine::World::Current().resources().LoadSprite(path); });
}

const engine::Sprite* SpriteFactory::GetTexturePackerResource(std::string_view resourcePath) {
  // The last slash divides sheet from sprite: "ui/icons/coin" gives the sheet "Pictures/ui/icons"
  // and the sprite "coin".
  size_t slash = resourcePath.rfind('/');
  if (slash == std::string_view::npos) {
    // No sheet named: nothing to load.
    engine::log::Warning("TexturePacker加载失败, {}{}", loadPath, resourcePath);
    return nullptr;
  }
  std::string_view spriteName = resourcePath.substr(slash + 1);
  std::string atlasPath = loadPath + std::string(resourcePath.substr(0, slash));
  std::string key = atlasPath + "/" + std::string(spriteName);
  auto it = factoryDict.find(key);
  if (it != factoryDict.end()) return it->second;
  const engine::Sprite* sprite = LoadSprite(atlasPath, spriteName, true);
  // A failed lookup is stored as null too, so asking again returns null without another load or
  // warning.
  factoryDict.emplace(key, sprite);
  if (!sprite) engine::log::Warning("TexturePacker加载失败, {}", key);
  return sprite;
}

const engine::Sprite* SpriteFactory::LoadSprite(const std::string& atlasPath, std::string_view spriteName, bool isResources) {
  auto it = _atlasDic.find(atlasPath);
  // A name missing from a cached sheet falls through, and the sheet is loaded again and its list
  // replaced.
  if (it != _atlasDic.end())
    if (const engine::Sprite* sprite = SpriteFormAtlas(it->second, spriteName)) return sprite;
  std::vector<const engine::Sprite*> atlas;
  if (isResources)
    atlas = engine::World::Current().resources().LoadAllSprites(atlasPath);
  else
    engine::log::Warning("asset bundle files are not available: {}", atlasPath);
  auto& stored = _atlasDic[atlasPath];
  stored = std::move(atlas);
  return SpriteFormAtlas(stored, spriteName);
}

const engine::Sprite* SpriteFactory::SpriteFormAtlas(const std::vector<const engine::Sprite*>& atlas, std::string_view spriteName) {
  for (const engine::Sprite* sprite : atlas)
    if (sprite && sprite->name == spriteName) return sprite;
  engine::log::Warning("图集中未查找到名为：<{}>的精灵", spriteName);
  return nullptr;
}

// Drops only the sheet's list; sprites already found stay in factoryDict and are still returned
// from there.
void SpriteFactory::DeleteAtlas(std::string_view atlasPath) {
  auto it = _atlasDic.find(atlasPath);
  if (it != _atlasDic.end()) _atlasDic.erase(it);
}
