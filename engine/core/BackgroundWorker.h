#pragma once
// One long-lived thread for the main thread's chores that may finish later: freeing what a
// scene switch leaves behind, making the next physics world's parts. A thread started for each
// cost the frame that started it 20-50 µs of its own time, twice in a scene switch.
//
// Jobs run one at a time in the order posted. A job must not wait for another job (it would
// wait for itself); the main thread waits on the futures as it did on those of std::async.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace eng {

class BackgroundWorker {
 public:
  // The process's worker, started on first use; at exit it finishes what was posted.
  static BackgroundWorker& shared();

  BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;
  ~BackgroundWorker();

  template <class Job>
  std::future<std::invoke_result_t<Job&>> run(Job job) {
    using Result = std::invoke_result_t<Job&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
    std::future<Result> done = task->get_future();
    post([task] { (*task)(); });
    return done;
  }

 private:
  void post(std::function<void()> job);
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once the rest exists
};

}  // namespace eng
