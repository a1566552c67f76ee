// AudioClip: a sound asset — its name, length and sample format, and (for WAV files and clips made in
// code) its samples.
//
//   AudioClip* click = Assets::Load<AudioClip>("audio/click.wav");   // .wav or .ogg
//   float seconds = click->length();
//   std::unique_ptr<AudioClip> tone = AudioClip::Create("tone", 22050, 1, 22050);  // one second of silence
//
// WAV files are decoded at load, with or without an audio device, so every clip knows its length. Ogg
// Vorbis files keep only their header facts here; the mixer backend decodes them from the file when a
// device is open. A file that cannot be decoded logs an error naming the file and loads as a silent clip
// of length 0 (a missing file is still a content error, as for every asset), so the game keeps running.
//
// Not here: streaming, compressed-in-memory clips, reading samples back as floats.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  ~AudioClip() override;

  // A clip of `frames` sample frames of silence (Unity's AudioClip.Create); SetData fills it.
  static std::unique_ptr<AudioClip> Create(std::string name, int64_t frames, int channels, int frequency);

  // Seconds; 0 for a silent fallback clip.
  float length() const;
  double lengthSeconds() const;
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames (one sample per channel each).
  int64_t samples() const { return frames_; }

  // Interleaved 16-bit samples; empty for an Ogg clip (decoded by the backend) or a silent fallback.
  const std::vector<int16_t>& pcm() const { return pcm_; }
  // Replaces the samples (interleaved, whole frames); the rate and channels stay, the length follows.
  void SetData(std::vector<int16_t> interleaved);
  // The file the samples come from, for the backend's decoder (Ogg); empty for clips made in code.
  const std::filesystem::path& sourceFile() const { return source_file_; }
  // Whether the clip can make sound at all (false for the silent fallback of an unreadable file).
  bool decodable() const { return decodable_; }

  // Set by the loaders.
  void SetFormat(int frequency, int channels, int64_t frames);
  void SetSource(std::filesystem::path file) { source_file_ = std::move(file); }
  void SetPcm(std::vector<int16_t> pcm) { pcm_ = std::move(pcm); }
  void MarkUndecodable() { decodable_ = false; }

 private:
  int frequency_ = 44100;
  int channels_ = 1;
  int64_t frames_ = 0;
  bool decodable_ = true;
  std::vector<int16_t> pcm_;
  std::filesystem::path source_file_;
};

}  // namespace engine
