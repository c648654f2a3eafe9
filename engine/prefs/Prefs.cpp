/*
 * Forwards each static call to the PrefStore of the current Runtime. Sets and deletes go to the
 * store first and then leave a trace entry; reads, key checks and saves leave none.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Runtime.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Value.h"

namespace engine {

namespace {
// Looked up on each call instead of cached, so calls follow whichever Runtime is current.
PrefStore& Store() {
    return Runtime::Current().Get<PrefStore>();
}
}  // namespace

int Prefs::GetInt(const std::string& k) {
    return Store().GetInt(k);
}
float Prefs::GetFloat(const std::string& k) {
    return Store().GetFloat(k);
}
std::string Prefs::GetString(const std::string& k) {
    return Store().GetString(k);
}
void Prefs::SetInt(const std::string& k, int v) {
    Store().SetInt(k, v);
    Trace::Add("pref-written", k, std::to_string(v));
}
void Prefs::SetFloat(const std::string& k, float v) {
    Store().SetFloat(k, v);
    Trace::Add("pref-written", k, Value(v).ToString());
}
void Prefs::SetString(const std::string& k, const std::string& v) {
    Store().SetString(k, v);
    // The quotes tell the string "1" from the int 1 in the trace.
    Trace::Add("pref-written", k, "\"" + v + "\"");
}
bool Prefs::HasKey(const std::string& k) {
    return Store().HasKey(k);
}
void Prefs::DeleteKey(const std::string& k) {
    Store().DeleteKey(k);
    Trace::Add("pref-deleted", k);
}
void Prefs::Save() {
    Store().Save();
}

}  // namespace engine
