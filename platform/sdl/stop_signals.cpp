// The stop signals and the watch on a window that never shows.
#include "platform/sdl/stop_signals.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "platform/error_lines.h"

namespace korvel::platform {
namespace {

// A signal handler can reach nothing but values of static storage; this one value is all
// it needs: whether the window's events are read (1) or not (0).
volatile std::sig_atomic_t gEventsRead = 0;

// The status of a window that could not start (the program's "trouble" status).
constexpr int kNotShownStatus = 2;

extern "C" void OnStopSignal(int) {
  if (gEventsRead == 0) ::_exit(0);
  // What SDL's own handler does: the quit event, which also wakes a wait for events.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// The watch on the opening window: a thread that waits out the time unless told first.
class ShowWatch {
 public:
  void Start() {
    Stop();
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = false;
    thread_ = std::thread([this] { Watch(); });
  }
  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  ~ShowWatch() { Stop(); }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, std::chrono::seconds(kShowWithinSeconds), [this] { return done_; })) {
      return;
    }
    PutLine(stderr, "korvel: the window was not shown within " +
                        std::to_string(kShowWithinSeconds) +
                        " seconds (the window manager did not map it); giving up");
    ::_exit(kNotShownStatus);
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = true;
  std::thread thread_;
};

ShowWatch& Watch() {
  static ShowWatch watch;
  return watch;
}

}  // namespace

void InstallStopSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void WindowOpening() {
  gEventsRead = 0;
  Watch().Start();
}

void WindowOpened() {
  Watch().Stop();
  gEventsRead = 1;
}

void WindowClosed() {
  gEventsRead = 0;
  Watch().Stop();
}

}  // namespace korvel::platform
