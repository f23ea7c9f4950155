// The file printer: lpt1.prn byte for byte, and lpt1.pdf checked by rendering it back with
// poppler and comparing every dot with the bands of the job.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "files/print_log.h"
#include "platform/job_pdf.h"
#include "tests/files_test_support.h"

namespace korvel {
namespace {

using testing::Bytes;
using testing::ReadBytes;

// A job of a screen of random attributes, so that set and unset needles are everywhere.
Bytes RandomScreenJob(unsigned seed) {
  testing::TestProgram t;
  std::mt19937 rng(seed);
  for (auto& px : t.p().machine.fb.pixels) px = static_cast<std::uint8_t>(rng() % 16);
  return files::BuildPrintJob(t.p().machine);
}

struct Gray {
  int width = 0, height = 0;
  Bytes pixels;
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Reads a binary PGM as pdftoppm -gray writes it.
std::optional<Gray> ReadPgm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Gray g;
  in >> magic >> g.width >> g.height >> maxval;
  if (magic != "P5" || maxval != 255 || g.width <= 0 || g.height <= 0) return std::nullopt;
  in.get();
  g.pixels.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
  in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
  if (!in) return std::nullopt;
  return g;
}

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) out += buf;
    pclose(f);
  }
  return out;
}

// What pdfinfo says of the file, with one blank between words.
std::string PdfInfo(const std::filesystem::path& pdf) {
  std::string info;
  for (char c : RunCommand("pdfinfo '" + pdf.string() + "'")) {
    if (c != ' ' || (!info.empty() && info.back() != ' ')) info += c;
  }
  return info;
}

TEST(FilePrinter, WritesTheJobUnchangedAndItsPdf) {
  // Given a job that holds every byte value, line ends included,
  testing::TestProgram t;
  Bytes job = {27, 51, 25, 27, 75, 0, 1};
  for (int v = 0; v < 256; ++v) job.push_back(static_cast<std::uint8_t>(v));
  job.insert(job.end(), {13, 10, 12, 27, 50});
  platform::FilePrinter printer(t.files);
  // When it is sent, Then lpt1.prn holds it byte for byte and lpt1.pdf is a PDF.
  EXPECT_TRUE(printer.SendJob(job));
  EXPECT_EQ(ReadBytes(t.dir / "lpt1.prn"), job);
  const Bytes pdf = ReadBytes(t.dir / "lpt1.pdf");
  ASSERT_GE(pdf.size(), 5u);
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
}

TEST(FilePrinter, FailsWhenTheFilesCannotBeWritten) {
  // Given a file store whose directory is a file, When a job is sent, Then it fails.
  testing::TestProgram t;
  testing::WriteBytes(t.dir / "plain", {1});
  platform::DirectoryFileStore broken(t.dir / "plain", testing::FontDirectory());
  platform::FilePrinter printer(broken);
  EXPECT_FALSE(printer.SendJob(Bytes{12}));
}

TEST(FilePrinter, EveryFullDiskKeepsTheOldPrintOrWritesTheNewOne) {
  // Given a short job (one band of four columns) whose raw bytes and PDF both lie within
  // the limits tried, and an earlier print in the directory,
  const Bytes job = {27, 51, 25, 27, 75, 4, 0, 0x81, 0x42, 0x24, 0x18, 13, 10, 12, 27, 50};
  const std::size_t pdfSize = platform::RenderJobAsPdf(job).size();
  ASSERT_GT(pdfSize, job.size());
  const Bytes oldPrn(100, 1), oldPdf(200, 2);
  const rlim_t last = std::max<rlim_t>(1718, pdfSize + 1);
  for (rlim_t limit = 0; limit <= last; ++limit) {
    testing::TestProgram t;
    platform::MemoryErrorLines said;
    t.files.SetErrorLines(&said);
    testing::WriteBytes(t.dir / "lpt1.prn", oldPrn);
    testing::WriteBytes(t.dir / "lpt1.pdf", oldPdf);
    platform::FilePrinter printer(t.files);
    // When the job is sent on a disk that takes `limit` bytes per file,
    bool sent = false;
    {
      testing::FileSizeLimit fsize(limit);
      sent = printer.SendJob(job);
    }
    // Then both files are the new print when the PDF fits, else both are the old one, and
    // one line names the file that did not fit.
    const bool fits = limit >= pdfSize;
    ASSERT_EQ(sent, fits) << limit;
    ASSERT_EQ(ReadBytes(t.dir / "lpt1.prn"), fits ? job : oldPrn) << limit;
    ASSERT_EQ(ReadBytes(t.dir / "lpt1.pdf").size(), fits ? pdfSize : oldPdf.size()) << limit;
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(t.dir),
                            std::filesystem::directory_iterator()),
              2)
        << limit;
    // The save's record (a few hundred bytes, written first) is told as the pair's failure.
    const bool recordFailed =
        limit < 1024 && said.lines == std::vector<std::string>{"lpt1.prn: File too large"};
    const std::string failed = limit < job.size() || recordFailed ? "lpt1.prn" : "lpt1.pdf";
    ASSERT_EQ(said.lines, fits ? std::vector<std::string>{}
                               : std::vector<std::string>{failed + ": File too large"})
        << limit;
  }
}

