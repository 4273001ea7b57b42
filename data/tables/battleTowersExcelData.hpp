#pragma once
// A tower piece on the board; one row per tower kind and battle level, plus one per hybrid.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"
#include "data/tables/ExcelEnums.hpp"

struct battleTowersExcelItem : ExcelItemBase {
  int32_t id = 0;
  int32_t Level = 0;
  std::string Name;
  int32_t Type = 0;
  std::string Des;
  std::string PrefabPath;
  std::string IconPath;
  std::string Bubble;
  AttackType attackType{};
  int32_t Attack = 0;
  float Num = 0.0f;
  Composition composition{};
  SeatType seatType{};
  std::optional<std::vector<int32_t>> CompositionID;
  int32_t nextID = 0;
};

class battleTowersExcelData : public ExcelDataBase<battleTowersExcelItem> {
 public:
  battleTowersExcelData();

  // The row with that id, or null when the table lacks it.
  const battleTowersExcelItem* GetbattleTowersExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  int32_t GetLevel(int32_t id) const { return Value(id, &battleTowersExcelItem::Level); }
  std::optional<std::string> GetName(int32_t id) const { return Text(id, &battleTowersExcelItem::Name); }
  int32_t GetType(int32_t id) const { return Value(id, &battleTowersExcelItem::Type); }
  std::optional<std::string> GetDes(int32_t id) const { return Text(id, &battleTowersExcelItem::Des); }
  std::optional<std::string> GetPrefabPath(int32_t id) const { return Text(id, &battleTowersExcelItem::PrefabPath); }
  std::optional<std::string> GetIconPath(int32_t id) const { return Text(id, &battleTowersExcelItem::IconPath); }
  std::optional<std::string> GetBubble(int32_t id) const { return Text(id, &battleTowersExcelItem::Bubble); }
  AttackType GetAttackType(int32_t id) const { return Value(id, &battleTowersExcelItem::attackType); }
  int32_t GetAttack(int32_t id) const { return Value(id, &battleTowersExcelItem::Attack); }
  float GetNum(int32_t id) const { return Value(id, &battleTowersExcelItem::Num); }
  Composition GetComposition(int32_t id) const { return Value(id, &battleTowersExcelItem::composition); }
  SeatType GetSeatType(int32_t id) const { return Value(id, &battleTowersExcelItem::seatType); }
  std::optional<std::vector<int32_t>> GetCompositionID(int32_t id) const { return Array(id, &battleTowersExcelItem::CompositionID); }
  int32_t GetCompositionID(int32_t id, int32_t index) const { return IntAt(id, index, &battleTowersExcelItem::CompositionID); }
  int32_t GetNextID(int32_t id) const { return Value(id, &battleTowersExcelItem::nextID); }
};
