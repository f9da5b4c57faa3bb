// Transfers through the link library for the commands of sattune-cli: the
// host window that collects the library's reports, and the wait for a
// transfer's end.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace sattunecli {

// The message number the settings editor registers; the CLI uses the same.
constexpr uint32_t kLinkMessage = 0x401;

enum class TransferKind { Download, Upload };

// The options every transfer command takes: the required --port and, when
// `reports` is given, the --reports flag.
void addLinkOptions(CLI::App& cmd, int& port, bool* reports = nullptr);

// Opens COM<port> through the library at 115200 baud; prints the reason and
// returns false when it cannot be opened.
bool openLinkPort(int port);

// Registers the host window, starts the transfer and follows its reports
// until it ends: each report as "<wParam> <low 16 bits> <high 16 bits>" on
// standard output with `printReports`, otherwise a progress bar on standard
// error. True when the finished report came; otherwise prints why not.
bool runTransfer(TransferKind kind, bool printReports);

}  // namespace sattunecli
