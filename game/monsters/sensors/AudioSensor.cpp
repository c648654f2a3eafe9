#include "game/monsters/sensors/AudioSensor.h"

#include "game/monsters/sensors/ProviderList.h"

namespace Sensors {

using engine::Collider;

void AudioSensor::Describe(engine::ClassBuilder<AudioSensor>& c) {
    // The pause is made by the sensor itself, never by a scene.
    c.field("threshold", &AudioSensor::threshold)
        .field("onDetected", &AudioSensor::onDetected)
        .field("dataProviders", &AudioSensor::dataProviders);
}

void AudioSensor::OnEnable() {
    waitForSeconds = engine::Wait(kCyclePause);
    StartSequence(Listen());
}

void AudioSensor::OnDisable() {
    waitForSeconds.reset();
    StopAllSequences();
}

void AudioSensor::OnTriggerEnter(Collider& other) {
    auto* provider = other.GetComponent<AudioSensorDataProvider>();
    if (!provider || Contains(dataProviders, provider)) return;
    dataProviders.push_back(provider);
}

void AudioSensor::OnTriggerExit(Collider& other) {
    if (auto* provider = other.GetComponent<AudioSensorDataProvider>())
        Remove(dataProviders, provider);
}

engine::Sequence AudioSensor::Listen() {
    for (;;) {
        std::erase_if(dataProviders, [](const auto& r) { return !r; });
        // One provider a frame; by index, re-reading the size, as the volume may change the
        // list between frames.
        for (size_t i = 0; i < dataProviders.size(); ++i) {
            AudioSensorDataProvider* p = dataProviders[i].get();
            if (!p) continue;
            if (p->GetVolume(transform().position()) >= threshold) onDetected.Invoke(p);
            co_await engine::NextFrame();
        }
        // A listener may have disabled the sensor during this step: the pause is gone then and
        // the stopped sequence ends at this wait.
        co_await waitForSeconds.value_or(engine::Wait(kCyclePause));
    }
}

}  // namespace Sensors
