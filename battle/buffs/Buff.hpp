#pragma once
// A buff the player picked in battle, copied from its buff row.
#include <cstdint>
#include <string>

#include "data/tables/BuffExcelData.hpp"

class Buff {
 public:
  int32_t id = 0;
  std::string des;
  std::string pathIcon;
  BuffMainType mainType = BuffMainType::None;
  GenreType genreType = GenreType::None;
  int32_t quality = 0;
  std::string effectPath;
  int32_t getCount = 1;

  Buff() = default;
  explicit Buff(const BuffExcelItem& row)
      : id(row.id),
        des(row.Des),
        pathIcon(row.IconPath),
        mainType(row.buffMainType),
        genreType(row.genreType),
        quality(row.Quality),
        effectPath(row.effectPath) {}
};
