#include "game/monsters/sensors/TouchSensor.h"

#include "game/monsters/sensors/ProviderList.h"

namespace Sensors {

void TouchSensor::Describe(engine::ClassBuilder<TouchSensor>& c) {
    c.field("onTouchStart", &TouchSensor::onTouchStart)
        .field("onTouchEnd", &TouchSensor::onTouchEnd)
        .field("providers", &TouchSensor::providers);
}

void TouchSensor::OnTriggerEnter(engine::Collider& other) {
    auto* provider = other.GetComponent<TouchSensorDataProvider>();
    if (!provider || Contains(providers, provider)) return;
    std::erase_if(providers, [](const auto& r) { return !r; });  // destroyed ones, skipped
    providers.push_back(provider);
    onTouchStart.Invoke(provider);
}

void TouchSensor::OnTriggerExit(engine::Collider& other) {
    auto* provider = other.GetComponent<TouchSensorDataProvider>();
    // A provider on its way out of the world is never reported; its entry is skipped.
    if (!provider || provider->gameObject().destroying()) return;
    if (Remove(providers, provider)) onTouchEnd.Invoke(provider);
}

}  // namespace Sensors
