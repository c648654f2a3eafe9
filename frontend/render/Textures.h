#pragma once
// The textures the content names, loaded from content/textures/NAME.png on first use.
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
    unsigned Get(const engine::Texture* t);
    // A 1 x 1 white texture: what an untextured material samples.
    unsigned White();

  private:
    unsigned Upload(int w, int h, const unsigned char* rgba, bool repeat);
    std::filesystem::path folder_;
    std::map<std::string, unsigned, std::less<>> byName_;
    unsigned white_ = 0, black_ = 0;
};

}  // namespace frontend
