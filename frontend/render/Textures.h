#pragma once
// The textures the content names, loaded from content/textures/NAME.png on first use, and the
// textures made while the game runs (a photo), uploaded from their pixels on first use and again
// when they change.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {
class Texture;
}

namespace frontend {

class TextureCache {
  public:
    explicit TextureCache(std::filesystem::path folder);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture of that name. A texture without a readable PNG is logged once (an error) and
    // stands in as one flat colour ("black" black, any other white), so what uses it still shows.
    unsigned Get(const std::string& name);
    // A texture with pixels of its own is drawn from them; any other by its name.
    unsigned Get(const engine::Texture* t);
    // Frees the copies of run-time textures that no longer exist (once a frame).
    void DropDead();
    // Run-time textures held on the GPU, and how many uploads they took.
    size_t runTimeCount() const { return runTime_.size(); }
    int runTimeUploads() const { return uploads_; }
    // A 1 x 1 white texture: what an untextured material samples.
    unsigned White();

  private:
    struct RunTime {
        unsigned id = 0;
        uint32_t slot = 0, generation = 0;
        uint64_t revision = 0;
        int width = 0, height = 0;
        const void* data = nullptr;
    };
    unsigned Upload(int w, int h, const unsigned char* rgba, bool repeat);
    unsigned FromPixels(const engine::Texture& t);
    std::map<uint32_t, RunTime> runTime_;  // by the texture's object slot
    int uploads_ = 0;
    std::filesystem::path folder_;
    std::map<std::string, unsigned, std::less<>> byName_;
    unsigned white_ = 0, black_ = 0;
};

}  // namespace frontend
