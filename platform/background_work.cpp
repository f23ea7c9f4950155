// A small pool of threads for the batch print.
#include "platform/background_work.h"

#include <algorithm>

namespace korvel::platform {

// Runs posted tasks on a fixed set of threads that share one deque, one mutex and one condition
// variable. Post adds at the back once there is room, Run takes from the front and calls the task
// with the mutex released, and WaitAll sleeps until the deque is empty and running_ is zero.
// Posters, workers and waiters sleep on the same variable, so changes are told with notify_all:
// waking a single thread could pick one whose condition still fails.
BackgroundWork::BackgroundWork(std::size_t threads, std::size_t queued)
    : queued_(std::max<std::size_t>(queued, 1)) {
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
    threads_.emplace_back([this] { Run(); });
  }
}

BackgroundWork::~BackgroundWork() {
  WaitAll();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BackgroundWork::Post(std::function<void()> task) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return tasks_.size() < queued_; });
  tasks_.push_back(std::move(task));
  lock.unlock();
  changed_.notify_all();
}

void BackgroundWork::WaitAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

std::size_t BackgroundWork::ThreadsFor(std::size_t most) {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : std::min<std::size_t>(cores - 1, most);
}

void BackgroundWork::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // ending, with nothing left to do
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    // Counted before the mutex is released, or WaitAll could find the deque empty and return while
    // this task has yet to run.
    ++running_;
    lock.unlock();
    changed_.notify_all();  // room for Post
    task();
    lock.lock();
    --running_;
    if (tasks_.empty() && running_ == 0) changed_.notify_all();
  }
}

}  // namespace korvel::platform
