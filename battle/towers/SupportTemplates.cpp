#include "battle/towers/SupportTemplates.hpp"

#include <fmt/format.h>

#include <string>

#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

namespace {
constexpr const char* kGame = "Prefabs/GamePrefabs/";
}

void RegisterSupportTowerTemplates(engine::Resources& res) {
  const std::string game = kGame;
  // The bun's aura flash and the pepper's boost marker: pictures only.
  for (const char* marker : {"Effect/BaoZibuff", "Effect/人参增益"})
    res.RegisterTemplate(game + marker, [](engine::GameObject& root) { root.AddComponent<engine::Image>().raycastTarget = false; });
  // A duck: its picture, and the super duck's look in the child "Effect".
  res.RegisterTemplate(game + "Effect/DuckBullect", [](engine::GameObject& root) {
    root.AddComponent<engine::Image>().raycastTarget = false;
    root.world().CreateObject("Effect", &root.transform()).SetActive(false);
  });
  for (int level = 1; level <= 4; ++level) res.RegisterSprite(fmt::format("Pictures/NewPlanePicture/TwoerIcon/j{}", level));
}
