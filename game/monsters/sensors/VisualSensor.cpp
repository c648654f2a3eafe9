/*
 * Trigger contacts keep the list of candidates, and a sequence started on enable tests them all
 * once a frame. Each pass rebuilds `visible` from nothing, while `potentiallyVisible` outlives the
 * pass: comparing the two turns a per-frame answer into one event when sight is gained and one
 * when it is lost. Losing sight and leaving the volume both end in BecomeInvisible.
 */
#include "game/monsters/sensors/VisualSensor.h"

#include "game/monsters/sensors/ProviderList.h"

namespace Sensors {

using engine::Collider;
using engine::Vec3;

void VisualSensor::Describe(engine::ClassBuilder<VisualSensor>& c) {
    c.field("minHole", &VisualSensor::minHole)
        .field("onBecomeVisible", &VisualSensor::onBecomeVisible)
        .field("onBecomeInvisible", &VisualSensor::onBecomeInvisible)
        .field("visibilityBlockers", &VisualSensor::visibilityBlockers)
        .field("dataProviders", &VisualSensor::dataProviders)
        .field("potentiallyVisible", &VisualSensor::potentiallyVisible)
        .field("visible", &VisualSensor::visible);
}

VisualSensorDataProvider* VisualSensor::GetVisible(int index) const {
    if (index < 0 || index >= VisibleCount()) return nullptr;
    return visible[static_cast<size_t>(index)].get();
}

void VisualSensor::OnEnable() {
    StartSequence(SightPass());
}

void VisualSensor::OnTriggerEnter(Collider& other) {
    auto* provider = other.GetComponent<VisualSensorDataProvider>();
    // One entry per provider, however many of its contacts arrive here; otherwise a pass would
    // sweep for it twice.
    if (!provider || Contains(dataProviders, provider)) return;
    dataProviders.push_back(provider);
}

void VisualSensor::OnTriggerExit(Collider& other) {
    auto* provider = other.GetComponent<VisualSensorDataProvider>();
    // A provider on its way out of the world is never reported lost; its entry is skipped.
    if (!provider || provider->gameObject().destroying()) return;
    // Must be told here: once off the list, the provider is no longer visited by the pass that
    // would notice the loss.
    BecomeInvisible(*provider);
    Remove(dataProviders, provider);
}

void VisualSensor::BecomeInvisible(VisualSensorDataProvider& provider) {
    // Raises the event just for a provider that was on the list, so calling this every frame for
    // an unseen one is silent.
    if (Remove(potentiallyVisible, &provider)) onBecomeInvisible.Invoke(&provider);
}

bool VisualSensor::CanSee(VisualSensorDataProvider& provider) {
    const Vec3 origin = transform().position();
    const engine::Transform& t = provider.transform();
    for (int i = 0; i < provider.VisiblityPointsCount(); ++i) {
        // The sweep ends at the point's own distance: from a sensor at the origin to a point at
        // (0, 3, 4) it goes 5 units along (0, 0.6, 0.8).
        Vec3 toPoint = t.TransformPoint(provider.GetVisibilityPoint(i)) - origin;
        engine::RaycastHit hit;
        // normalized() gives the zero vector at 1e-5 or less.
        if (!engine::Physics::SphereCast(origin, minHole, toPoint.normalized(), hit,
                                         toPoint.magnitude(), visibilityBlockers))
            return true;
    }
    return false;
}

engine::Sequence VisualSensor::SightPass() {
    for (;;) {
        visible.clear();
        // By index, re-reading the size: listeners may change the list during the pass.
        for (size_t i = 0; i < dataProviders.size(); ++i) {
            VisualSensorDataProvider* p = dataProviders[i].get();
            if (!p || p->VisiblityPointsCount() < 1) continue;
            if (p->IsDetecting(*this) && CanSee(*p)) {
                if (!Contains(visible, p)) visible.push_back(p);
                if (!Contains(potentiallyVisible, p)) {
                    // Listed before the event is raised, so a listener already finds it among the
                    // seen.
                    potentiallyVisible.push_back(p);
                    onBecomeVisible.Invoke(p);
                }
            } else {
                BecomeInvisible(*p);
            }
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Sensors
