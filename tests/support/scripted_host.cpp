// The scripted host.
#include "tests/support/scripted_host.h"

#include <cmath>

namespace korvel::testing {

// Plays a prepared script of input to a program on a virtual clock. The building calls stamp
// events with scheduleAt_ and append them to pending_; only Wait and FromNow move that time.
// Pointer, NextKey and SecondsSinceMidnight each run Tick first, which advances elapsed_ and
// delivers what is due: moves and buttons into pointer_, keys into keys_.
ScriptedHost& ScriptedHost::Wait(double seconds) {
  scheduleAt_ += seconds;
  return *this;
}

ScriptedHost& ScriptedHost::FromNow() {
  // Only ever moves forward; steps still scheduled ahead keep their time. Left in the past, new
  // steps would all fall due at the next Tick.
  if (scheduleAt_ < elapsed_) scheduleAt_ = elapsed_;
  return *this;
}

ScriptedHost& ScriptedHost::Move(int x, int y) {
  Event e;
  e.kind = Event::Kind::kMove;
  e.at = scheduleAt_;
  e.x = x;
  e.y = y;
  pending_.push_back(e);
  return *this;
}

ScriptedHost& ScriptedHost::Buttons(bool left, bool right) {
  Event e;
  e.kind = Event::Kind::kButtons;
  e.at = scheduleAt_;
  e.left = left;
  e.right = right;
  pending_.push_back(e);
  return *this;
}

ScriptedHost& ScriptedHost::Key(std::string key) {
  Event e;
  e.kind = Event::Kind::kKey;
  e.at = scheduleAt_;
  e.key = std::move(key);
  pending_.push_back(e);
  return *this;
}

ScriptedHost& ScriptedHost::Type(const std::string& text, double gap) {
  for (char c : text) Key(std::string(1, c)).Wait(gap);
  return *this;
}

ScriptedHost& ScriptedHost::Click(int x, int y, double hold) {
  // The short wait lets a polling program see the new position before the press. With the default
  // hold, a click takes 0.02 + 0.05 + 0.02 = 0.09 s.
  return Move(x, y).Wait(0.02).Buttons(true, false).Wait(hold).Buttons(false, false).Wait(0.02);
}

ScriptedHost& ScriptedHost::ClickBoth(int x, int y, double hold) {
  return Move(x, y).Wait(0.02).Buttons(true, true).Wait(hold).Buttons(false, false).Wait(0.02);
}

void ScriptedHost::Tick() {
  elapsed_ += secondsPerCall;
  while (!pending_.empty() && pending_.front().at <= elapsed_) {
    Event e = std::move(pending_.front());
    pending_.pop_front();
    ++seq_;
    switch (e.kind) {
      case Event::Kind::kMove:
        pointer_.x = e.x;
        pointer_.y = e.y;
        break;
      case Event::Kind::kButtons:
        // Only the first real change since the last poll is noted, as that is the one later keys
        // must wait behind.
        if ((pointer_.left != e.left || pointer_.right != e.right) && !buttonUnseen_) {
          buttonUnseen_ = true;
          unseenButtonSeq_ = seq_;
          unseenButtonAt_ = e.at;
        }
        pointer_.left = e.left;
        pointer_.right = e.right;
        break;
      case Event::Kind::kKey:
        keys_.push_back({std::move(e.key), seq_});
        break;
    }
  }
  // A trailing Wait counts too: with scheduleAt_ at 2 and the default limit, the run ends once the
  // clock passes 602.
  if (pending_.empty() && elapsed_ > scheduleAt_ + idleLimit) {
    throw platform::ProgramExit{kScriptExhausted};
  }
}

bool ScriptedHost::OpenDisplay(const platform::Framebuffer& fb) {
  if (!displayAvailable) return false;
  framebuffer = &fb;
  return true;
}

void ScriptedHost::CloseDisplay() { framebuffer = nullptr; }

void ScriptedHost::TextScreenLine(std::string_view line) { textLines.emplace_back(line); }

void ScriptedHost::ErrorLine(std::string_view line) { errorLines.emplace_back(line); }

bool ScriptedHost::PointerInstalled() { return pointerInstalled; }

platform::PointerState ScriptedHost::Pointer() {
  Tick();
  buttonUnseen_ = false;
  return pointer_;
}

void ScriptedHost::SetPointerVisual(const platform::PointerVisual& visual) {
  pointerVisual = visual;
}

std::string ScriptedHost::NextKey() {
  Tick();
  if (buttonUnseen_ && elapsed_ - unseenButtonAt_ > 0.25) buttonUnseen_ = false;
  // With an unseen button change at seq 5, key 4 is handed out but key 6 is held back, and ""
  // means no key for now.
  if (keys_.empty() || (buttonUnseen_ && keys_.front().seq > unseenButtonSeq_)) return "";
  std::string k = std::move(keys_.front().key);
  keys_.pop_front();
  return k;
}

double ScriptedHost::SecondsSinceMidnight() {
  Tick();
  return std::fmod(startOfDay + elapsed_, 86400.0);
}

}  // namespace korvel::testing
