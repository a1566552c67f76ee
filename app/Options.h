// The command line of the tiptoe program.
//
//   tiptoe [--headless] [--frames N] [--fixed-dt S] [--data-dir DIR] [--store NAME] [--developer]
//          [--automation | --automation-port N]
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tiptoe {

struct Options {
  bool headless = false;
  std::optional<long> frames;      // stop after this many frames
  std::optional<double> fixed_dt;  // seconds per frame instead of the real clock
  std::optional<std::string> data_dir;
  std::optional<std::string> store;
  bool developer = false;
  bool automation = false;             // the driver on standard input/output (implies headless)
  std::optional<int> automation_port;  // the driver on 127.0.0.1:N
  bool help = false;
};

// Parses the arguments after the program name. Returns the message for a bad command line.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out);
const char* Usage();

}  // namespace tiptoe
