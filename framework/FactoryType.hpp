#pragma once

// Selects one of the three object factories.
enum class FactoryType { UIPanelFactory = 0, UIFactory = 1, GameFactory = 2 };
