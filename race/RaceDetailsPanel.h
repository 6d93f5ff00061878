#pragma once
// The details of a finished race, opened from the results page beside Replay: every drift of
// the race best first (when, how long, how fast, how far out, what it held and paid, how it
// ended) with the total, under the graph of the race. The results page stays as it is below.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class Label;
}
class DriftLog;

class RaceDetailsPanel : public eng::Component {
 public:
  eng::Ref<eng::GameObject> panel;
  eng::Ref<eng::GameObject> table;  // the columns of the drift table are built inside it
  eng::Ref<eng::Label> totalText;
  int maxRows = 10;       // drifts listed; the total line says how many more there were
  float fontSize = 24.0f;

  static void describeFields(eng::FieldList<RaceDetailsPanel>& f);

  void Open();
  void Close();

  void onCreated() override;

 private:
  void buildColumns();
  void fill(const DriftLog& log);

  struct Column {
    eng::Label* heading = nullptr;
    eng::Label* cells = nullptr;
  };
  std::vector<Column> columns_;
};
