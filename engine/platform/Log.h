// Temporary stand-in for the engine log while it is being written; replaced on merge.
#pragma once
#include <iostream>
#include <string>
namespace engine {
struct Debug {
  static void Log(const std::string& t) { std::cerr << t << "\n"; }
  static void LogWarning(const std::string& t) { std::cerr << "warning: " << t << "\n"; }
  static void LogError(const std::string& t) { std::cerr << "error: " << t << "\n"; }
};
}  // namespace engine
