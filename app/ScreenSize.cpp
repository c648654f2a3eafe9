/*
 * Parses text such as 1344x756 by cutting at the first x and reading each half strictly as a
 * number.
 */
#include "app/ScreenSize.h"

#include <charconv>

namespace runner {

namespace {
std::optional<int> Side(std::string_view s) {
    int v = 0;
    // from_chars takes a leading minus; a side is digits only.
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first non-digit, so a trailing "px" fails the end check; a number
    // too big for int fails through ec.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}
}  // namespace

bool IsValid(ScreenSize s) {
    return s.width >= 1 && s.width <= kMaxScreenSide && s.height >= 1 && s.height <= kMaxScreenSide;
}

std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto w = Side(text.substr(0, x));
    // A second x lands in this half and is refused there.
    auto h = Side(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    ScreenSize s{*w, *h};
    if (!IsValid(s)) return std::nullopt;
    return s;
}

}  // namespace runner
