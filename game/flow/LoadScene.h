#pragma once
#include <memory>
#include <string>

#include "engine/Engine.h"

namespace game {

// A loader with a progress bar, driven by the save-slot kit's menu: it sets `isLoading` and
// starts the sequence "_Start" by name.
class LoadScene : public engine::Behaviour {
  public:
    // The running load; not a scene field, the sequence fills it.
    std::shared_ptr<engine::AsyncOperation> async;
    bool isLoading = false;
    std::string levelName;
    engine::Ref<engine::Image> lineBar;  // its width shows the progress

    // Registered as "_Start", the name the menu starts it by.
    engine::Sequence StartLoading();
    void Update();

    static void Describe(engine::ClassBuilder<LoadScene>& c);
};

}  // namespace game
