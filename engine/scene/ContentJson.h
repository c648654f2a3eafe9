#pragma once
// Reading the JSON of content files (scenes, project.json, assets.json) with the limits every
// loader shares, so no file can crash or hang the game however it is written.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Arrays and objects may nest this deep in a content file. A scene's object tree uses two
// levels per generation (the object and its "children" array), so objects can be about 60
// generations deep. Deeper files are refused before anything is built from them.
constexpr int kMaxContentNesting = 128;

// Parses a content file (comments allowed). Throws SceneError naming `file` for malformed JSON,
// nesting beyond kMaxContentNesting (with its line), and numbers the game cannot hold: beyond
// the range of a float (about 3.4e38) or whole numbers beyond 64-bit range.
nlohmann::json ParseContentJson(std::string_view text, const std::string& file);

// The deepest nesting of arrays and objects in JSON text (comments and strings skipped), and
// the line where it first goes beyond `limit` (0 when it does not).
struct NestingScan {
    int depth = 0;
    int lineOverLimit = 0;
};
NestingScan ScanNesting(std::string_view text, int limit);

}  // namespace engine
