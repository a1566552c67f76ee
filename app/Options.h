// The command line of the tiptoe program. One table (Flags) is both the parser and the help, so every
// flag the parser accepts has its line in `tiptoe --help`:
//
//   Options options;
//   if (auto error = ParseOptions({"--window", "540x1170"}, options)) ...   // the message
//   std::cout << Usage();                                                    // one line per flag
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tiptoe {

struct WindowSize {
  int width = 0;
  int height = 0;
};

struct Options {
  bool headless = false;
  std::optional<long> frames;      // stop after this many frames
  std::optional<double> fixed_dt;  // seconds per frame instead of the real clock
  std::optional<std::string> data_dir;
  std::optional<std::string> store;
  bool developer = false;
  // The window's size in screen points, or the virtual screen's in pixels headless; 540×960 when absent.
  std::optional<WindowSize> window;
  // The automation driver (app/automation/Server.h): on standard input/output, headless, the game moving
  // only when a request steps it; or on 127.0.0.1:N, the game running in real time with requests served
  // between frames.
  bool automation = false;
  std::optional<int> automation_port;
  bool help = false;
  bool version = false;
};

// One flag: its name (and a short alias), the name of its value (null for a switch), its line of help,
// and what it does to the options with the value (a switch gets an empty one): the message for a bad
// value, or nothing.
struct Flag {
  const char* name;
  const char* alias;
  const char* value;
  const char* help;
  std::optional<std::string> (*apply)(const std::string& value, Options& out);
};

std::span<const Flag> Flags();

// Parses the arguments after the program name. Returns the message for a bad command line.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out);
// "usage: tiptoe [OPTIONS]" and a line for every flag.
std::string Usage();
// "tiptoe " and the version of the build.
std::string VersionText();

}  // namespace tiptoe
