#pragma once
// The templates of the support towers' markers and of the roast ducks.
namespace engine {
class Resources;
}

void RegisterSupportTowerTemplates(engine::Resources& res);
