#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "engine/platform/PlayerPrefs.h"

int main(int argc, char** argv) {
  tiptoe::Options options;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (auto error = tiptoe::ParseOptions(args, options)) {
    std::cerr << "tiptoe: " << *error << "\n" << tiptoe::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << tiptoe::Usage();
    return 0;
  }
  if (options.version) {
    std::cout << tiptoe::VersionText() << "\n";
    return 0;
  }
  const int code = tiptoe::RunApp(options);
  // The progress store is checkpointed and closed however the game ended (window, quit button, driver).
  engine::PlayerPrefs::Close();
  return code;
}
