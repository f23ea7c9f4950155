// A page of vector drawing (text in two faces of one sans-serif family, filled rectangles,
// lines) that becomes a one-page PDF. The kneeboard log is laid out on it; the desktop draws
// it with cairo, the browser edition with a small PDF writer of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::platform {

enum class PageFace { kRegular, kBold };

// Coordinates in points (1/72 inch) from the page's top left corner, y downwards. Grey levels
// run from 0 (black) to 1 (white). Text is UTF-8.
class VectorPage {
 public:
  virtual ~VectorPage() = default;
  // Advance width of `text` set in `face` at `sizePt`, in points.
  virtual double TextWidth(PageFace face, double sizePt, std::string_view text) = 0;
  // `text` with its baseline starting at (x, baseline), in black.
  virtual void Text(double x, double baseline, PageFace face, double sizePt,
                    std::string_view text) = 0;
  virtual void FillRect(double x, double y, double width, double height, double grey) = 0;
  virtual void Line(double x0, double y0, double x1, double y1, double widthPt, double grey) = 0;
  // Ends the page and the document. The PDF's bytes; empty with `error` (one line, the
  // reason) when it could not be made. Called once, after the drawing.
  virtual std::vector<std::uint8_t> Finish(std::string& error) = 0;
};

// The document's metadata. The creation date is fixed by the caller, so that the same
// worksheet always gives the same bytes.
struct PageInfo {
  double widthPt = 0;
  double heightPt = 0;
  std::string title;
  std::string creationDate = "2000-01-01T00:00:00Z";
};

}  // namespace korvel::platform
