/*
 * Names the integers that enumeration columns store. ExcelRowReader::Enum checks a number against
 * a first and last value and casts it, so the numbers are part of the asset format and renumbering
 * a member changes what stored rows mean.
 */
#pragma once
// The enumerations that configuration-table columns hold (stored in the assets as integers).
#include <cstdint>

enum class AttackType : int32_t { None = 0, Random = 1, Front = 2, Turns = 3 };

enum class Composition : int32_t { None = 0, Normal = 1, Hybrid = 2 };

enum class SeatType : int32_t {
  None = 0,
  OneSeat = 1,
  Horizontal = 2,
  Vertical = 3,
  ThreeSeatL = 4,
  ThreeSeatI = 5,
  ThreeSeat7 = 6,
  ThreeSeatJ = 7,
  FourSeat = 8,
};

// Zero is a real member here, so a zero value does not show that nothing was set.
enum class UnlockType : int32_t { chapterUnlock = 0, task = 1 };

enum class BuffMainType : int32_t { None = 0, Special = 1, General = 2 };

enum class GenreType : int32_t { None = 0, Gold = 1, Slow = 2, HighOffense = 3, Toxins = 4 };

// Has no zero member: a value-initialised BoxType matches neither name.
enum class BoxType : int32_t { OrdinaryBox = 1, PremiumBox = 2 };

// The effect kind of a buff value; only its getter reads it.
enum class BuffType : int32_t {
  // The values run from 0 to 67 without gaps, which a plain first-to-last check relies on.
  None = 0,
  增伤 = 1,
  流血 = 2,
  减速 = 3,
  爆炸伤害 = 4,
  爆炸伤害1 = 5,
  爆炸伤害2 = 6,
  冰暴 = 7,
  毒伤 = 8,
  攻击光环 = 9,
  攻速光环 = 10,
  精英伤害 = 11,
  击退 = 12,
  攻击力 = 13,
  攻速 = 14,
  连击分裂 = 15,
  暴击 = 16,
  攻击 = 17,
  群体伤害 = 18,
  持续 = 19,
  毒雾 = 20,
  冻结 = 21,
  范围 = 22,
  攻击1 = 23,
  攻击2 = 24,
  攻击3 = 25,
  攻速1 = 26,
  攻速2 = 27,
  攻速3 = 28,
  攻速4 = 29,
  攻速5 = 30,
  攻速光环1 = 31,
  攻速光环2 = 32,
  攻击光环1 = 33,
  攻击光环2 = 34,
  暴击概率1 = 35,
  暴击概率2 = 36,
  暴击伤害1 = 37,
  暴击伤害2 = 38,
  暴击必触1 = 39,
  暴击必触2 = 40,
  连击 = 41,
  减速1 = 42,
  中毒时间 = 43,
  中毒增伤 = 44,
  爆炸1 = 45,
  爆炸2 = 46,
  分裂 = 47,
  范围伤害1 = 48,
  范围伤害2 = 49,
  叠加伤害 = 50,
  额外伤害 = 51,
  变身 = 52,
  狂热1 = 53,
  狂热2 = 54,
  灼烧 = 55,
  通用增伤1 = 56,
  通用增伤2 = 57,
  通用增伤3 = 58,
  通用攻速1 = 59,
  通用攻速2 = 60,
  通用攻速3 = 61,
  通用减速1 = 62,
  通用减速2 = 63,
  通用减速3 = 64,
  三选经验 = 65,
  总伤 = 66,
  银币 = 67,
};
