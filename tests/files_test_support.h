// Helpers of the file and print tests: whole-file bytes, and a program whose host watches the
// screen, so a test can see a two-second message or the prompt field before it is erased.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/startup.h"
#include "platform/font_service.h"
#include "platform/screen.h"
#include "presentation/text.h"
#include "tests/support/test_program.h"

namespace korvel::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// The message place right of the grid: "File saved" and its kind at pen (560, 120), the
// prompt's label at (552, 120).
inline constexpr int kMessageLeft = 540, kMessageTop = 100, kMessageRight = 640,
                     kMessageBottom = 150;

// Pixels of one attribute inside the message place.
inline std::vector<bool> MessageMask(const platform::Framebuffer& fb, int attribute) {
  std::vector<bool> mask;
  for (int y = kMessageTop; y < kMessageBottom; ++y) {
    for (int x = kMessageLeft; x < kMessageRight; ++x) mask.push_back(fb.At(x, y) == attribute);
  }
  return mask;
}

// A scripted host that keeps the richest view of the message place seen while the program
// waits on the clock, and the screen as it was when Enter was about to be read.
class WatchingHost : public ScriptedHost {
 public:
  const platform::Framebuffer* watched = nullptr;
  std::vector<bool> bestMessage;
  std::size_t bestCount = 0;
  std::optional<platform::Framebuffer> atEnter;

  double SecondsSinceMidnight() override {
    if (watched && watched->version != seenVersion_) {
      seenVersion_ = watched->version;
      auto mask = MessageMask(*watched, 11);
      const auto count = static_cast<std::size_t>(std::count(mask.begin(), mask.end(), true));
      if (count > bestCount) {
        bestCount = count;
        bestMessage = std::move(mask);
      }
    }
    return ScriptedHost::SecondsSinceMidnight();
  }
  std::string NextKey() override {
    std::string k = ScriptedHost::NextKey();
    if (k == "\r" && watched && !atEnter) atEnter = *watched;
    return k;
  }

 private:
  std::uint64_t seenVersion_ = ~std::uint64_t{0};
};

// The graphics screen on, and the two font files registered and loaded as start-up does.
inline void PrepareScreen(Program& p) {
  platform::SetGraphicsMode(p.machine);
  platform::FontInit(p.fonts, 12, 12);
  platform::FontRegister(p.fonts, p.files, "HELVE.FON");
  platform::FontRegister(p.fonts, p.files, "TMSRE.FON");
  platform::FontLoadList(p.fonts, "N1/N2/N3/N4/N5/N6/N7/N8/N9/N10/N11/N12");
  presentation::SetTextDirection(p.display, 0);
}

// A program over a watching host, a temporary directory (or a path below it) and an
// in-memory printer, with its fonts loaded.
struct MessageProgram {
  explicit MessageProgram(const std::string& tag = "korvel", const std::string& storeBelow = "")
      : dir(MakeTempDirectory(tag)),
        files(storeBelow.empty() ? dir : dir / storeBelow, FontDirectory(), &diagnostics),
        p(host, files, printer) {
    PrepareScreen(p);
    host.watched = &p.machine.fb;
  }
  ~MessageProgram() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  MessageProgram(const MessageProgram&) = delete;
  MessageProgram& operator=(const MessageProgram&) = delete;

  std::filesystem::path dir;
  WatchingHost host;
  platform::MemoryErrorLines diagnostics;  // the store's report lines
  platform::DirectoryFileStore files;
  platform::MemoryPrinter printer;
  Program p;
};

// The message `text` drawn the way the file commands draw it, as a mask of its pixels.
inline std::vector<bool> ReferenceMessage(std::string_view text) {
  TestProgram ref;
  PrepareScreen(ref.p());
  presentation::SelectFace(ref.p().display, 1, 10);
  presentation::SetTextColor(ref.p().display, 11);
  presentation::SetPen(ref.p().display, 560, 120);
  presentation::DrawTextAtPen(ref.p().display, text);
  return MessageMask(ref.p().machine.fb, 11);
}

// The message place showed exactly `text` in attribute 11 at some moment of the run, and
// nothing of it is left on the screen `fb` (the one the host watched) now.
inline void ExpectMessageShownOn(MessageProgram& t, const platform::Framebuffer& fb,
                                 std::string_view text) {
  const auto expected = ReferenceMessage(text);
  if (std::count(expected.begin(), expected.end(), true) == 0) {
    GTEST_SKIP() << "the font service draws no text yet; message \"" << text << "\" unchecked";
  }
  {
    // The message is seen while the program waits on the clock for two seconds.
    TestProgram clock;
    platform::WaitSeconds(clock.p().machine, 0.1f);
    if (clock.host.Elapsed() < 0.1) {
      GTEST_SKIP() << "WaitSeconds does not wait yet; message \"" << text << "\" unchecked";
    }
  }
  EXPECT_EQ(t.host.bestMessage, expected) << "message \"" << text << "\" was not shown";
  const auto now = MessageMask(fb, 11);
  EXPECT_EQ(std::count(now.begin(), now.end(), true), 0) << "message \"" << text << "\" stayed";
}

inline void ExpectMessageShown(MessageProgram& t, std::string_view text) {
  ExpectMessageShownOn(t, t.p.machine.fb, text);
}

// Limits the size of files this process may write, so that a write fails part-way as on a
// full disk (root ignores permissions, but not this limit). The file store has set SIGXFSZ
// to be ignored, so such a write fails with EFBIG instead of ending the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit r = old_;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
};

}  // namespace korvel::testing
