#pragma once
// Pictures by path, and single sprites out of sprite sheets ("dir/sheet/sprite").
#include <vector>

#include "engine/resources.hpp"
#include "framework/IBaseResourceFactory.hpp"

class SpriteFactory : public IBaseResourceFactory<engine::Sprite> {
 public:
  const engine::Sprite* GetSingleResource(std::string_view resourcePath) override;
  const engine::Sprite* GetTexturePackerResource(std::string_view resourcePath);
  // isResources false would read an asset bundle file; the game always passes true.
  const engine::Sprite* LoadSprite(const std::string& atlasPath, std::string_view spriteName, bool isResources);
  void DeleteAtlas(std::string_view atlasPath);

 protected:
  const engine::Sprite* SpriteFormAtlas(const std::vector<const engine::Sprite*>& atlas, std::string_view spriteName);

  std::map<std::string, const engine::Sprite*, std::less<>> factoryDict;
  std::string loadPath = "Pictures/";
  std::map<std::string, std::vector<const engine::Sprite*>, std::less<>> _atlasDic;
};
