/*
 * Traces each enable and disable of a camera effect. The entry carries the object's path but not
 * the effect's class, so two effects on one camera read alike.
 */
#include "framework/effects/CameraEffect.h"

namespace framework {

void CameraEffect::OnEnable() {
    engine::Trace::Add("filter", gameObject().Path(), "on");
}

void CameraEffect::OnDisable() {
    engine::Trace::Add("filter", gameObject().Path(), "off");
}

}  // namespace framework
