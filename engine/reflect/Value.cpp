/*
 * Gives a Value readable text by visiting whichever alternative its variant holds.
 */
#include "engine/reflect/Value.h"

#include <fmt/format.h>

namespace engine {

std::string Value::ToString() const {
    struct V {
        std::string operator()(std::monostate) const { return "(none)"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        // Quotes tell the kinds apart: the string 5 prints as "5" and the int as 5, while object
        // names get single quotes.
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Vec3 p) const { return fmt::format("({}, {}, {})", p.x, p.y, p.z); }
        std::string operator()(Object* o) const { return o ? "'" + o->name + "'" : "null"; }
    };
    return std::visit(V{}, v);
}

}  // namespace engine