TEST(PrintLog, AFullDiskShowsNotPrintedAndTheProgramGoesOn) {
  // Given the program's file printer on a disk that takes 20000 bytes per file (the PDF of
  // a screen fits, its 38886 raw bytes do not),
  testing::MessageProgram t;
  platform::FilePrinter printer(t.files);
  Program p(t.host, t.files, printer);
  testing::PrepareScreen(p);
  t.host.watched = &p.machine.fb;
  {
    testing::FileSizeLimit fsize(20000);
    // When the log is printed,
    files::PrintLog(p.display, p.printer);
  }
  // Then "Not printed" shows, no file was written, and the reason is given.
  EXPECT_TRUE(std::filesystem::is_empty(t.dir));
  EXPECT_EQ(t.diagnostics.lines, (std::vector<std::string>{"lpt1.prn: File too large"}));
  testing::ExpectMessageShownOn(t, p.machine.fb, "Not printed");
}

TEST(PdfCopy, SameJobSameBytes) {
  // Given one job rendered twice, Then the PDFs are identical and carry the fixed date.
  const Bytes job = RandomScreenJob(1);
  const Bytes first = platform::RenderJobAsPdf(job);
  const Bytes second = platform::RenderJobAsPdf(job);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_NE(std::string(first.begin(), first.end()).find("/CreationDate (D:20000101000000Z)"),
            std::string::npos);
}

TEST(PdfCopy, AFormFeedStartsAPageAndTheEjectAtTheEndAddsNone) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1")) {
    GTEST_SKIP() << "poppler-utils (pdftoppm, pdfinfo) not installed";
  }
  const Bytes band = {27, 75, 2, 0, 0xFF, 0xFF, 13, 10};
  const auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Bytes feed = {12};
  struct Case {
    const char* name;
    Bytes job;
    std::string pages;  // each page: '#' with dots, '.' blank
  };
  const Case cases[] = {
      {"no job at all", {}, "."},
      {"one page ejected", join({band, feed}), "#"},
      {"two pages", join({band, feed, band, feed}), "##"},
      {"a blank page between two", join({band, feed, feed, band, feed}), "#.#"},
  };
  const auto dir = testing::MakeTempDirectory("pages");
  for (const Case& c : cases) {
    const std::string pdf = (dir / "log.pdf").string();
    testing::WriteBytes(dir / "log.pdf", platform::RenderJobAsPdf(c.job));
    EXPECT_NE(PdfInfo(pdf).find("Pages: " + std::to_string(c.pages.size()) + "\n"),
              std::string::npos)
        << c.name;
    // Every page is read, and is blank exactly where the job put no dot on it.
    for (std::size_t k = 0; k < c.pages.size(); ++k) {
      const std::string n = std::to_string(k + 1);
      ASSERT_EQ(std::system(("pdftoppm -r 72 -gray -singlefile -f " + n + " -l " + n + " '" + pdf +
                             "' '" + (dir / "page").string() + "'")
                                .c_str()),
                0)
          << c.name;
      const auto page = ReadPgm(dir / "page.pgm");
      ASSERT_TRUE(page.has_value()) << c.name;
      const bool dark = *std::min_element(page->pixels.begin(), page->pixels.end()) < 128;
      EXPECT_EQ(dark, c.pages[k] == '#') << c.name << ", page " << n;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(PdfCopy, OneLetterPageWithEveryDotOfTheBands) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1")) {
    GTEST_SKIP() << "poppler-utils (pdftoppm, pdfinfo) not installed";
  }
  // Given the job of a random screen, rendered as a PDF,
  const Bytes job = RandomScreenJob(7);
  const auto dir = testing::MakeTempDirectory("pdf");
  testing::WriteBytes(dir / "log.pdf", platform::RenderJobAsPdf(job));
  // Then it has one US-letter page,
  const std::string info = PdfInfo(dir / "log.pdf");
  EXPECT_NE(info.find("Pages: 1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size: 612 x 792 pts"), std::string::npos) << info;
  // and rendered back at 216 dots per inch (3.6 pixels per dot column, 3 rows per needle,
  // 25 rows per band) every needle is black exactly where the job sets its bit, and the
  // row between two bands stays white.
  ASSERT_EQ(std::system(("pdftoppm -r 216 -gray -singlefile '" + (dir / "log.pdf").string() +
                         "' '" + (dir / "page").string() + "'")
                            .c_str()),
            0);
  const auto page = ReadPgm(dir / "page.pgm");
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->width, 1836);
  ASSERT_EQ(page->height, 2376);
  const double pxPerColumn = 216.0 / 60.0;
  const int left = platform::kLeftMarginPt * 60 / 72;  // columns
  const int top = platform::kTopMarginPt * 3;          // rows of 1/216 inch
  int wrong = 0;
  for (int b = 0; b < 80; ++b) {
    for (int c = 0; c < 480; ++c) {
      const std::uint8_t byte = job[static_cast<std::size_t>(3 + b * 486 + 4 + c)];
      const int x = static_cast<int>((left + c + 0.5) * pxPerColumn);
      for (int needle = 0; needle < 8; ++needle) {
        const bool dot = (byte & (0x80 >> needle)) != 0;
        const int y = top + 25 * b + 3 * needle + 1;
        if ((page->At(x, y) < 128) != dot && ++wrong <= 5) {
          ADD_FAILURE() << "band " << b << " column " << c << " needle " << needle;
        }
      }
      if (page->At(x, top + 25 * b + 24) < 128 && ++wrong <= 5) {
        ADD_FAILURE() << "gap after band " << b << " column " << c << " is not white";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // Outside the 8 x 9.26 inch print area the paper is blank.
  EXPECT_GT(page->At(10, 10), 200);
  EXPECT_GT(page->At(1830, 2370), 200);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvel
