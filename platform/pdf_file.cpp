// PDF notation and the file's frame, as Korvel's own PDF writers use them.
#include "platform/pdf_file.h"

#include <cstdio>

namespace korvel::platform::pdf {

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Literal(std::string_view bytes) {
  std::string out = "(";
  for (char c : bytes) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

std::string InfoText(std::string_view text) {
  std::string ascii;
  for (char c : text) ascii += (c >= 32 && c < 127) ? c : '?';
  return Literal(ascii);
}

std::string Date(std::string_view iso) {
  std::string digits;
  for (char c : iso) {
    if (c >= '0' && c <= '9') digits += c;
  }
  digits.resize(14, '0');
  return Literal("D:" + digits + "Z");
}

std::string Stream(std::string_view data, std::string_view extra) {
  std::string out;
  // A page's image is most of a file: it is copied once, into room made for it.
  out.reserve(data.size() + extra.size() + 64);
  out += "<< /Length ";
  out += std::to_string(data.size());
  out += extra;
  out += " >>\nstream\n";
  out += data;
  out += "\nendstream";
  return out;
}

std::vector<std::uint8_t> File(const std::vector<std::string>& objects, std::size_t info) {
  // The second line's bytes above 127 tell file tools that the file is binary.
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  // Room for every object and its frame, and the table of 20-byte entries after them, so
  // that the objects (a page's image among them) are copied once.
  std::size_t size = pdf.size() + 128;
  for (const std::string& object : objects) size += object.size() + 48;
  pdf.reserve(size);
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1);
    pdf += " 0 obj\n";
    pdf += objects[i];
    pdf += "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info " +
         std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return std::vector<std::uint8_t>(pdf.begin(), pdf.end());
}

}  // namespace korvel::platform::pdf
