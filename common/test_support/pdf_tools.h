// Reading the PDFs the programs write, through poppler's command-line
// tools: the text, the number of pages, and how much of the first page is
// printed on. Tests skip with kNoPdfTools where the tools are missing.
#pragma once

#include <string>

namespace testsupport {

inline constexpr const char* kNoPdfTools = "pdftotext, pdfinfo or pdftoppm missing (install poppler-utils)";
bool havePdfTools();

// The text of every page; with `layout` the lines keep their columns.
std::string pdfText(const std::string& pdf, bool layout = false);
// 0 when the file is no PDF.
int pdfPages(const std::string& pdf);
// The share of the first page's pixels (rendered in grey) that are dark;
// -1 when it could not be rendered.
double firstPageInk(const std::string& pdf);

}  // namespace testsupport
