/*
 * Loads a named scene in the background and stretches a bar to match. The sequence and Update
 * share the operation held in async.
 */
#include "game/flow/LoadScene.h"

namespace game {

using namespace engine;

namespace {
// The bar's full width in pixels.
constexpr float kBarWidth = 722;
}  // namespace

Sequence LoadScene::StartLoading() {
    async = SceneManager::LoadSceneAsync(levelName);
    while (!async->isDone) co_await NextFrame();
    isLoading = false;
}

void LoadScene::Update() {
    // The flag can be set before the sequence has filled async, so both are checked.
    if (!isLoading || !async) return;
    RectTransform& bar = lineBar->rectTransform();
    // Only the width changes: a progress of 0.5 gives 361 pixels.
    bar.sizeDelta = {async->progress * kBarWidth, bar.sizeDelta.y};
}

void LoadScene::Describe(ClassBuilder<LoadScene>& c) {
    c.field("isLoading", &LoadScene::isLoading)
        .field("levelName", &LoadScene::levelName)
        .field("lineBar", &LoadScene::lineBar)
        .method("_Start", &LoadScene::StartLoading);
}

}  // namespace game
