#include "engine/core/BackgroundWorker.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

// Jobs run in the order posted and hand back their result or their exception; a worker going
// away first finishes what was posted, so no future is left waiting.
TEST(BackgroundWorkerTest, RunsJobsInOrderAndFinishesThemBeforeItGoes) {
  std::vector<int> order;
  std::future<int> value;
  std::future<void> failing, last;
  {
    eng::BackgroundWorker worker;
    auto owned = std::make_unique<int>(7);  // a job may own what it frees, as a retired scene does
    value = worker.run([&order, owned = std::move(owned)] {
      order.push_back(1);
      return *owned * 6;
    });
    failing = worker.run([&order] {
      order.push_back(2);
      throw std::runtime_error("bad file");
    });
    last = worker.run([&order] { order.push_back(3); });
  }
  EXPECT_EQ(value.get(), 42);
  EXPECT_THROW(failing.get(), std::runtime_error);
  last.get();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
