#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace tiptoe {

namespace {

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

}  // namespace

const char* Usage() {
  return "usage: tiptoe [--headless] [--frames N] [--fixed-dt S] [--data-dir DIR] [--store NAME]\n"
         "              [--developer] [--automation | --automation-port N]\n";
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      (void)what;
      return args[++i];
    };
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--developer") {
      out.developer = true;
    } else if (a == "--automation") {
      out.automation = true;
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--frames") {
      auto v = value("N");
      long n = 0;
      if (!v || !ParseNumber(*v, n) || n < 0) return "--frames needs a number of frames (0 or more)";
      out.frames = n;
    } else if (a == "--fixed-dt") {
      auto v = value("S");
      double s = 0;
      if (!v || !ParseNumber(*v, s) || s <= 0 || s > 1)
        return "--fixed-dt needs seconds above 0 and at most 1";
      out.fixed_dt = s;
    } else if (a == "--data-dir") {
      auto v = value("DIR");
      if (!v || v->empty()) return "--data-dir needs a folder";
      out.data_dir = *v;
    } else if (a == "--store") {
      auto v = value("NAME");
      if (!v) return "--store needs a store name";
      out.store = *v;
    } else if (a == "--automation-port") {
      auto v = value("N");
      int port = 0;
      if (!v || !ParseNumber(*v, port) || port < 1 || port > 65535)
        return "--automation-port needs a port 1-65535";
      out.automation_port = port;
    } else {
      return "unknown argument \"" + a + "\"";
    }
  }
  if (out.automation && out.automation_port) return "--automation and --automation-port exclude each other";
  return std::nullopt;
}

}  // namespace tiptoe
