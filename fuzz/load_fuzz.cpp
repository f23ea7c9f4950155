// libFuzzer target: the whole Load path on any pair of worksheet files, as the pilot meets
// it. The worksheet is on the screen; Load is given the name at its prompt, looks the pair
// up, decodes and checks it, recalculates and draws; then the result is saved under another
// name and loaded back. Nothing may crash, hang, draw over the title band or over the line
// right of the names; a refused pair changes nothing; a saved worksheet is written in full
// and loads back with the same names.
//
// Input: byte 0 chooses the aircraft type (bits 0..2, taken modulo 6) and Calc (bit 7);
// bytes 1..2 (little-endian) the length of the name file, which follows; the grid file is
// the rest.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>

#include "app/program.h"
#include "files/worksheet_files.h"
#include "platform/printer.h"
#include "presentation/worksheet_layout.h"
#include "tests/screen_setup.h"
#include "tests/support/scripted_host.h"

#ifndef KORVEL_FUZZ_FONT_DIR
#error "KORVEL_FUZZ_FONT_DIR names the directory of the generated font files"
#endif

namespace {

using namespace korvel;
using Bytes = platform::Bytes;

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (data.empty()) __builtin_trap();  // the font files must be there
  return data;
}

// The generated font files, read once: they do not change while the fuzzer runs.
const std::map<std::string, Bytes>& Fonts() {
  static const std::map<std::string, Bytes> fonts = {
      {"HELVE.FON", ReadFile(std::filesystem::path(KORVEL_FUZZ_FONT_DIR) / "HELVE.FON")},
      {"TMSRE.FON", ReadFile(std::filesystem::path(KORVEL_FUZZ_FONT_DIR) / "TMSRE.FON")},
  };
  return fonts;
}

// The working directory in memory: names are exact, as the prompt gives them in upper case.
class MemoryStore : public platform::FileStore {
 public:
  std::map<std::string, Bytes> files;
  std::optional<std::string> Find(std::string_view name) override {
    if (files.count(std::string(name)) == 0) return std::nullopt;
    return std::string(name);
  }
  std::optional<Bytes> Read(std::string_view name) override {
    auto it = files.find(std::string(name));
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool WriteReplace(std::string_view name, std::span<const std::uint8_t> data) override {
    files[std::string(name)] = Bytes(data.begin(), data.end());
    return true;
  }
  std::optional<Bytes> ReadFont(std::string_view name, std::string& found) override {
    auto it = Fonts().find(std::string(name));
    if (it == Fonts().end()) return std::nullopt;
    found = it->first;
    return it->second;
  }
  bool FontExists(std::string_view name) override { return Fonts().count(std::string(name)) > 0; }
};

// Runs one command that prompts for a file name, answering the prompt with `name` (the
// prompt offers the current name, which backspaces take off first). A command that never
// returns (the script runs out and ends the program) is a hang.
template <typename Command>
void WithName(Program& p, testing::ScriptedHost& host, const std::string& name, Command command) {
  host.Type(std::string(8, '\b') + name).Key("\r");
  try {
    command(p.display, p.files, p.ws);
  } catch (const platform::ProgramExit&) {
    __builtin_trap();
  }
}

// The column line right of the check point names, the first thing a name too wide for its
// band would draw over.
bool NameColumnLineWhole(const platform::Framebuffer& fb) {
  for (int y = 90; y <= 474; ++y) {
    if (fb.At(151, y) != 4) return false;
  }
  return true;
}

bool TitleBandBlank(const platform::Framebuffer& fb) {
  return std::all_of(fb.pixels.begin(), fb.pixels.begin() + 48 * platform::kScreenWidth,
                     [](std::uint8_t a) { return a == 0; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t cpLength = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
  const Bytes cp(data + 3, data + 3 + cpLength);
  const Bytes nvg(data + 3 + cpLength, data + size);

  testing::ScriptedHost host;
  host.idleLimit = 60;
  MemoryStore files;
  platform::MemoryPrinter printer;
  Program p(host, files, printer);
  if (!testing::PrepareWorksheetScreen(p)) __builtin_trap();
  p.ws.AircraftType = static_cast<std::int16_t>((data[0] & 7) % 6);
  p.ws.CalcMode = (data[0] & 0x80) ? -1 : 0;
  presentation::DrawWorksheet(p.display, p.ws);
  files.files["TRIP1.cp"] = cp;
  files.files["TRIP1.nvg"] = nvg;

  // Load: a pair that is refused leaves the worksheet as it was; one that is taken gives its
  // names as stored, however wide or strange.
  const worksheet::Worksheet before = p.ws;
  WithName(p, host, "TRIP1", files::LoadWorksheet);
  if (!TitleBandBlank(p.machine.fb) || !NameColumnLineWhole(p.machine.fb)) __builtin_trap();
  const bool refused =
      p.ws.CheckpointNames == before.CheckpointNames && p.ws.WorksheetGrid == before.WorksheetGrid;
  if (!refused) {
    worksheet::Worksheet expected = before;
    const auto names = files::DecodeMemoryImage(cp, files::kNameDataSize);
    if (!names) __builtin_trap();
    files::ApplyNameData(expected, *names);
    if (p.ws.CheckpointNames != expected.CheckpointNames) __builtin_trap();
  }
  for (float v : p.ws.WorksheetGrid) {
    if (!std::isfinite(v)) __builtin_trap();
  }

  // Save under another name: both files hold the whole worksheet.
  const worksheet::Worksheet saved = p.ws;
  WithName(p, host, "TRIP2", files::SaveWorksheet);
  if (files.files["TRIP2.cp"] != files::EncodeMemoryImage(files::NameData(saved)) ||
      files.files["TRIP2.nvg"] != files::EncodeMemoryImage(files::GridData(saved)))
    __builtin_trap();

  // And load it back: it is taken, with the names it was saved with.
  WithName(p, host, "TRIP2", files::LoadWorksheet);
  if (p.ws.CheckpointNames != saved.CheckpointNames) __builtin_trap();
  for (float v : p.ws.WorksheetGrid) {
    if (!std::isfinite(v)) __builtin_trap();
  }
  if (!TitleBandBlank(p.machine.fb) || !NameColumnLineWhole(p.machine.fb)) __builtin_trap();
  return 0;
}
