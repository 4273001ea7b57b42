#include "framework/PerfomanceStats.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/device.hpp"

namespace {

// Two decimals with no leading zero before the point, as the "###.00" and "##.00" patterns write it.
std::string FormatRate(double value) {
  std::string s = fmt::format("{:.2f}", value);
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  return s;
}

std::string FormatMegabytes(uint64_t bytes) { return FormatRate(double(bytes) / 1000000.0) + "MB"; }

}  // namespace

void PerfomanceStats::OnUpdate() {
  // Unscaled, so a paused game (time scale 0) still shows the real rate instead of a division by zero.
  const float dt = gameObject().world().time().unscaledDeltaTime;
  if (dt > 0 && std::isfinite(dt)) {
    samples.insert(samples.begin(), dt);
    if (totalSamples > 0 && samples.size() >= size_t(totalSamples)) samples.erase(samples.begin() + (totalSamples - 1));
  }
  UpdateFrametime();
  totalMemoryText = FormatMegabytes(engine::ProcessMemoryBytes());
  // No graphics driver stands behind this engine: it holds no memory.
  gpuMemoryText = FormatMegabytes(0);
  if (engine::Text* text = m_FPS.get()) text->text = fpsText;
  if (engine::Text* text = m_Memory.get()) text->text = totalMemoryText;
  if (engine::Text* text = m_GPUMemory.get()) text->text = gpuMemoryText;
}

void PerfomanceStats::UpdateFrametime() {
  if (samples.empty()) return;
  const double weight = 1.0 / double(samples.size());
  double mean = 0;
  for (float sample : samples) mean += double(sample) * weight;
  if (mean > 0) fpsText = FormatRate(1.0 / mean);
}
