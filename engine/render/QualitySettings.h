/*
 * Declares the quality level, its names and static access to them.
 */
#pragma once
#include <string>
#include <vector>

namespace engine {

struct QualityState {
    std::vector<std::string> names{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    // Index into `names`, counted from 0: 3 is "Good". Writing it through state() skips the clamp
    // and trace of SetQualityLevel.
    int level = 3;
    int vSyncCount = 0;
    int antiAliasing = 0;
};

class QualitySettings {
  public:
    static int GetQualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();
    static QualityState& state();
};

}  // namespace engine
