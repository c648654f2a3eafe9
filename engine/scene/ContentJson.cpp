/*
 * Turns the text of a content file into JSON, or throws SceneError when it is malformed, nested
 * too deep or holds a number out of range. The nesting is measured on the raw text before parsing,
 * which bounds the recursion of the number walks here and of code that later walks the result. The
 * numbers are checked last, on the parsed tree.
 */
#include "engine/scene/ContentJson.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/reflect/FieldIO.h"

namespace engine {

using nlohmann::json;

// Counts brackets without checking that they match; the parser reports that later. {"a": [1, [2]]}
// has depth 3.
NestingScan ScanNesting(std::string_view text, int limit) {
    NestingScan scan;
    int depth = 0, line = 1;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            // To the closing quote; escapes skip the next character. Strings hold no newline.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
            --i;  // the newline is counted above
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            // Starts after the two opening characters, so their star cannot also close the
            // comment. Newlines inside are counted here because the outer loop does not see them.
            for (i += 2; i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') ++line;
            // The loop stopped on the star; this steps to the slash, and the outer loop goes past
            // it.
            ++i;
        } else if (c == '[' || c == '{') {
            ++depth;
            if (depth > scan.depth) scan.depth = depth;
            // With a limit of 128 the 128th level still passes and the 129th sets lineOverLimit,
            // which keeps the first such line.
            if (depth > limit && scan.lineOverLimit == 0) scan.lineOverLimit = line;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return scan;
}

namespace {

// Tests the same limits as FindBadNumber but builds no strings; a change to one needs the same
// change in the other.
bool BadNumber(const json& j) {
    switch (j.type()) {
        case json::value_t::number_float: {
            const double d = j.get<double>();
            // 1e39 is a finite double but larger than FLT_MAX, so it is refused here before other
            // code reads it as a float.
            return !std::isfinite(d) || std::fabs(d) > FLT_MAX;
        }
        case json::value_t::number_unsigned:
            // Whole numbers without a minus sign parse as unsigned: 9223372036854775807 passes,
            // 9223372036854775808 does not.
            return j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
        case json::value_t::array:
        case json::value_t::object:
            for (const json& v : j)
                if (BadNumber(v)) return true;
            return false;
        default:
            return false;
    }
}

// The first number the game cannot hold, as "where: what"; empty when there is none. The
// nesting is bounded before this runs, so the walk's own stack stays small.
std::string FindBadNumber(const json& j, const std::string& where) {
    switch (j.type()) {
        case json::value_t::number_float: {
            const double d = j.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
                return where + ": the number " + j.dump() +
                       " is out of range (at most about 3.4e38)";
            return {};
        }
        case json::value_t::number_unsigned:
            if (j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
                return where + ": the whole number " + j.dump() + " is out of range";
            return {};
        case json::value_t::array:
            // Each level adds its index or key, so `where` grows into a path such as
            // /objects/0/position/1.
            for (size_t i = 0; i < j.size(); ++i)
                if (auto bad = FindBadNumber(j[i], where + "/" + std::to_string(i)); !bad.empty())
                    return bad;
            return {};
        case json::value_t::object:
            for (auto it = j.begin(); it != j.end(); ++it)
                if (auto bad = FindBadNumber(*it, where + "/" + it.key()); !bad.empty()) return bad;
            return {};
        default:
            return {};
    }
}

}  // namespace

json ParseContentJson(std::string_view text, const std::string& file) {
    const NestingScan scan = ScanNesting(text, kMaxContentNesting);
    if (scan.lineOverLimit)
        throw SceneError(file + ":" + std::to_string(scan.lineOverLimit) +
                         ": arrays and objects nest deeper than " +
                         std::to_string(kMaxContentNesting) +
                         " levels, the limit for content files");
    json j;
    try {
        j = json::parse(text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        throw SceneError(file + ": malformed JSON: " + e.what());
    } catch (const json::out_of_range& e) {
        // A number beyond double range (1e400).
        throw SceneError(file + ": a number is out of range: " + e.what());
    } catch (const json::exception& e) {
        throw SceneError(file + ": malformed JSON: " + e.what());
    }
    // The cheap walk first; the one that names the place only when there is something to name.
    if (!BadNumber(j)) return j;
    // A bad number inside the file gives "/objects/0/layer: ..." and loses the leading slash; a
    // file that is nothing but a number gives ": the number ..." and loses the colon and space.
    if (auto bad = FindBadNumber(j, ""); !bad.empty())
        throw SceneError(file + ": " + (bad[0] == ':' ? bad.substr(2) : bad.substr(1)));
    return j;
}

}  // namespace engine
