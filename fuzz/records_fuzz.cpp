// Stored record text, as a damaged or tampered save holds it: the first byte picks one of the
// six records. A record that reads must survive its repair and read back as it was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/records.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"

namespace {

template <class R>
void ReadRecord(std::string_view text) {
  std::optional<R> record;
  try {
    record = engine::json::FromJson<R>(text);
  } catch (const engine::json::JsonError&) {
    return;
  }
  if (!record) return;
  record->RepairAfterLoad();
  const std::string written = engine::json::ToJson(*record);
  std::optional<R> again = engine::json::FromJson<R>(written);
  if (!again || engine::json::ToJson(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::SetConsoleEnabled(false), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0: ReadRecord<PlayerData>(text); break;
    case 1: ReadRecord<BagData>(text); break;
    case 2: ReadRecord<EndLessDate>(text); break;
    case 3: ReadRecord<ContinueToChallengeDate>(text); break;
    case 4: ReadRecord<BuryingPointDate>(text); break;
    default: ReadRecord<OtherGameData>(text); break;
  }
  return 0;
}
