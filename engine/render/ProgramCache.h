// ProgramCache: linked GL programs kept between runs, so a start links none from source once the driver has
// handed them out (GL ES 3.0's program binaries). A program's file in the user data folder
// (programs/<name>.bin) holds the driver's binary under a key made of the driver's vendor, renderer and
// version strings and the program's sources: a new driver or changed shaders miss and link from source.
//
//   std::string why;
//   if (auto binary = ReadCachedProgram(file, key, &why)) ...   // else `why` says what was wrong with it
//   WriteCachedProgram(file, key, {format, bytes});
//
// The file is never trusted: a short, damaged or foreign one is refused with its reason, and a binary the
// driver rejects after all is linked from source again by the caller.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ProgramBinary {
  uint32_t format = 0;
  std::vector<uint8_t> bytes;
};

// Where the programs of the user data folder `data` are kept: none (empty) when `data` is empty or not a
// folder (any more).
std::filesystem::path ProgramCacheFolder(const std::filesystem::path& data);

// The key of a program: its driver and its sources, hashed (FNV-1a, 64 bits).
uint64_t ProgramKey(std::string_view vendor, std::string_view renderer, std::string_view version,
                    std::string_view vertex, std::string_view fragment);

// A file's contents as a program of `key`; none, with the reason in `why`, when they are not one.
std::optional<ProgramBinary> ParseCachedProgram(std::string_view file, uint64_t key, std::string* why);
// The contents of the file for `binary` under `key`.
std::string FormatCachedProgram(uint64_t key, const ProgramBinary& binary);

// The cached program at `file`: none when there is no file (`why` empty) or when it holds no program of
// `key` (`why` says why).
std::optional<ProgramBinary> ReadCachedProgram(const std::filesystem::path& file, uint64_t key,
                                               std::string* why);
// Writes the file whole (a new file renamed over the old one, so a reader never sees half of it); false,
// with the reason in `why`, when it cannot.
bool WriteCachedProgram(const std::filesystem::path& file, uint64_t key, const ProgramBinary& binary,
                        std::string* why);

}  // namespace engine
