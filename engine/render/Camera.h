#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/FieldTraits.h"

namespace engine {

template <class T>
class ClassBuilder;

// A viewpoint. The main camera is the first enabled camera tagged "MainCamera".
class Camera : public Behaviour {
  public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f, farClipPlane = 1000;
    float depth = 0;
    bool orthographic = false;
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    Rect rect{0, 0, 1, 1};       // normalised viewport
    LayerMask cullingMask{~0u};  // the layers it draws; scenes write a list of layer names

    // Screen coordinates: pixels, origin bottom left.
    Ray ScreenPointToRay(Vec2 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;  // z: distance in front of the camera
    float aspect() const;

    static Camera* main();
    static std::vector<Camera*> allCameras();

    void OnEnable();
    void OnDisable();
    static void Describe(ClassBuilder<Camera>& c);
};

}  // namespace engine
