// Work done beside the program's own thread: a few threads that take tasks in the order they
// were posted. The batch print hands them each page's PDF and file, which need nothing of
// the program's state, while it draws the next worksheet.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korvel::platform {

class BackgroundWork {
 public:
  // `threads` threads (at least one); at most `queued` tasks wait, and Post waits for room,
  // so that what the tasks hold stays bounded.
  BackgroundWork(std::size_t threads, std::size_t queued);
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;
  // Finishes every task posted, then ends the threads.
  ~BackgroundWork();

  // A task must not throw; it is run on one of the threads.
  void Post(std::function<void()> task);
  // Returns once every task posted so far has run.
  void WaitAll();

  // The threads worth starting on this machine for work of this size: one per core beyond
  // the program's own, at most `most`, and none when there is no more than one core.
  static std::size_t ThreadsFor(std::size_t most);

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  std::size_t running_ = 0;
  std::size_t queued_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace korvel::platform
