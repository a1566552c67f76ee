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
  // The automation driver (app/automation/Server.h): on standard input/output, headless, the game moving
  // only when a request steps it; or on 127.0.0.1:N, the game running in real time with requests served
  // between frames.
  bool automation = false;
  std::optional<int> automation_port;
  bool help = false;
};

// Parses the arguments after the program name. Returns the message for a bad command line.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out);
const char* Usage();

}  // namespace tiptoe
