#pragma once
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "frontend/render/GlProgram.h"

namespace engine {
class Runtime;
}

namespace frontend {

class MovieDecoder;
class OpenAlDevice;

// The game's full-screen movie in the window: when the engine starts one, its file
// ("movies/NAME" in the content folder, NAME the movie asset's name) is opened, its sound
// played and its picture drawn over the frame, the picture of the movie's own clock
// (`MovieState`), on its background colour and scaled by its scaling mode. The engine keeps the
// timing: a file that is missing or broken is logged once and the movie shows its background
// colour for its length.
class MovieView {
  public:
    // Needs the current OpenGL ES 3.0 context; `sound` may be null (no sound card).
    MovieView(std::filesystem::path contentFolder, OpenAlDevice* sound);
    ~MovieView();
    MovieView(const MovieView&) = delete;
    MovieView& operator=(const MovieView&) = delete;

    // Follows the run's movie and draws it over the whole drawable; false when none plays.
    bool Draw(engine::Runtime& run, int width, int height);

    // The file a movie asset is read from; empty for a name that is not a plain file name.
    static std::filesystem::path FileOf(const std::filesystem::path& contentFolder,
                                        const std::string& movieName);

  private:
    void Open(engine::Runtime& run, const std::string& played);
    void Close();

    std::filesystem::path content_;
    OpenAlDevice* sound_;
    std::unique_ptr<MovieDecoder> decoder_;
    size_t endedCount_ = 0;  // movies ended before the one shown: a new one is a new count
    std::string playingPath_;
    unsigned soundHandle_ = 0;
    GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0, texture_ = 0;
    int texW_ = 0, texH_ = 0;
    std::set<std::string> reported_;
};

}  // namespace frontend
