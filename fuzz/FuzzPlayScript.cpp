// A .play script through the parser the runner and `check` use.
#include "FuzzSupport.h"
#include "app/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        runner::PlayScript s = runner::PlayScript::Parse(fuzz::Text(data, size), "fuzz.play");
        (void)s.checkCount();
    } catch (const runner::PlayScriptError&) {
    }
    return 0;
}
