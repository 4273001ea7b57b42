#pragma once
// A monster; Quality 1 normal, 2 boss, 3 elite.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct MonsterExcelItem : ExcelItemBase {
  int32_t id = 0;
  std::string Name;
  std::string Des;
  std::string IconPath;
  float MoveSpeed = 0.0f;
  int32_t Defense = 0;
  int32_t HP = 0;
  int32_t EXP = 0;
  int32_t Quality = 0;
  float Num = 0.0f;
  int32_t Level = 0;
};

class MonsterExcelData : public ExcelDataBase<MonsterExcelItem> {
 public:
  MonsterExcelData();

  // The row with that id, or null when the table lacks it.
  const MonsterExcelItem* GetMonsterExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  std::optional<std::string> GetName(int32_t id) const { return Text(id, &MonsterExcelItem::Name); }
  std::optional<std::string> GetDes(int32_t id) const { return Text(id, &MonsterExcelItem::Des); }
  std::optional<std::string> GetIconPath(int32_t id) const { return Text(id, &MonsterExcelItem::IconPath); }
  float GetMoveSpeed(int32_t id) const { return Value(id, &MonsterExcelItem::MoveSpeed); }
  int32_t GetDefense(int32_t id) const { return Value(id, &MonsterExcelItem::Defense); }
  int32_t GetHP(int32_t id) const { return Value(id, &MonsterExcelItem::HP); }
  int32_t GetEXP(int32_t id) const { return Value(id, &MonsterExcelItem::EXP); }
  int32_t GetQuality(int32_t id) const { return Value(id, &MonsterExcelItem::Quality); }
  float GetNum(int32_t id) const { return Value(id, &MonsterExcelItem::Num); }
  int32_t GetLevel(int32_t id) const { return Value(id, &MonsterExcelItem::Level); }
};
