// A host for tests: scripted pointer moves, button presses and keys on a virtual clock.
// The clock moves on a little with every call the program makes, so every busy wait ends.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"

namespace korvel::testing {

class ScriptedHost : public platform::Host {
 public:
  struct Event {
    enum class Kind { kMove, kButtons, kKey } kind = Kind::kKey;
    double at = 0;  // virtual seconds since the host was made
    int x = 0, y = 0;
    bool left = false, right = false;
    std::string key;
  };

  // --- the machine ---
  bool displayAvailable = true;
  bool pointerInstalled = true;
  double startOfDay = 12 * 3600.0;  // local time of the virtual clock at elapsed 0
  double secondsPerCall = 0.001;    // virtual time that one host call takes
  // Once the script has run out, this many more virtual seconds end the run with
  // ProgramExit{kScriptExhausted}, so a test never hangs.
  double idleLimit = 600;
  static constexpr int kScriptExhausted = 99;

  // --- building the script: each step is scheduled `gap` after the previous one ---
  ScriptedHost& Wait(double seconds);
  // Continues the script from the present moment when the program has already run past its
  // last step (a script extended between two runs of the program).
  ScriptedHost& FromNow();
  ScriptedHost& Move(int x, int y);
  ScriptedHost& Buttons(bool left, bool right);
  ScriptedHost& Key(std::string key);
  // Each character as its own key, `gap` apart.
  ScriptedHost& Type(const std::string& text, double gap = 0.02);
  // Move, press the left (or both) button(s), hold, release.
  ScriptedHost& Click(int x, int y, double hold = 0.05);
  ScriptedHost& ClickBoth(int x, int y, double hold = 0.05);
  // Pointer on the centre of pointer cell (column, row).
  static int CellX(int column) { return (column - 1) * 8; }
  static int CellY(int row) { return (row - 1) * 8; }

  // --- what the program did ---
  const platform::Framebuffer* framebuffer = nullptr;  // set by OpenDisplay
  std::vector<std::string> textLines;
  std::vector<std::string> errorLines;
  platform::PointerVisual pointerVisual;
  std::vector<bool> nightPalettes;  // each palette the program asked the screen to show
  double Elapsed() const { return elapsed_; }
  bool ScriptDone() const { return pending_.empty(); }
  std::size_t PendingEvents() const { return pending_.size(); }

  // platform::Host
  bool OpenDisplay(const platform::Framebuffer& fb) override;
  void CloseDisplay() override;
  void TextScreenLine(std::string_view line) override;
  void ErrorLine(std::string_view line) override;
  bool PointerInstalled() override;
  platform::PointerState Pointer() override;
  void SetPointerVisual(const platform::PointerVisual& visual) override;
  std::string NextKey() override;
  double SecondsSinceMidnight() override;
  void SetNightPalette(bool night) override { nightPalettes.push_back(night); }

 private:
  void Tick();
  double scheduleAt_ = 0;
  double elapsed_ = 0;
  std::deque<Event> pending_;
  // Keys with their place in the script, and the first button change since the last pointer
  // poll: as the window host does, a key that came after a button change the program has
  // not polled yet waits for that poll (or until the change is a quarter second old).
  struct QueuedKey {
    std::string key;
    std::size_t seq;
  };
  std::deque<QueuedKey> keys_;
  std::size_t seq_ = 0;
  bool buttonUnseen_ = false;
  std::size_t unseenButtonSeq_ = 0;
  double unseenButtonAt_ = 0;
  platform::PointerState pointer_;
};

}  // namespace korvel::testing
