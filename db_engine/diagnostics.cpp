/*
 * Keeps one process-wide sink in a function-local static that starts as the standard-error writer;
 * setDiagnosticSink swaps it, turning an empty sink into that writer, and diagnostic calls it.
 */
#include "db_engine/diagnostics.h"

#include <cstdio>
#include <utility>

namespace vrx {

namespace {

void toStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

DiagnosticSink& installedSink() {
  static DiagnosticSink sink = toStandardError;
  return sink;
}

}  // namespace

DiagnosticSink setDiagnosticSink(DiagnosticSink sink) {
  if (!sink) sink = toStandardError;
  return std::exchange(installedSink(), std::move(sink));
}

void diagnostic(std::string_view text) { installedSink()(text); }

}  // namespace vrx
