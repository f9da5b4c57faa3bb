/*
 * Runs the PDF command-line tools through runCommand and reads their output. The text comes from
 * pdftotext's standard output and the page count from pdfinfo's "Pages:" line. The ink share comes
 * from rendering page one to a grey PGM file and counting its dark pixels.
 */
#include "common/test_support/pdf_tools.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "common/test_support/test_support.h"

namespace testsupport {

namespace {

// Wraps a path in single quotes for the shell command line.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

bool havePdfTools() {
  return runCommand("command -v pdftotext && command -v pdfinfo && command -v pdftoppm").exitCode == 0;
}

std::string pdfText(const std::string& pdf, bool layout) {
  // The output file "-" sends the text to standard output, which runCommand captures.
  return runCommand(std::string("pdftotext ") + (layout ? "-layout " : "") + quoted(pdf) + " -").out;
}

int pdfPages(const std::string& pdf) {
  const CommandRun run = runCommand("pdfinfo " + quoted(pdf));
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // A line such as "Pages:          3" gives 3, because stoi skips the leading spaces.
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  }
  return 0;
}

double firstPageInk(const std::string& pdf) {
  const std::string prefix = pdf + ".page";
  // Only page one at 40 dpi in grey; -singlefile names the output prefix + ".pgm" with no page
  // number.
  if (runCommand("pdftoppm -f 1 -l 1 -r 40 -gray -singlefile " + quoted(pdf) + " " + quoted(prefix)).exitCode != 0)
    return -1;
  const std::vector<uint8_t> image = readBytes(prefix + ".pgm");
  std::remove((prefix + ".pgm").c_str());
  // "P5 <width> <height> <maximum>" and one byte a pixel.
  std::istringstream header(std::string(image.begin(), image.begin() + long(std::min<size_t>(image.size(), 64))));
  std::string magic;
  size_t width = 0, height = 0, maximum = 0;
  header >> magic >> width >> height >> maximum;
  if (magic != "P5" || width == 0 || height == 0 || image.size() < width * height) return -1;
  // The pixels are the last width*height bytes, so the header's exact length need not be parsed.
  const size_t start = image.size() - width * height;
  size_t dark = 0;
  // A pixel counts as dark below half the maximum, so under 127 for a maximum of 255.
  for (size_t i = start; i < image.size(); ++i) dark += image[i] < maximum / 2;
  return double(dark) / double(width * height);
}

}  // namespace testsupport
