#pragma once
// The event lists sensors report through; each is nothing but the typed list, so scenes bind
// listeners to them like to any event list.
#include "engine/reflect/Event.h"

namespace Sensors {

class AudioSensorDataProvider;
class VisualSensorDataProvider;
class TouchSensorDataProvider;
class DamageSensorDataProvider;

class AudioEvent : public engine::Event<AudioSensorDataProvider*> {};
class VisiblityEvent : public engine::Event<VisualSensorDataProvider*> {};
class TouchEvent : public engine::Event<TouchSensorDataProvider*> {};
class DamageEvent : public engine::Event<DamageSensorDataProvider*> {};

}  // namespace Sensors
