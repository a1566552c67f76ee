/*
 * Stores a linked program's driver bytes in a file that is accepted only under the key it was
 * written with. ProgramKey hashes the driver strings and sources; ReadCachedProgram loads the
 * whole file and leaves every check of its contents to ParseCachedProgram. WriteCachedProgram gets
 * its contents from FormatCachedProgram and renames them into place. Format and Parse must agree
 * on ProgramFileHeader, because the struct's memory is the file layout. No state is shared between
 * calls, and `why` must point to a string.
 */
#include "engine/render/ProgramCache.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

// The file: a fixed header, then the driver's bytes. Numbers in the machine's own byte order (the file
// never leaves the device that wrote it; another order fails the key).
constexpr char kProgramMagic[8] = {'T', 'T', 'G', 'L', 'P', 'R', 'G', '1'};
// Copied to and from the file as it lies in memory, so field order and sizes are the format: 40
// bytes, and a 1000-byte binary makes a 1040-byte file.
struct ProgramFileHeader {
  char magic[8];
  uint64_t key;
  uint64_t length;
  uint64_t checksum;
  uint32_t format;
  uint32_t reserved;
};

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Fnv1a(uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) {
    // Where char is signed, a byte from 0x80 up would be sign-extended and disturb the upper bits
    // of the hash too; the cast prevents that.
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::filesystem::path ProgramCacheFolder(const std::filesystem::path& data) {
  std::error_code error;
  // The error_code overload makes a failed lookup count as "not a folder" instead of throwing. The
  // returned folder may not exist yet; WriteCachedProgram makes it.
  if (data.empty() || !std::filesystem::is_directory(data, error)) return {};
  return data / "programs";
}

uint64_t ProgramKey(std::string_view vendor, std::string_view renderer, std::string_view version,
                    std::string_view vertex, std::string_view fragment) {
  uint64_t hash = kFnvOffset;
  // Each part ends in a zero byte, so moving text from one part to the next changes the key.
  for (const std::string_view part : {vendor, renderer, version, vertex, fragment})
    hash = Fnv1a(Fnv1a(hash, part), std::string_view("\0", 1));
  return hash;
}

std::optional<ProgramBinary> ParseCachedProgram(std::string_view file, uint64_t key, std::string* why) {
  ProgramFileHeader header{};
  if (file.size() < sizeof header) {
    *why = "shorter than its header";
    return std::nullopt;
  }
  // Copied out rather than cast in place, since the text's bytes need not be aligned for the
  // 64-bit fields.
  std::memcpy(&header, file.data(), sizeof header);
  if (std::memcmp(header.magic, kProgramMagic, sizeof kProgramMagic) != 0) {
    *why = "not a program file";
    return std::nullopt;
  }
  if (header.key != key) {
    *why = "made for another driver or other shaders";
    return std::nullopt;
  }
  const std::string_view body = file.substr(sizeof header);
  // Catches both a cut-off file and one with extra bytes at the end; a header with nothing after
  // it is refused even if its length says 0.
  if (header.length != body.size() || body.empty()) {
    *why = "its length does not match its header";
    return std::nullopt;
  }
  if (header.checksum != Fnv1a(kFnvOffset, body)) {
    *why = "damaged (its checksum does not match)";
    return std::nullopt;
  }
  ProgramBinary binary;
  binary.format = header.format;
  binary.bytes.assign(body.begin(), body.end());
  return binary;
}

std::string FormatCachedProgram(uint64_t key, const ProgramBinary& binary) {
  ProgramFileHeader header{};
  std::memcpy(header.magic, kProgramMagic, sizeof kProgramMagic);
  header.key = key;
  header.length = binary.bytes.size();
  header.checksum = Fnv1a(kFnvOffset, AsText(binary.bytes));
  header.format = binary.format;
  std::string file(reinterpret_cast<const char*>(&header), sizeof header);
  file.append(AsText(binary.bytes));
  return file;
}

std::optional<ProgramBinary> ReadCachedProgram(const std::filesystem::path& file, uint64_t key,
                                               std::string* why) {
  why->clear();
  std::ifstream in(file, std::ios::binary);
  // `why` stays empty here, which is how a caller tells a plain miss from a file that was refused.
  if (!in) return std::nullopt;
  const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *why = "cannot be read";
    return std::nullopt;
  }
  return ParseCachedProgram(contents, key, why);
}

bool WriteCachedProgram(const std::filesystem::path& file, uint64_t key, const ProgramBinary& binary,
                        std::string* why) {
  // Only the cache's own folder is made: a data folder that has gone is not made again.
  std::error_code error;
  std::filesystem::create_directory(file.parent_path(), error);
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    const std::string contents = FormatCachedProgram(key, binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Closing flushes what is still buffered, so a full disk may only show now; the stream is
    // tested after it for that reason.
    out.close();
    if (!out) {
      *why = "cannot be written";
      std::filesystem::remove(partial, error);
      return false;
    }
  }
  std::filesystem::rename(partial, file, error);
  // The message is taken before the clean-up, because remove() overwrites `error`.
  if (error) {
    *why = error.message();
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace engine
