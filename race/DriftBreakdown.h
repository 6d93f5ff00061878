#pragma once
// A race's drifts as a table, best first, with the total: the cells the details panel of the
// results page shows and the text a headless result prints, so the two always agree.
#include "race/DriftLog.h"

#include <span>
#include <string>
#include <vector>

class DriftBreakdown {
 public:
  struct Column {
    const char* heading;
    bool alignRight;
  };
  static std::span<const Column> columns();
  // One row of cells per drift, best first (the first cell is its place).
  static std::vector<std::vector<std::string>> rows(const DriftLog& log);
  // "12345 points | 123 coins | 7 drifts, 1 thrown away"
  static std::string totalLine(const DriftLog& log);
  // The table in fixed-width columns, a heading line first and the total last.
  static std::string text(const DriftLog& log);
};
