#pragma once
// The details of a finished race, opened from the results page beside Replay: every drift of
// the race best first (when, how long, how fast, how far out, what it held and paid, how it
// ended) with the total, under the graph of the race. The results page stays as it is below.
//
// A long race has more drifts than the table has rows: the list scrolls with the mouse wheel,
// a drag on it (touch), Page Up and Page Down, and the up and down buttons beside it, which
// the focus reaches with the keys and the pad as every control does. The total line stays in
// view and says which drifts are shown.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

#include <algorithm>
#include <string>
#include <vector>

namespace eng {
class Label;
}
class DriftLog;

class RaceDetailsPanel : public eng::Component, public eng::PointerHandler {
 public:
  eng::Ref<eng::GameObject> panel;
  eng::Ref<eng::GameObject> table;  // the columns of the drift table are built inside it
  eng::Ref<eng::Label> totalText;
  // Shown only while the list is longer than the table.
  eng::Ref<eng::GameObject> scrollUpButton;
  eng::Ref<eng::GameObject> scrollDownButton;
  int maxRows = 10;  // drifts listed at once
  float fontSize = 24.0f;
  int wheelRows = 3;  // rows one notch of the mouse wheel moves

  static void describeFields(eng::FieldList<RaceDetailsPanel>& f);

  void Open();
  void Close();
  // A page up or down (one row of the last page stays in view).
  void ScrollUp();
  void ScrollDown();
  void scrollTo(int firstRow);
  int firstRow() const { return firstRow_; }
  int rowCount() const { return int(rows_.size()); }

  void onCreated() override;
  void onUpdate() override;

  unsigned handledPointerEvents() const override { return eng::kBeginDrag | eng::kDrag | eng::kEndDrag; }
  void onBeginDrag(const eng::PointerEvent& e) override;
  void onDrag(const eng::PointerEvent& e) override;

 private:
  void buildColumns();
  void fill(const DriftLog& log);
  void showRows();
  bool isOpen() const;
  int pageRows() const { return std::max(1, maxRows - 1); }
  float rowHeightOnScreen() const;

  struct Column {
    eng::Label* heading = nullptr;
    eng::Label* cells = nullptr;
  };
  std::vector<Column> columns_;
  std::vector<std::vector<std::string>> rows_;
  std::string totalLine_;
  int firstRow_ = 0;
  float dragRows_ = 0;  // a drag's movement not yet turned into whole rows
};
