#pragma once
// Shows the frame rate, averaged over the recent frames, and the memory figures in text elements.
// The process's resident memory stands for the engine's allocated memory; there is no graphics
// driver here, so its figure is always 0.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class PerfomanceStats : public engine::Component {
 public:
  std::vector<float> samples;  // newest first
  int32_t totalSamples = 250;
  std::string fpsText;
  std::string totalMemoryText;
  std::string gpuMemoryText;
  engine::Ref<engine::Text> m_FPS;
  engine::Ref<engine::Text> m_Memory;
  engine::Ref<engine::Text> m_GPUMemory;

  void OnUpdate() override;
  void UpdateFrametime();
};
