#pragma once
#include <string>

namespace engine {

// Work that finishes over later frames (an asynchronous scene load); a sequence can wait on it.
class AsyncOperation {
  public:
    float progress = 0;  // 0..1
    bool isDone = false;
    bool failed = false;
    bool allowSceneActivation = true;
    std::string sceneName;
};

}  // namespace engine
