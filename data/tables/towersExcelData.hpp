/*
 * Holds the typed rows of the tower card table and gives read access by id, as a whole row or one
 * column at a time. The getters pass a member pointer to a base class helper picked by the
 * column's kind: Value for numbers and enums, Text for strings, Array and IntAt for the buff list.
 * The class adds no data of its own, so the answers depend on the rows the base holds.
 */
#pragma once
// A collectable tower card; one row per tower kind and card level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"
#include "data/tables/ExcelEnums.hpp"

// The initialisers give a column that was not filled in a defined value: 0, an empty string or the
// zero enum value.
struct towersExcelItem : ExcelItemBase {
  int32_t id = 0;
  int32_t Level = 0;
  std::string Name;
  int32_t Type = 0;
  std::string Des;
  std::string bagIconPath;
  std::string IconPath;
  UnlockType unlockType{};
  int32_t Attack = 0;
  int32_t unlockValue = 0;
  std::string locktDes;
  float AttackSpeed = 0.0f;
  std::string DesAttackType;
  std::string DesBuff;
  std::string skillJieShao;
  float SkillValue = 0.0f;
  std::string SkillIconPath;
  // Optional, so that having no list and having a list without entries remain different values.
  std::optional<std::vector<int32_t>> buffs;
  SeatType seatType{};
  int32_t LevelNum = 0;
  int32_t GoldNum = 0;
  int32_t nextID = 0;
  int32_t Quality = 0;
};

class towersExcelData : public ExcelDataBase<towersExcelItem> {
 public:
  towersExcelData();

  // The row with that id, or null when the table lacks it.
  const towersExcelItem* GettowersExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  int32_t GetLevel(int32_t id) const { return Value(id, &towersExcelItem::Level); }
  // The optional lets a caller tell a missing text from an empty one.
  std::optional<std::string> GetName(int32_t id) const { return Text(id, &towersExcelItem::Name); }
  int32_t GetType(int32_t id) const { return Value(id, &towersExcelItem::Type); }
  std::optional<std::string> GetDes(int32_t id) const { return Text(id, &towersExcelItem::Des); }
  std::optional<std::string> GetBagIconPath(int32_t id) const { return Text(id, &towersExcelItem::bagIconPath); }
  std::optional<std::string> GetIconPath(int32_t id) const { return Text(id, &towersExcelItem::IconPath); }
  UnlockType GetUnlockType(int32_t id) const { return Value(id, &towersExcelItem::unlockType); }
  // A 0 may be a stored zero or the answer for an unknown id; where that matters,
  // GettowersExcelItem tells them apart by returning null for the missing row.
  int32_t GetAttack(int32_t id) const { return Value(id, &towersExcelItem::Attack); }
  int32_t GetUnlockValue(int32_t id) const { return Value(id, &towersExcelItem::unlockValue); }
  std::optional<std::string> GetLocktDes(int32_t id) const { return Text(id, &towersExcelItem::locktDes); }
  float GetAttackSpeed(int32_t id) const { return Value(id, &towersExcelItem::AttackSpeed); }
  std::optional<std::string> GetDesAttackType(int32_t id) const { return Text(id, &towersExcelItem::DesAttackType); }
  std::optional<std::string> GetDesBuff(int32_t id) const { return Text(id, &towersExcelItem::DesBuff); }
  std::optional<std::string> GetSkillJieShao(int32_t id) const { return Text(id, &towersExcelItem::skillJieShao); }
  float GetSkillValue(int32_t id) const { return Value(id, &towersExcelItem::SkillValue); }
  std::optional<std::string> GetSkillIconPath(int32_t id) const { return Text(id, &towersExcelItem::SkillIconPath); }
  std::optional<std::vector<int32_t>> GetBuffs(int32_t id) const { return Array(id, &towersExcelItem::buffs); }
  // Picks one entry by position, where the overload above returns the whole list by value.
  int32_t GetBuffs(int32_t id, int32_t index) const { return IntAt(id, index, &towersExcelItem::buffs); }
  SeatType GetSeatType(int32_t id) const { return Value(id, &towersExcelItem::seatType); }
  int32_t GetLevelNum(int32_t id) const { return Value(id, &towersExcelItem::LevelNum); }
  int32_t GetGoldNum(int32_t id) const { return Value(id, &towersExcelItem::GoldNum); }
  int32_t GetNextID(int32_t id) const { return Value(id, &towersExcelItem::nextID); }
  int32_t GetQuality(int32_t id) const { return Value(id, &towersExcelItem::Quality); }
};
