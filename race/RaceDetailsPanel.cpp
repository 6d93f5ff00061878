/*
 * Builds the drift table once, as one multi-line label per column, and scrolls by rewriting the
 * text of those labels instead of moving anything. Open finds the player's scorer through the race
 * manager, and fill turns its drift log into rows of strings, a copy that later drifts don't
 * change. Wheel, keys, buttons and drags all end in scrollTo, which clamps the first row and has
 * showRows redraw only when it moved.
 */
#include "race/RaceDetailsPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "race/DriftBreakdown.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// Canvas units per column, in the breakdown's order; the gaps between them are kColumnGap.
constexpr float kColumnWidths[] = {50, 100, 90, 140, 140, 110, 130, 80, 130, 100, 200};
constexpr float kColumnGap = 16;
constexpr glm::vec4 kHeadingColour{0.68f, 0.74f, 0.84f, 1.0f};
constexpr glm::vec4 kCellColour{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void RaceDetailsPanel::describeFields(eng::FieldList<RaceDetailsPanel>& f) {
  f.add("panel", &RaceDetailsPanel::panel)
      .add("table", &RaceDetailsPanel::table)
      .add("totalText", &RaceDetailsPanel::totalText)
      .add("scrollUpButton", &RaceDetailsPanel::scrollUpButton)
      .add("scrollDownButton", &RaceDetailsPanel::scrollDownButton)
      .add("maxRows", &RaceDetailsPanel::maxRows, eng::Range::atLeast(1))
      .add("fontSize", &RaceDetailsPanel::fontSize, eng::Range::above(0))
      .add("wheelRows", &RaceDetailsPanel::wheelRows, eng::Range::atLeast(1));
}

void RaceDetailsPanel::onCreated() {
  if (panel) panel->setActive(false);
  buildColumns();
}

void RaceDetailsPanel::buildColumns() {
  // Without a table columns_ stays empty, and showRows then sets only the buttons and the total.
  if (!table) return;
  static_assert(std::size(kColumnWidths) == 11, "one width per column of the breakdown");
  auto columns = DriftBreakdown::columns();
  float x = 0;
  auto addLabel = [&](const std::string& name, std::size_t c, float top, const glm::vec4& colour, bool bold) {
    // The rect and label are fully set up before bringToLife, so the object never starts half
    // configured.
    eng::GameObject& object = scene().createUnborn(name, table.get());
    auto& rect = object.addComponent<eng::RectTransform>();
    // Anchors and pivot sit in the table's top left corner, so x runs right and top is a distance
    // downwards, hence its minus sign.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    rect.anchoredPosition = {x, -top};
    // A heading is one line high and a cell label holds maxRows lines: at font size 24 with 10
    // rows, 31.2 and 312 units.
    rect.sizeDelta = {kColumnWidths[c], fontSize * 1.3f * float(bold ? 1 : maxRows)};
    auto& label = object.addComponent<eng::Label>();
    label.fontSize = fontSize;
    label.fontStyle = bold ? eng::FontStyle::Bold : eng::FontStyle::Normal;
    label.alignment = columns[c].alignRight ? eng::TextAlignment::UpperRight : eng::TextAlignment::UpperLeft;
    // A wrapped cell would take two lines and push its column out of step with the others.
    label.wrap = false;
    label.color = colour;
    scene().bringToLife(object);
    return &label;
  };
  for (std::size_t c = 0; c < columns.size() && c < std::size(kColumnWidths); ++c) {
    Column column;
    column.heading = addLabel(fmt::format("Heading{}", c), c, 0, kHeadingColour, true);
    column.heading->setText(columns[c].heading);
    // Starts 1.5 font sizes down, 36 units at size 24, which clears the 31.2 of the heading.
    column.cells = addLabel(fmt::format("Column{}", c), c, fontSize * 1.5f, kCellColour, false);
    columns_.push_back(column);
    // The first columns start at 0, 66 (50 + 16) and 182 (66 + 100 + 16).
    x += kColumnWidths[c] + kColumnGap;
  }
}

void RaceDetailsPanel::Open() {
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  veh::VehicleController* car = race ? race->currentPlayerCar.get() : nullptr;
  const auto* scorer = car ? car->gameObject().getComponent<Vexa_PlayerManager>() : nullptr;
  if (!scorer) {
    eng::log::warning("the race details have no race car to show");
    return;
  }
  // Filled before it is shown, so the panel doesn't appear with the rows of an earlier opening.
  fill(scorer->driftLog);
  if (panel) panel->setActive(true);
}

void RaceDetailsPanel::Close() {
  if (panel) panel->setActive(false);
}

void RaceDetailsPanel::fill(const DriftLog& log) {
  rows_ = DriftBreakdown::rows(log);
  totalLine_ = rows_.empty() ? std::string("No drift earned points in this race")
                             : "Total: " + DriftBreakdown::totalLine(log);
  // Set directly, because scrollTo returns early when the list is already at row 0 and would leave
  // the old text.
  firstRow_ = 0;
  showRows();
}

void RaceDetailsPanel::scrollTo(int firstRow) {
  // With 25 drifts and 10 rows the last first row is 15; a list shorter than the table gives 0,
  // which keeps the clamp's range valid.
  int last = std::max(0, int(rows_.size()) - maxRows);
  int row = std::clamp(firstRow, 0, last);
  if (row == firstRow_) return;
  firstRow_ = row;
  showRows();
}

void RaceDetailsPanel::ScrollUp() { scrollTo(firstRow_ - pageRows()); }
void RaceDetailsPanel::ScrollDown() { scrollTo(firstRow_ + pageRows()); }

void RaceDetailsPanel::showRows() {
  const std::size_t first = std::size_t(firstRow_);
  const std::size_t end = std::min(rows_.size(), first + std::size_t(maxRows));
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    std::string text;
    // Line n of every label belongs to the same drift, so each row needs a cell for every column
    // built.
    for (std::size_t r = first; r < end; ++r) text += (r > first ? "\n" : "") + rows_[r][c];
    columns_[c].cells->setText(text);
  }
  const bool scrolls = rows_.size() > std::size_t(maxRows);
  for (auto* button : {scrollUpButton.get(), scrollDownButton.get()})
    if (button && button->activeSelf() != scrolls) button->setActive(scrolls);
  if (!totalText) return;
  std::string total = totalLine_;
  // The range counts from 1: firstRow_ 15 of 25 drifts reads 16–25 of 25.
  if (rows_.size() > std::size_t(maxRows))
    total += fmt::format(" · drifts {}–{} of {}", first + 1, end, rows_.size());
  totalText->setText(total);
}

