/*
 * Turns a DriftLog into rows of text cells, a one-line total and an aligned text table. kColumns
 * fixes the order, headings and alignment, while cellsOf fills one cell for each of its entries.
 * The two must change together, because text picks cells out of a row by column number.
 */
#include "race/DriftBreakdown.h"

#include "ui/NumberText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace {

const DriftBreakdown::Column kColumns[] = {
    {"#", true},           {"start s", true}, {"slid s", true}, {"peak km/h", true},
    {"mean km/h", true},   {"slip deg", true}, {"pending", true}, {"mult", true},
    {"points", true},      {"coins", true},   {"ended", false},
};

std::vector<std::string> cellsOf(int place, const DriftRecord& r) {
  return {fmt::format("{}", place),
          fmt::format("{:.1f}", r.startTime),
          fmt::format("{:.1f}", r.slidSeconds),
          drift::formatF0(r.peakSpeed),
          drift::formatF0(r.meanSpeed),
          drift::formatF0(r.meanSlipAngle),
          drift::formatF0(r.pendingPoints),
          fmt::format("x{}", r.multiplier),
          drift::formatF0(r.points),
          fmt::format("{}", r.coins),
          driftEndWord(r.end)};
}

}  // namespace

std::span<const DriftBreakdown::Column> DriftBreakdown::columns() { return kColumns; }

std::vector<std::vector<std::string>> DriftBreakdown::rows(const DriftLog& log) {
  std::vector<std::vector<std::string>> rows;
  int place = 0;
  // Places start at 1 and follow bestFirst, so they give the rank by points and not the order in
  // which the drifts ended.
  for (const DriftRecord& r : log.bestFirst()) rows.push_back(cellsOf(++place, r));
  return rows;
}

std::string DriftBreakdown::totalLine(const DriftLog& log) {
  const auto& records = log.records();
  // Lost means ended by a collision or a car reset; a drift ended by a no-drift zone was still
  // banked and is not counted.
  auto lost = std::count_if(records.begin(), records.end(), [](const DriftRecord& r) { return !r.paid(); });
  return fmt::format("{} points | {} coins | {} drift{}, {} thrown away", drift::formatF0(log.totalPoints()),
                     log.totalCoins(), records.size(), records.size() == 1 ? "" : "s", lost);
}

std::string DriftBreakdown::text(const DriftLog& log) {
  const auto table = rows(log);
  std::array<std::size_t, std::size(kColumns)> widths{};
  for (std::size_t c = 0; c < widths.size(); ++c) {
    // A column is as wide as its heading or its longest cell, whichever is longer. Sizes are in
    // bytes, so the columns line up only while the text is ASCII.
    widths[c] = std::string(kColumns[c].heading).size();
    for (const auto& row : table) widths[c] = std::max(widths[c], row[c].size());
  }
  // Takes a function from column number to text, so the heading and the rows share one layout. In
  // a "mult" column 4 wide, "x3" becomes two spaces and "x3". Padding after the left-aligned last
  // column is cut off again.
  auto line = [&](auto cell) {
    std::string out;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      if (c) out += "  ";
      out += kColumns[c].alignRight ? fmt::format("{:>{}}", cell(c), widths[c]) : fmt::format("{:<{}}", cell(c), widths[c]);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  };
  std::string out = line([](std::size_t c) { return std::string(kColumns[c].heading); });
  for (const auto& row : table) out += line([&row](std::size_t c) { return row[c]; });
  return out;
}
