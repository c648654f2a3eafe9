#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace frontend {

// One movie file read with FFmpeg: its pictures one after the other as RGBA, and its whole sound
// track at once (the game's movies are short).
class MovieDecoder {
  public:
    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Opens the file's first video stream; false with `error` set when it cannot.
    bool Open(const std::filesystem::path& file, std::string& error);
    int width() const { return width_; }
    int height() const { return height_; }

    // Moves on to the last picture shown at `seconds` into the movie; true when that is a new
    // picture (then `rgba` holds it, rows top first). The first picture shows from 0 on.
    bool Seek(double seconds);
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    // The sound track as interleaved 16-bit stereo at `rate`; empty when there is none.
    static std::vector<int16_t> DecodeSound(const std::filesystem::path& file, int rate);

  private:
    struct Native;
    bool NextPicture();  // decodes the next picture into `pending`; false at the end
    std::unique_ptr<Native> n_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace frontend