bool RaceDetailsPanel::isOpen() const { return panel && panel->activeInHierarchy(); }

void RaceDetailsPanel::onUpdate() {
  if (!isOpen() || rows_.size() <= std::size_t(maxRows)) return;
  const eng::Input& input = scene().engine().input();
  // A notch away from the player shows the drifts above, as a list scrolls anywhere.
  if (float notches = input.scrollDelta(); notches != 0)
    scrollTo(firstRow_ - int(std::lround(notches * float(wheelRows))));
  if (input.keyDown("PageDown")) ScrollDown();
  if (input.keyDown("PageUp")) ScrollUp();
}

float RaceDetailsPanel::rowHeightOnScreen() const {
  auto* rect = table ? table->getComponent<eng::RectTransform>() : nullptr;
  float canvasHeight = rect ? rect->rect().size().y : 0;
  if (canvasHeight <= 0) return fontSize * 1.3f;
  // The table's drawn height over its own height is the scale from canvas units to the units of
  // the corners: drawn at double size, a 31.2 unit row is 62.4 high.
  auto corners = rect->worldCorners();
  return fontSize * 1.3f * (corners[1].y - corners[0].y) / canvasHeight;
}

// Drops the fraction of a row left over from the previous drag.
void RaceDetailsPanel::onBeginDrag(const eng::PointerEvent&) { dragRows_ = 0; }

// The list follows the finger: dragging up brings the lower drifts into view.
void RaceDetailsPanel::onDrag(const eng::PointerEvent& e) {
  if (!isOpen()) return;
  // The floor of 1 keeps a tiny or zero row height from blowing up the division.
  dragRows_ += e.delta.y / std::max(1.0f, rowHeightOnScreen());
  // Truncates towards zero, so both directions behave alike: 1.7 moves one row and carries 0.7,
  // while -0.4 moves none yet.
  int whole = int(dragRows_);
  if (whole == 0) return;
  // Whole rows are used up even when scrollTo clamps at an end, so turning the drag round responds
  // at once.
  dragRows_ -= float(whole);
  scrollTo(firstRow_ + whole);
}
