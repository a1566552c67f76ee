/*
 * Turns the argument list into an Options value by looking each argument up in a constant table
 * whose entries carry their own parsing function. ParseOptions fetches the value a flag asks for,
 * hands it to that function and stops at the first message returned. Checks on one value sit in
 * the table entry; the one rule that spans two flags is tested after the loop. Usage walks the
 * same table, so its order is the order of the help.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#ifndef TIPTOE_VERSION
#define TIPTOE_VERSION "unknown"
#endif

namespace tiptoe {

namespace {

// The whole text must be the number: "12abc" and an empty string fail in both branches. The
// floating-point branch catches what stod throws for text without a number or out of range, and
// refuses "inf" and "nan", which stod accepts. On failure out may already have been written, so
// callers use it only after true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      size_t used = 0;
      out = static_cast<T>(std::stod(text, &used));
      return used == text.size() && std::isfinite(out);
    } catch (...) {
      return false;
    }
  } else {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
}

// The window's sides in points: from the window's smallest size to well past any monitor.
constexpr int kMinSide = 135, kMaxSide = 8192;

// Splits at the first x, so "540x960x2" fails because "960x2" is no number. The limits apply to
// both sides: for 540x1170 the smaller, 540, is at least 135 and the larger, 1170, at most 8192.
std::optional<WindowSize> ParseWindowSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  WindowSize size;
  if (!ParseNumber(text.substr(0, x), size.width) || !ParseNumber(text.substr(x + 1), size.height))
    return std::nullopt;
  if (std::min(size.width, size.height) < kMinSide || std::max(size.width, size.height) > kMaxSide)
    return std::nullopt;
  return size;
}

using Result = std::optional<std::string>;

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// Flag. A new entry needs a non-null name and help; alias and value may be null.
constexpr Flag kFlags[] = {
    {"--help", "-h", nullptr, "print this help and exit",
     [](const std::string&, Options& o) -> Result {
       o.help = true;
       return std::nullopt;
     }},
    {"--version", nullptr, nullptr, "print the version and exit",
     [](const std::string&, Options& o) -> Result {
       o.version = true;
       return std::nullopt;
     }},
    {"--headless", nullptr, nullptr, "run without a window, GL or audio device",
     [](const std::string&, Options& o) -> Result {
       o.headless = true;
       return std::nullopt;
     }},
    {"--window", nullptr, "WxH", "the window's size in points, or the screen's headless (default 540x960)",
     [](const std::string& v, Options& o) -> Result {
       o.window = ParseWindowSize(v);
       if (!o.window) return "--window needs a size such as 540x1170, each side 135 to 8192";
       return std::nullopt;
     }},
    {"--frames", nullptr, "N", "stop after N frames",
     [](const std::string& v, Options& o) -> Result {
       // 0 is accepted and differs from leaving the flag out: RunApp then starts up and returns
       // without running a frame in its own loop.
       long n = 0;
       if (!ParseNumber(v, n) || n < 0) return "--frames needs a number of frames (0 or more)";
       o.frames = n;
       return std::nullopt;
     }},
    {"--fixed-dt", nullptr, "S", "advance every frame by S seconds instead of the real clock",
     [](const std::string& v, Options& o) -> Result {
       double s = 0;
       if (!ParseNumber(v, s) || s <= 0 || s > 1) return "--fixed-dt needs seconds above 0 and at most 1";
       o.fixed_dt = s;
       return std::nullopt;
     }},
    {"--data-dir", nullptr, "DIR", "keep the preference store and the log in DIR",
     [](const std::string& v, Options& o) -> Result {
       if (v.empty()) return "--data-dir needs a folder";
       o.data_dir = v;
       return std::nullopt;
     }},
    {"--store", nullptr, "NAME", "the store to act as: none, oppo, vivo, mi, huawei or qq",
     [](const std::string& v, Options& o) -> Result {
       // The name is not checked here; RunApp hands it to ApplyStore and exits with code 2 if that
       // refuses it.
       o.store = v;
       return std::nullopt;
     }},
    {"--developer", nullptr, nullptr, "open the developer panels",
     [](const std::string&, Options& o) -> Result {
       o.developer = true;
       return std::nullopt;
     }},
    {"--automation", nullptr, nullptr, "serve the automation driver on standard input and output, headless",
     [](const std::string&, Options& o) -> Result {
       o.automation = true;
       // Standard input and output always go with headless, whereas --automation-port leaves the
       // choice of a window to the other flags and the display.
       o.headless = true;
       return std::nullopt;
     }},
    {"--automation-port", nullptr, "N", "serve the automation driver on 127.0.0.1:N",
     [](const std::string& v, Options& o) -> Result {
       int port = 0;
       if (!ParseNumber(v, port) || port < 1 || port > 65535) return "--automation-port needs a port 1-65535";
       o.automation_port = port;
       return std::nullopt;
     }},
};

const Flag* FindFlag(const std::string& arg) {
  for (const Flag& flag : kFlags) {
    // The null test must come first: comparing a string with a null alias is undefined.
    if (arg == flag.name || (flag.alias && arg == flag.alias)) return &flag;
  }
  return nullptr;
}

}  // namespace

std::span<const Flag> Flags() {
  return kFlags;
}

std::string Usage() {
  std::string out = "usage: tiptoe [OPTIONS]\n";
  for (const Flag& flag : kFlags) {
    std::string names = std::string(flag.name) + (flag.value ? std::string(" ") + flag.value : "");
    if (flag.alias) names += std::string(", ") + flag.alias;
    // Pads the names to 24 columns, or to two spaces past a longer name, so the help text never
    // touches them. "--window WxH" has 12 characters and gets 12 spaces.
    names.resize(std::max<size_t>(names.size() + 2, 24), ' ');
    out += "  " + names + flag.help + "\n";
  }
  return out;
}

std::string VersionText() {
  return std::string("tiptoe ") + TIPTOE_VERSION;
}

// Flags before a bad one have already changed out when the message returns. A repeated flag with a
// value overwrites the earlier one.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const Flag* flag = FindFlag(args[i]);
    if (!flag) return "unknown argument \"" + args[i] + "\"";
    std::string value;
    if (flag->value) {
      if (i + 1 >= args.size()) return std::string(flag->name) + " needs a value: " + flag->value;
      // The next argument is taken as it is, even if it looks like a flag: "--data-dir --headless"
      // names a folder called --headless.
      value = args[++i];
    }
    if (auto error = flag->apply(value, out)) return error;
  }
  if (out.automation && out.automation_port) return "--automation and --automation-port exclude each other";
  return std::nullopt;
}

}  // namespace tiptoe
