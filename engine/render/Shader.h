#pragma once
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The global shader keywords of the running game, as a service.
struct ShaderKeywords {
    std::set<std::string, std::less<>> enabled;
};

// Shader switches shared by every material (the platform's global keywords).
class Shader {
  public:
    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
};

}  // namespace engine
