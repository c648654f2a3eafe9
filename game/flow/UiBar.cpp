/*
 * Registers the bar's size as a field under the name "size".
 */
#include "game/flow/UiBar.h"

namespace game {

void UiBar::Describe(engine::ClassBuilder<UiBar>& c) {
    c.field("size", &UiBar::size);
}

}  // namespace game
