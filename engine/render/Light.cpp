#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Light::Describe(ClassBuilder<Light>& c) {
    c.field("lightType", &Light::type)  // "type" names the component in scenes
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

void Light::Awake() {
    seenColor = color;
    seenIntensity = intensity;
    wokeInFrame_ = Time::frameCount();
    RenderScene::Add(this);
}
void Light::OnEnable() {
    // A flickering light switches every few frames: its path is spelled out only when traced.
    if (Time::frameCount() != wokeInFrame_ && Trace::Wanted())
        Trace::Add("light", gameObject().Path(), "on");
}
void Light::OnDisable() {
    if (Trace::Wanted()) Trace::Add("light", gameObject().Path(), "off");
}

}  // namespace engine
