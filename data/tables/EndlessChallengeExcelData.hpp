#pragma once
// One stage of the endless mode, chosen from the highest cleared level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct EndlessChallengeExcelItem : ExcelItemBase {
  int32_t id = 0;
  std::string Name;
  std::string Des;
  std::string IconPath;
  std::string PrefabPath;
  std::string ActivityDes;
  int32_t IntegrationNumber = 0;
  int32_t LevelID = 0;
  int32_t NumberLimit = 0;
  int32_t SilverCoinNumber = 0;
  std::string locktype;
  std::string EachRate;
  std::string EachSweep;
};

class EndlessChallengeExcelData : public ExcelDataBase<EndlessChallengeExcelItem> {
 public:
  EndlessChallengeExcelData();

  // The row with that id, or null when the table lacks it.
  const EndlessChallengeExcelItem* GetEndlessChallengeExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  std::optional<std::string> GetName(int32_t id) const { return Text(id, &EndlessChallengeExcelItem::Name); }
  std::optional<std::string> GetDes(int32_t id) const { return Text(id, &EndlessChallengeExcelItem::Des); }
  std::optional<std::string> GetIconPath(int32_t id) const { return Text(id, &EndlessChallengeExcelItem::IconPath); }
  std::optional<std::string> GetPrefabPath(int32_t id) const { return Text(id, &EndlessChallengeExcelItem::PrefabPath); }
  std::optional<std::string> GetActivityDes(int32_t id) const { return Text(id, &EndlessChallengeExcelItem::ActivityDes); }
  int32_t GetIntegrationNumber(int32_t id) const { return Value(id, &EndlessChallengeExcelItem::IntegrationNumber); }
  int32_t GetLevelID(int32_t id) const { return Value(id, &EndlessChallengeExcelItem::LevelID); }
  int32_t GetNumberLimit(int32_t id) const { return Value(id, &EndlessChallengeExcelItem::NumberLimit); }
  int32_t GetSilverCoinNumber(int32_t id) const { return Value(id, &EndlessChallengeExcelItem::SilverCoinNumber); }
  std::optional<std::string> GetLocktype(int32_t id) const { return Text(id, &EndlessChallengeExcelItem::locktype); }
  std::optional<std::string> GetEachRate(int32_t id) const { return Text(id, &EndlessChallengeExcelItem::EachRate); }
  std::optional<std::string> GetEachSweep(int32_t id) const { return Text(id, &EndlessChallengeExcelItem::EachSweep); }
};
