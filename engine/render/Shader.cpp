#include "engine/render/Shader.h"

#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {
ShaderKeywords& Keywords() {
    return Runtime::Current().Get<ShaderKeywords>();
}
}  // namespace

void Shader::EnableKeyword(const std::string& keyword) {
    if (Keywords().enabled.insert(keyword).second) Trace::Add("keyword-on", keyword);
}
void Shader::DisableKeyword(const std::string& keyword) {
    if (Keywords().enabled.erase(keyword) > 0) Trace::Add("keyword-off", keyword);
}
bool Shader::IsKeywordEnabled(std::string_view keyword) {
    auto& on = Keywords().enabled;
    return on.find(keyword) != on.end();
}

}  // namespace engine
