// Runs the benchmarks, then prints one line per goal: the engine path's time over its baseline's,
// both measured in this run (medians of the repetitions).
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

namespace {

// Ties benchmark names to limits and judges them once everything has run. The reporter is passed
// to the benchmark library, which calls it with finished runs; it prints them as usual and files
// their times by function name. Only after that does main walk the goal table, ask the reporter
// for both times of each goal and divide them. A limit above zero gives a verdict, any other just
// a ratio. The names are plain strings, so one that matches no measured benchmark shows up as "not
// measured" rather than failing the build.
struct Goal {
    const char* name;
    const char* engine;
    const char* baseline;
    double limit;  // <= 0: reported only
};

// Goals are printed in this order. A benchmark may appear in several rows, as engine side in one
// and baseline in another, and is still run only once for all of them.
constexpr Goal kGoals[] = {
    {"update dispatch, 10000 behaviours vs virtual calls", "BM_Update_World",
     "BM_Update_VirtualLoop", 1.2},
    {"update dispatch, 10000 behaviours vs virtual calls on 16-byte objects", "BM_Update_World",
     "BM_Update_VirtualLoopSmall", 0},
    {"idle frame, 100000 waiting sequences vs none", "BM_Frame_100kWaiting", "BM_Frame_NoSequences",
     1.05},
    {"resume 100000 sequences vs a bare coroutine loop resuming and re-queueing 100000 frames",
     "BM_Resume_Sequences", "BM_Resume_BareCoroutines", 2.0},
    {"resume 100000 sequences vs std::function calls", "BM_Resume_Sequences",
     "BM_Resume_StdFunction", 0},
    {"scene load, 10000 objects x 3 components vs nlohmann::json parse", "BM_Scene_Build",
     "BM_Scene_JsonParse", 3.0},
    {"scene load, 10000 objects x 3 components vs parse plus the JSON tree's teardown",
     "BM_Scene_Build", "BM_Scene_JsonParseAndDrop", 2.0},
    {"first frame after loading 100000 static boxes vs the tenth", "BM_Statics_FirstFrame",
     "BM_Statics_TenthFrame", 3.0},
    {"idle frame, 100000 static boxes vs an empty scene (reported per object below)",
     "BM_Statics_IdleFrame", "BM_Empty_IdleFrame", 0},
    {"SendMessage to 10 components vs direct call", "BM_Message_SendMessage", "BM_Message_Direct",
     0},
    {"physics step, 1000 bodies among 5000 triggers vs Bullet step", "BM_Physics_Step",
     "BM_Physics_BulletStep", 1.5},
    {"NavMesh::CalculatePath vs findNearestPoly + findPath + findStraightPath",
     "BM_Nav_CalculatePath", "BM_Nav_PathDetour", 1.2},
    {"100 agents, 60 frames vs the same dtPathCorridor calls", "BM_Nav_Agents",
     "BM_Nav_AgentsCorridor", 1.2},
    {"100 agents, 60 frames vs dtCrowd::update", "BM_Nav_Agents", "BM_Nav_AgentsDtCrowd", 0},
    {"sight pass, 100 sensors x 3 points among 2000 boxes vs Bullet sweeps", "BM_Sight_Pass",
     "BM_Sight_BulletSweeps", 1.3},
    {"frame of 100 chasing monsters vs the same Bullet sweeps and Detour corridor updates",
     "BM_Monsters_Frame100", "BM_Monsters_Direct100", 1.5},
    {"frame of 1000 chasing monsters vs the same Bullet sweeps and Detour corridor updates",
     "BM_Monsters_Frame1000", "BM_Monsters_Direct1000", 1.5},
    {"frame of 1000 chasing monsters vs the frame of 100", "BM_Monsters_Frame1000",
     "BM_Monsters_Frame100", 11.0},
    {"1000 objects playing clips of 3 curves vs evaluating the curves directly", "BM_Anim_Clips",
     "BM_Anim_CurvesDirect", 1.2},
    {"1000 animators, 4 states, 3 parameters vs a plain transition loop", "BM_Anim_Animators",
     "BM_Anim_TransitionLoop", 1.5},
    {"1000 animators as above, parameters set by name", "BM_Anim_AnimatorsByName",
     "BM_Anim_TransitionLoop", 0},
    {"UI frame, 500 elements laid out and hit-tested vs the same rect math in a flat loop",
     "BM_Ui_Frame", "BM_Ui_FlatRects", 0},
    {"gaze selection, a ray a frame among 2000 colliders (200 interactables) vs a Bullet ray",
     "BM_Gaze_Selection", "BM_Gaze_BulletRay", 1.2},
    {"prefs flush at a scene switch (4 changed keys) vs the switch to MainMenu",
     "BM_Prefs_SwitchFlush", "BM_Scene_Switch", 0},
    {"1000 insects walking on their patch vs a loop moving the same transforms", "BM_Insects_Swarm",
     "BM_Insects_PlainLoop", 1.3},
    {"100 flickering lights and 100 dissolves advancing a frame vs plain loops",
     "BM_Effects_FlickerAndDissolve", "BM_Effects_PlainLoops", 1.3},
    {"Level1 frame at 1280x720, game and renderer vs a bare GL ES loop of the same draws",
     "BM_Render_Level1", "BM_Render_BareGl", 1.3},
    {"headless Level1 frame, runner with the renderer linked vs a bare Tick",
     "BM_Headless_Level1Runner", "BM_Headless_Level1Tick", 1.02},
};

// Prints the usual table and keeps each benchmark's time per iteration, in seconds.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    explicit CollectingReporter(OutputOptions o) : ConsoleReporter(o) {}
    // Called by the library with each group of finished runs. The base class prints them first, so
    // the table looks the same as without this class.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A benchmark that ended in SkipWithError has no usable time. Leaving it out makes its
            // goals read "not measured" instead of comparing a broken run.
            if (r.error_occurred) continue;
            // The bare function name, without the suffixes for iterations or repetitions that the
            // full name carries, so that it equals the names in the goal table.
            const std::string name = r.run_name.function_name;
            // The adjusted time is in the benchmark's own unit, and benchmarks use different ones.
            // Dividing by the unit's multiplier brings them all to seconds: 250 in microseconds is
            // 250 / 1e6 = 0.00025.
            const double seconds =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Aggregate) {
                // Mean, deviation and other aggregates are dropped here, so they never mix with
                // the single runs.
                if (r.aggregate_name == "median") median_[name] = seconds;
            } else {
                single_[name].push_back(seconds);
            }
        }
    }
    // The median of the repetitions, or the mean of the runs when there was no aggregate.
    bool Time(const std::string& name, double& out) const {
        // The median wins even if single runs were kept too. If neither exists the result is false
        // and out is left as it was.
        if (auto it = median_.find(name); it != median_.end()) {
            out = it->second;
            return true;
        }
        auto it = single_.find(name);
        if (it == single_.end() || it->second.empty()) return false;
        double sum = 0;
        for (double t : it->second) sum += t;
        out = sum / static_cast<double>(it->second.size());
        return true;
    }

  private:
    // Keyed by function name; a later median under the same name replaces the earlier one.
    std::map<std::string, double> median_;
    std::map<std::string, std::vector<double>> single_;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever is left for the next line is unknown
    // and ends the program before anything is measured.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Colour codes are written only to a terminal, which keeps them out of a pipe or a log file.
    CollectingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    for (const Goal& g : kGoals) {
        double engine = 0, baseline = 0;
        // Either time is missing when a command-line filter left that benchmark out or it failed.
        // The baseline test also keeps the division below from dividing by zero.
        if (!reporter.Time(g.engine, engine) || !reporter.Time(g.baseline, baseline) ||
            baseline <= 0) {
            std::printf("%s: not measured\n", g.name);
            continue;
        }
        // The verdict uses the full ratio, not the two decimals printed: 1.204 against a limit of
        // 1.2 shows as 1.20 and still counts as MISSED.
        const double ratio = engine / baseline;
        if (g.limit > 0)
            std::printf("%s: ratio %.2f (goal <= %.2f) %s\n", g.name, ratio, g.limit,
                        ratio <= g.limit ? "OK" : "MISSED");
        else
            std::printf("%s: ratio %.2f (reported, no goal)\n", g.name, ratio);
    }
    double idle = 0, empty = 0;
    // Subtracting the empty scene leaves the cost of the boxes alone. The divisor is the true
    // count, 316 * 316, and must follow kSide in StaticWorldBench.cpp. For example, 1.1 ms against
    // 0.1 ms gives 1e6 ns / 99856, about 10.01 ns per object.
    if (reporter.Time("BM_Statics_IdleFrame", idle) && reporter.Time("BM_Empty_IdleFrame", empty))
        std::printf("idle frame of 100000 static boxes: %.2f ns per object over an empty scene\n",
                    (idle - empty) * 1e9 / 99856.0);
    // Reuses both variables safely, because the line is printed only when both calls have just
    // written them.
    if (reporter.Time("BM_Statics_IdleStep", idle) && reporter.Time("BM_Empty_IdleStep", empty))
        std::printf("physics step of 100000 static boxes: %.2f ns per object over an empty one\n",
                    (idle - empty) * 1e9 / 99856.0);
    std::printf("%s\n", bench::SequenceMemoryLine().c_str());
    std::fflush(stdout);
    // A missed goal does not change the exit code; a script has to read the printed lines.
    return 0;
}
