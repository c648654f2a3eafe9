/*
 * Turns one JSON skin entry into a GUISkin and hands loaded skins to the overlay. ReadSkin starts
 * from the default skin and passes each key present to a reader that checks type and range before
 * converting. Readers take the dotted path of their value, extended at each level, so Fail can
 * name the exact field in the SceneError it throws. The first fault ends the read, and no
 * half-read skin is returned.
 */
#include "engine/skins/GUISkinAsset.h"

#include <array>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/gui/GUI.h"
#include "engine/reflect/FieldIO.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr int kMaxFontSize = 256;

// Being noreturn lets a reader that returns a value, such as ReadAlignment, end on this call.
[[noreturn]] void Fail(const std::string& field, const std::string& message) {
    throw SceneError("\"" + field + "\": " + message);
}

// Every key of `j` must be one of `known`; `where` is the path of `j` ("" at the top).
void OnlyKnown(const json& j, std::string_view where,
               std::initializer_list<std::string_view> known) {
    for (auto& [key, value] : j.items()) {
        bool ok = false;
        for (std::string_view k : known) ok |= key == k;
        if (ok) continue;
        std::string list;
        // "name" is accepted where the caller lists it but is kept out of the message.
        for (std::string_view k : known)
            if (k != "name") list += (list.empty() ? "" : ", ") + std::string(k);
        // An unknown key "size" in "label" is reported as "label.size", and at the top as plain
        // "size".
        Fail(std::string(where) + (where.empty() ? "" : ".") + key,
             "unknown field (expected " + list + ")");
    }
}

const json& ObjectAt(const json& j, const std::string& field) {
    if (!j.is_object()) Fail(field, "expected an object");
    return j;
}

Color ReadColour(const json& v, const std::string& field) {
    const char* expected = "expected a colour [r, g, b] or [r, g, b, a] of numbers from 0 to 1";
    if (!v.is_array() || v.size() < 3 || v.size() > 4) Fail(field, expected);
    // Alpha starts at 1, so a colour of three numbers is opaque.
    std::array<float, 4> c{0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) Fail(field, expected);
        double x = v[i].get<double>();
        // Written as a negated range so that NaN, which fails both compares, is refused too.
        if (!(x >= 0 && x <= 1)) Fail(field, expected);
        c[i] = static_cast<float>(x);
    }
    return {c[0], c[1], c[2], c[3]};
}

// `least` is 0 for a style and 1 for the skin as a whole, so only a style may give 0.
int ReadFontSize(const json& v, const std::string& field, int least) {
    const std::string expected = "expected a whole number of pixels from " + std::to_string(least) +
                                 " to " + std::to_string(kMaxFontSize);
    // The JSON type decides, not the value: 12 passes, while 12.0 is held as a float and is
    // refused.
    if (!v.is_number_integer()) Fail(field, expected);
    // The range is tested on the wide value: 4294967308 cast to int first would become 12 and
    // pass.
    long long n = v.get<long long>();
    if (n < least || n > kMaxFontSize) Fail(field, expected);
    return static_cast<int>(n);
}

TextAnchor ReadAlignment(const json& v, const std::string& field) {
    // Both the message and the match below come from EnumNames, so a name added there is accepted
    // here too. The match is exact, including case.
    std::string all;
    for (auto& [n, a] : EnumNames(TextAnchor{})) all += (all.empty() ? "" : ", ") + std::string(n);
    if (v.is_string())
        for (auto& [n, a] : EnumNames(TextAnchor{}))
            if (v.get<std::string>() == n) return a;
    Fail(field, "expected one of " + all);
}

RectOffset ReadPadding(const json& v, const std::string& field) {
    const char* expected = "expected [left, right, top, bottom] pixels, none below 0";
    if (!v.is_array() || v.size() != 4) Fail(field, expected);
    std::array<float, 4> p{};
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number() || !(v[i].get<double>() >= 0)) Fail(field, expected);
        p[i] = v[i].get<float>();
    }
    return {p[0], p[1], p[2], p[3]};
}

// Keys left out keep what `out` already holds, so the caller chooses the fallback by what it puts
// there first.
void ReadState(const json& j, const std::string& where, GUIStyleState& out) {
    ObjectAt(j, where);
    OnlyKnown(j, where, {"textColor", "background"});
    if (j.contains("textColor")) out.textColor = ReadColour(j["textColor"], where + ".textColor");
    if (j.contains("background"))
        out.background = ReadColour(j["background"], where + ".background");
}

void ReadStyle(const json& j, const std::string& where, GUIStyle& out) {
    ObjectAt(j, where);
    OnlyKnown(j, where,
              {"normal", "hover", "active", "fontSize", "alignment", "wordWrap", "padding"});
    // Must come before the copies below. With a red normal textColor and a hover that sets only a
    // background, hover keeps the red text.
    if (j.contains("normal")) ReadState(j["normal"], where + ".normal", out.normal);
    // A state left out looks like the normal one; one written starts from it.
    GUIStyleState hover = out.normal, active = out.normal;
    if (j.contains("hover")) ReadState(j["hover"], where + ".hover", hover);
    if (j.contains("active")) ReadState(j["active"], where + ".active", active);
    // Assigned even when the entry names neither state: a style that sets only fontSize still
    // replaces the default skin's hover and active looks with its normal one.
    out.hover = hover;
    out.active = active;
    if (j.contains("fontSize")) out.fontSize = ReadFontSize(j["fontSize"], where + ".fontSize", 0);
    if (j.contains("alignment"))
        out.alignment = ReadAlignment(j["alignment"], where + ".alignment");
    if (j.contains("wordWrap")) {
        if (!j["wordWrap"].is_boolean()) Fail(where + ".wordWrap", "expected true or false");
        out.wordWrap = j["wordWrap"].get<bool>();
    }
    if (j.contains("padding")) out.padding = ReadPadding(j["padding"], where + ".padding");
}

std::string ReadFontFile(const json& v) {
    const char* expected = "expected a .ttf or .otf file name in content/fonts";
    if (!v.is_string()) Fail("font", expected);
    std::string name = v.get<std::string>();
    // The strict size compare refuses a bare extension, and the compare is case-sensitive, so
    // "A.TTF" does not pass.
    auto endsWith = [&](std::string_view e) {
        return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    // A plain file name inside content/fonts: a name never becomes a path.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.front() == '.' ||
        !(endsWith(".ttf") || endsWith(".otf")))
        Fail("font", std::string(expected) + ", got \"" + name + "\"");
    return name;
}

}  // namespace

GUISkin ReadSkin(const json& j) {
    GUISkin skin = GUISkin::Default();
    OnlyKnown(j, "", {"name", "font", "fontSize", "label", "button", "box"});
    // Only the form of the name is checked here; the font file is not opened.
    if (j.contains("font")) skin.font = ReadFontFile(j["font"]);
    if (j.contains("fontSize")) skin.fontSize = ReadFontSize(j["fontSize"], "fontSize", 1);
    if (j.contains("label")) ReadStyle(j["label"], "label", skin.label);
    if (j.contains("button")) ReadStyle(j["button"], "button", skin.button);
    if (j.contains("box")) ReadStyle(j["box"], "box", skin.box);
    return skin;
}

void UseSkin(const Ref<GUISkinAsset>& skin) {
    GUISkinAsset* s = skin.get();
    // The overlay gets a pointer to the skin inside the asset, not to a copy made here.
    GUI::SetSkin(s ? &s->skin : nullptr);
}

}  // namespace engine
