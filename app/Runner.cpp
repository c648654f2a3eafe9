/*
 * Runs the game frame by frame at a fixed frame length, plays a script's timed lines against it
 * and turns the outcome into an exit code. RunGame refuses bad options first, builds the
 * application, applies the leading preference lines, boots the first scene and then loops: due
 * lines are executed, the frame ticks, and the walk in progress is followed. A Player carries out
 * the lines, and the trace listener feeds it the events its trace and destruction checks look back
 * on. A failed line does not stop the run; it is counted in the shared RunResult, which decides
 * the exit code. Every way out of the frame loop leads to a last save of the preference store.
 */
#include "app/Runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <set>

#include "app/ObjectLookup.h"
#include "app/StopSignals.h"
#include "app/TempFolder.h"
#include "engine/Engine.h"
#include "engine/core/Playable.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/TapPicking.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/Project.h"
#include "engine/ui/UiSystem.h"
#include "framework/player/FirstPersonController.h"
#include "game/register.h"

namespace runner {

namespace {

// Slack for comparing clock times, since sums of frame lengths are not exact: 0.1 + 0.2 gives
// 0.30000000000000004, which should still count as 0.3.
constexpr double kTimeEpsilon = 1e-9;
// Absolute, unlike kFieldTolerance, which grows with the expected value. It absorbs the loss of
// storing a decimal as a float: 0.1 becomes about 0.1000000015 when widened to double.
constexpr double kPrefFloatTolerance = 1e-4;
// Tap and ClickUi share this finger id, and a script's own `touch 0 ...` lines use the same one.
constexpr int kTapFinger = 0;

// The word becomes the subject of a "log" trace event, so `expect-trace log warning` can find
// warnings by it. Changing a word changes what scripts match.
const char* LogTypeName(engine::LogType t) {
    switch (t) {
        case engine::LogType::Error:
            return "error";
        case engine::LogType::Warning:
            return "warning";
        case engine::LogType::Info:
            return "info";
    }
    // Reached only by a value outside the enumerators; the switch returns for each named one.
    return "info";
}

// The empty braces give every field its default, so those a kind does not use hold no garbage.
engine::InputEvent MakeEvent(engine::InputEvent::Kind kind) {
    engine::InputEvent e{};
    e.kind = kind;
    return e;
}

engine::InputEvent TouchEvent(int id, engine::TouchPhase phase, engine::Vec2 at) {
    auto e = MakeEvent(engine::InputEvent::Kind::Touch);
    e.touchId = id;
    e.phase = phase;
    e.position = at;
    return e;
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// For messages and the trace; arrival and nearness are decided on the unrounded position. A
// coordinate of -0.004 shows as 0.00, while -0.006 shows as -0.01.
std::string Position(engine::Vec3 p) {
    // Values that round to zero print as 0.00, never -0.00.
    auto shown = [](float v) { return std::abs(v) < 0.005f ? 0.f : v; };
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", shown(p.x), shown(p.y), shown(p.z));
}

std::string BuildListNames(const engine::Project& p) {
    std::string s;
    for (auto& b : p.buildList) s += (s.empty() ? "" : ", ") + b.name;
    return s.empty() ? "(empty)" : s;
}

// Plays the lines of one script against a running Application.
class Player {
  public:
    // Keeps references, so all four must outlive the Player. The script's lines must also stay
    // where they are, because a walk holds a pointer to the line that began it.
    Player(engine::Application& app, const PlayScript& script, std::ostream& err, RunResult& result)
        : app_(app), script_(script), err_(err), result_(result) {}

    // Runs one line. False when the line ends the run (quit).
    bool Execute(const PlayLine& l) {
        // expect-trace looks at what happened since the previous line ran; lines of one time
        // are one moment and share what the moment before them began with.
        if (!momentLine_ || l.time > momentTime_) {
            // Drops what came before the previous moment and keeps the events since it began. With
            // lines at 5 s, 7 s and 9 s, the first line at 9 s erases the events from before 7 s,
            // so a check at 9 s sees everything from 7 s on. On the first line momentStart_ is 0
            // and nothing is erased.
            window_.erase(window_.begin(), window_.begin() + static_cast<long>(momentStart_));
            // Has to be read before momentLine_ is overwritten below: it names the line the kept
            // events start from, for the "since line N" of a message.
            windowLine_ = momentLine_;
            momentStart_ = window_.size();
            momentTime_ = l.time;
            // Also marks that a first moment exists. File lines count from 1, so 0 can stand for
            // no line yet, which lets a first line at 0 s open a moment although its time is not
            // above momentTime_.
            momentLine_ = l.line;
        }
        // Recorded before the line runs, so the events it causes follow it in the trace.
        app_.trace().Add("play", l.text);
        switch (l.op) {
            case PlayOp::Tap:
                Tap(l);
                break;
            case PlayOp::Click:
                Click(l);
                break;
            case PlayOp::KeyDown:
            case PlayOp::KeyUp: {
                auto e = MakeEvent(l.op == PlayOp::KeyDown ? engine::InputEvent::Kind::KeyDown
                                                           : engine::InputEvent::Kind::KeyUp);
                e.key = l.key;
                // Input from key, touch, axis, accel, tap and UI click lines is queued rather than
                // acted on here. RunGame executes lines ahead of the Tick, so the coming frame is
                // the one to take it up.
                app_.Get<engine::InputState>().Queue(e);
                break;
            }
            case PlayOp::Touch:
                app_.Get<engine::InputState>().Queue(TouchEvent(l.touchId, l.phase, l.point));
                break;
            case PlayOp::Axis: {
                auto e = MakeEvent(engine::InputEvent::Kind::Axis);
                e.axis = l.name;
                e.value = l.number;
                app_.Get<engine::InputState>().Queue(e);
                break;
            }
            case PlayOp::WalkTo:
                WalkTo(l);
                break;
            case PlayOp::Call:
                Call(l);
                break;
            case PlayOp::ExpectScene: {
                const std::string& now = app_.Get<engine::SceneManager>().active().name;
                // Compares the whole name, case included, with the scene that is active at this
                // moment.
                if (now != l.name)
                    Fail(l, "expected scene " + Quoted(l.name) + ", got " + Quoted(now));
                break;
            }
            case PlayOp::ExpectActive:
                ExpectActive(l);
                break;
            case PlayOp::ExpectPref:
                ExpectPref(l);
                break;
            case PlayOp::ExpectLog:
                // Asks the log itself and not window_, so this check is not bound to the time
                // since the previous line as expect-trace is.
                if (!app_.log().Contains(l.name))
                    Fail(l, "expected a log line containing \"" + l.name + "\", got none in " +
                                std::to_string(app_.log().entries().size()) + " lines");
                break;
            case PlayOp::ExpectNear:
                ExpectNear(l);
                break;
            case PlayOp::SetPref:
                SetPref(l);
                break;
            case PlayOp::Quit:
                // Tells RunGame to leave its loop at once. Checks written after the quit line are
                // then reported as failures, since they did not get to run.
                return false;
            case PlayOp::ExpectField:
                ExpectField(l);
                break;
            case PlayOp::ExpectPlaying:
            case PlayOp::ExpectStopped:
                // One method serves both commands and tells them apart by l.op, as ExpectTrace
                // does for its pair.
                ExpectPlaying(l);
                break;
            case PlayOp::ExpectTrace:
            case PlayOp::ExpectNoTrace:
                ExpectTrace(l);
                break;
            case PlayOp::ExpectDestroyed:
                ExpectDestroyed(l);
                break;
            case PlayOp::SetActive:
                SetActive(l);
                break;
            case PlayOp::SetEnabled:
                SetEnabled(l);
                break;
            case PlayOp::ExpectScreen: {
                auto& screen = app_.Get<engine::ScreenState>();
                if (screen.width != l.width || screen.height != l.height)
                    Fail(l, fmt::format("expected the screen {}x{}, got {}x{}", l.width, l.height,
                                        screen.width, screen.height));
                break;
            }
            case PlayOp::Accel:
                // The parsed X Y Z of an accel line sits in target, the same field that walk-to
                // and expect-near use.
                QueueAccel(l.target);
                break;
            case PlayOp::Shake:
                // A burst of strong readings, side to side, then the device at rest again: one
                // frame's events, so a shake counter sees a single shake in its period.
                for (int i = 0; i < kShakeReadings; ++i)
                    QueueAccel({i % 2 ? -kShakeStrength : kShakeStrength, 0, -1});
                QueueAccel({0, 0, -1});
                break;
        }
        return true;
    }

    // Every trace event of the run passes here (the trace itself keeps none).
    void Observe(const engine::TraceEvent& e) {
        // Paths must be collected now: once the objects are gone, ExpectDestroyed has nothing left
        // to ask but destroyed_.
        if (e.kind == "object-destroyed") {
            // The object and its children are still there while it is being destroyed.
            std::string below = e.subject + "/";
            for (engine::GameObject* o : app_.world().Objects()) {
                std::string p = o->Path();
                if (p == e.subject || p.starts_with(below)) destroyed_.insert(std::move(p));
            }
        }
        // Left out of window_ because a play event holds the text of a script line; a check could
        // otherwise be met by the words of the script instead of by what the game did.
        if (e.kind == "play") return;
        window_.push_back(e);
        // A long stretch without lines keeps its latest events only.
        if (window_.size() > kTraceWindowLimit) {
            // Cuts down to half the limit so that the costly erase at the front is rare: at 200001
            // events 100001 are dropped and 100000 stay, which leaves room for 100000 more before
            // the next cut.
            size_t drop = window_.size() - kTraceWindowLimit / 2;
            window_.erase(window_.begin(), window_.begin() + static_cast<long>(drop));
            // The index has to move with the events it points at: 150000 becomes 49999 after a
            // drop of 100001. When the moment's own start was dropped it becomes 0, and the next
            // moment then erases nothing.
            momentStart_ = momentStart_ > drop ? momentStart_ - drop : 0;
        }
    }

    // Releases of last frame's taps, queued before the next frame.
    void QueueReleases() {
        // RunGame calls this before it runs the lines of a frame, so a tap's press and release
        // fall in different frames, and the release is queued ahead of any new press by the same
        // finger.
        for (auto& e : releases_) app_.Get<engine::InputState>().Queue(e);
        releases_.clear();
    }

    // Counts the failure, writes it as FILE:LINE: message and adds a "play-failed" event; the run
    // goes on. That event comes back through Observe and may reallocate or trim window_, so
    // pointers and iterators into window_ must not be used after this call.
    void Fail(const PlayLine& l, const std::string& message) {
        ++result_.failed;
        err_ << script_.file << ":" << l.line << ": " << message << "\n";
        app_.trace().Add("play-failed", l.text, message);
    }

    // After each frame: ends the walk in progress once the player has arrived, or has come no
    // closer for kWalkBlockedAfter seconds.
    void FollowWalk() {
        // The tests below are in a deliberate order: controller gone, arrived, stopped early, came
        // closer, and at last blocked. Each of them settles the frame, so a later test may rely on
        // the earlier ones having failed.
        if (!walk_) return;
        // Refers to the script's line, not to anything inside walk_, so it stays valid after
        // EndWalk has emptied walk_.
        const PlayLine& l = *walk_->line;
        // The reference yields null once the controller has been destroyed; it is asked again
        // every frame for that reason.
        framework::FirstPersonController* fpc = walk_->controller.get();
        if (!fpc) {
            EndWalk();
            Fail(l,
                 l.text + ": the player's FirstPersonController was destroyed before it arrived");
            return;
        }
        const engine::Vec3 at = fpc->transform().position();
        const float distance = fpc->HorizontalDistanceTo(l.target);
        // Real time, not game time: with a time scale of 0 the game clock stands still and a
        // blocked walk would not run out.
        const double now = app_.time().unscaledTime;
        // Tested before walking(), so a controller that has already halted within the arrival
        // distance counts as arrived and not as stopped short.
        if (distance <= framework::FirstPersonController::kArriveDistance) {
            fpc->StopWalking();
            EndWalk();
            app_.trace().Add("walk-arrived", l.text, Position(at));
            return;
        }
        // Something other than this class ended the walk away from the target. There is no call to
        // StopWalking because the controller is idle already.
        if (!fpc->walking()) {
            EndWalk();
            Fail(l, l.text + ": stopped at " + Position(at) + " before it arrived");
            return;
        }
        // Progress is measured against the best distance so far, not the last frame's. A player
        // that gets to 3 from the target, drifts to 4 and returns to 3 has gained nothing, so
        // pacing along a wall still ends as blocked.
        if (distance < walk_->closest - kWalkProgress) {
            walk_->closest = distance;
            walk_->lastProgress = now;
            return;
        }
        if (now - walk_->lastProgress < kWalkBlockedAfter - kTimeEpsilon) return;
        // Adds the first cause that applies to the message; it stays empty when the player is
        // simply held up by the scene.
        std::string why;
        if (!fpc->isActiveAndEnabled())
            why = " (its FirstPersonController is disabled or on an inactive object)";
        else if (!fpc->characterController)
            why = " (its FirstPersonController has lost its CharacterController)";
        else if (app_.time().timeScale <= 0)
            why = " (game time stands still: the time scale is 0)";
        // The controller must be told as well, or it would keep steering the player while later
        // lines run.
        fpc->StopWalking();
        EndWalk();
        Fail(l, l.text + ": blocked at " + Position(at) + why);
    }

    // RunGame keeps the run going past the last line while this is true.
    bool walking() const { return walk_.has_value(); }
    // In real seconds, 0 before any walk has ended. RunGame counts the closing grace from here
    // when it is later than the last line's.
    double walkEndedAt() const { return walkEndedAt_; }

    // A walk still going when the run ends never arrived.
    void AbandonWalk(const std::string& endReason) {
        // Called after the last frame, so the controller is not told to stop. When it was
        // destroyed in the meantime the position is left out of the message.
        if (!walk_) return;
        const PlayLine& l = *walk_->line;
        std::string at;
        if (auto* fpc = walk_->controller.get())
            at = " at " + Position(fpc->transform().position());
        EndWalk();
        Fail(l, fmt::format("{}: still walking{} when the run ended at {:.3f} s ({})", l.text, at,
                            app_.time().unscaledTime, endReason));
    }

  private:
    // Even readings go to +2.5 and odd ones to -2.5, so eight make four swings to each side.
    static constexpr int kShakeReadings = 8;
    static constexpr float kShakeStrength = 2.5f;        // in g, side to side
    // Bounds the length of a message: of 12 matching events the first 5 are listed, followed by
    // "and 7 more".
    static constexpr size_t kTraceShown = 5;             // events of a kind listed in a message
    static constexpr size_t kTraceWindowLimit = 200000;  // events kept for trace checks

    void QueueAccel(engine::Vec3 a) {
        auto e = MakeEvent(engine::InputEvent::Kind::Accel);
        e.accel = a;
        app_.Get<engine::InputState>().Queue(e);
    }

    // How a script names an object: a bare name is the last step of a path, a path matches the
    // whole path or its end.
    static bool NameMatches(const std::string& path, std::string_view name) {
        // For the path "House/Room/Door", the names "Door" and "Room/Door" match, while "oor" and
        // "om/Door" do not, since a match has to begin at a step of the path.
        if (path == name) return true;
        if (name.find('/') == std::string_view::npos) {
            size_t slash = path.rfind('/');
            return slash != std::string::npos && std::string_view(path).substr(slash + 1) == name;
        }
        // The size test comes first so that the index of the character before the match cannot
        // wrap below zero.
        return path.size() > name.size() && path.ends_with(name) &&
               path[path.size() - name.size() - 1] == '/';
    }

    static std::string ComponentList(const engine::GameObject& obj) {
        std::string s;
        for (auto& c : obj.components()) s += (s.empty() ? "" : ", ") + c->typeName();
        return s.empty() ? "none" : s;
    }

    // Any object of that name, active or not; a failure when none.
    engine::GameObject* RequireAny(const PlayLine& l, const std::string& name) {
        // Passing true lets the lookup return inactive objects too. A null result has already been
        // reported through Fail, so callers just return.
        if (auto* obj = FindObject(app_.world(), name, true)) return obj;
        Fail(l, "expected an object " + Quoted(name) + ", got none in the running scenes");
        return nullptr;
    }

    engine::Component* RequireComponent(const PlayLine& l, engine::GameObject& obj,
                                        const std::string& cls) {
        // Like RequireAny, reports the failure itself; the message lists the components the object
        // does have, which shows up a misspelled class.
        if (auto* c = obj.GetComponentByName(cls)) return c;
        Fail(l, "expected a component " + cls + " on " + Quoted(obj.Path()) +
                    ", got none (it has " + ComponentList(obj) + ")");
        return nullptr;
    }

    // Writes a value much as a script would: "none" for a null object, a path for a live one and
    // [x,y,z] for a vector, so that an expectation can be corrected from the message.
    static std::string Describe(const engine::Value& v) {
        if (auto* o = std::get_if<engine::Object*>(&v.v)) {
            if (!*o) return "none";
            if (auto* go = dynamic_cast<engine::GameObject*>(*o)) return Quoted(go->Path());
            if (auto* c = dynamic_cast<engine::Component*>(*o))
                return c->typeName() + " on " + Quoted(c->gameObject().Path());
            return Quoted((*o)->name);
        }
        if (auto* p = std::get_if<engine::Vec3>(&v.v))
            return fmt::format("[{},{},{}]", p->x, p->y, p->z);
        return v.ToString();
    }

    static bool Close(double got, double want) {
        // The allowance is 0.0001 up to an expected value of 1 and grows beyond it: 0.5 when 5000
        // is expected. Not-a-number is never close, as the comparison is false for it.
        return std::abs(got - want) <= kFieldTolerance * std::max(1.0, std::abs(want));
    }

    // Whether a described value is what the script wrote.
    static bool Matches(const engine::Value& got, const ScriptArg& want) {
        // One overload per kind of value. The type held by the game decides how the script's token
        // is read, not the other way round: an int 5 accepts `5.0`, whereas a string "5" accepts
        // the text 5 but not 5.0.
        struct V {
            const ScriptArg& w;
            bool Number(double g) const {
                // Quotes mean text, so `"5"` does not equal the number 5.
                if (w.quoted || w.isRef) return false;
                double d = 0;
                auto [p, ec] =
                    std::from_chars(w.written.data(), w.written.data() + w.written.size(), d);
                // The whole token has to be used up by the number: `5m` parses as 5 but is refused
                // because the m is left over.
                return ec == std::errc() && p == w.written.data() + w.written.size() && Close(g, d);
            }
            // An empty value matches nothing; ExpectField reports that case on its own before it
            // comes here.
            bool operator()(std::monostate) const { return false; }
            bool operator()(int i) const { return Number(i); }
            bool operator()(float f) const { return Number(f); }
            bool operator()(bool b) const {
                auto* wb = std::get_if<bool>(&w.value.v);
                return !w.quoted && wb && *wb == b;
            }
            // Compares the token's text, so `5` and `"5"` both match a string field that holds 5.
            bool operator()(const std::string& s) const { return !w.isRef && s == w.written; }
            bool operator()(engine::Vec3 p) const {
                auto* wp = std::get_if<engine::Vec3>(&w.value.v);
                return wp && Close(p.x, wp->x) && Close(p.y, wp->y) && Close(p.z, wp->z);
            }
            bool operator()(engine::Object* o) const {
                if (w.quoted) return false;
                // An unquoted word without @ is also taken as an object's name, so `Door` and
                // `@Door` both match a reference to that object.
                const std::string& name = w.isRef ? w.refPath : w.written;
                // A reference that is not set is expected by the bare word none or null. An @
                // reference names an object, so it cannot match a null.
                if (!o) return !w.isRef && (name == "none" || name == "null");
                if (auto* go = dynamic_cast<engine::GameObject*>(o))
                    return w.refType.empty() && NameMatches(go->Path(), name);
                if (auto* c = dynamic_cast<engine::Component*>(o))
                    return (w.refType.empty() || c->typeName() == w.refType) &&
                           NameMatches(c->gameObject().Path(), name);
                // Objects that are neither a game object nor a component have no path, so their
                // plain name has to be equal.
                return !w.isRef && o->name == name;
            }
        };
        return std::visit(V{want}, got.v);
    }

    void ExpectField(const PlayLine& l) {
        engine::GameObject* obj = RequireAny(l, l.name);
        if (!obj) return;
        engine::Component* c = RequireComponent(l, *obj, l.component);
        if (!c) return;
        std::string what = l.component + "." + l.field + " of " + Quoted(obj->Path());
        // No value at all means no such field or property, while an empty one means it exists but
        // has a type scripts cannot hold. The two cases get different messages below.
        std::optional<engine::Value> got = c->classInfo()->Read(c, l.field);
        // Every behaviour has its switch, described or not.
        if (!got && l.field == "enabled")
            if (auto* b = dynamic_cast<engine::Behaviour*>(c)) got = engine::Value(b->enabled());
        if (!got) {
            Fail(l, "expected " + what + " = " + l.value +
                        ", got no field or property of that "
                        "name");
            return;
        }
        if (got->empty()) {
            const engine::FieldInfo* f = c->classInfo()->FindField(l.field);
            Fail(l, "expected " + what + " = " + l.value + ", got a field of type " +
                        (f ? f->typeName : std::string("unknown")) +
                        ", which a script cannot compare");
            return;
        }
        // The parser gives expect-field exactly one argument. A line without it would make at()
        // throw, which RunGame's catch turns into a failed run.
        if (!Matches(*got, l.args.at(0)))
            Fail(l, "expected " + what + " = " + l.value + ", got " + Describe(*got));
    }

    void ExpectPlaying(const PlayLine& l) {
        engine::GameObject* obj = RequireAny(l, l.name);
        if (!obj) return;
        bool wantPlaying = l.op == PlayOp::ExpectPlaying;
        std::string found;
        bool any = false, playing = false;
        // Goes through all components without stopping at the first that plays, because the
        // message describes each player found.
        for (auto& c : obj->components()) {
            auto* p = dynamic_cast<const engine::Playable*>(c.get());
            if (!p) continue;
            any = true;
            // One component playing is enough: expect-playing needs at least one, expect-stopped
            // needs none. Without a clip name, any clip counts.
            playing = playing || (l.value.empty() ? p->IsPlayingAny() : p->IsPlayingClip(l.value));
            found += (found.empty() ? "" : "; ") + c->typeName() + " " + p->DescribePlaying();
        }
        std::string clip = l.value.empty() ? std::string("anything") : Quoted(l.value);
        std::string want = "expected " + Quoted(obj->Path()) +
                           (wantPlaying ? " to be playing " : " to have stopped playing ") + clip;
        // An object with nothing that plays clips fails both commands, so expect-stopped cannot
        // pass just because the wrong object was named.
        if (!any)
            Fail(l,
                 want + ", got no component that plays clips (it has " + ComponentList(*obj) + ")");
        else if (playing != wantPlaying)
            Fail(l, want + ", got " + found);
    }

    void ExpectTrace(const PlayLine& l) {
        bool want = l.op == PlayOp::ExpectTrace;
        // These point into window_, so the message has to be complete before Fail runs, because
        // Fail adds an event to that same vector.
        std::vector<const engine::TraceEvent*> ofKind, hits;
        for (auto& e : window_) {
            if (e.kind != l.name) continue;
            ofKind.push_back(&e);
            // The text may occur anywhere in the subject or the detail, case included; without a
            // text, the kind alone decides.
            if (l.value.empty() || e.subject.find(l.value) != std::string::npos ||
                e.detail.find(l.value) != std::string::npos)
                hits.push_back(&e);
        }
        std::string since = windowLine_ ? "since line " + std::to_string(windowLine_)
                                        : std::string("since the run started");
        std::string event = "a trace event " + l.name +
                            (l.value.empty() ? std::string() : " with \"" + l.value + "\"");
        auto list = [&](const std::vector<const engine::TraceEvent*>& events) {
            std::string s;
            for (size_t i = 0; i < events.size() && i < kTraceShown; ++i)
                s += (i ? "; " : "") + fmt::format("{:.3f} s {} {}", events[i]->time,
                                                   events[i]->subject, events[i]->detail);
            if (events.size() > kTraceShown)
                s += fmt::format("; and {} more", events.size() - kTraceShown);
            return s;
        };
        // When events of the right kind exist but none holds the text, those are listed, so the
        // reader sees how close they came.
        if (want && hits.empty())
            Fail(l, "expected " + event + " " + since + ", got " +
                        (ofKind.empty() ? "none of that kind (" + std::to_string(window_.size()) +
                                              " other events)"
                                        : list(ofKind)));
        // substr(2) removes the leading "a ", so "a trace event log" reads "expected no trace
        // event log".
        if (!want && !hits.empty())
            Fail(l, "expected no " + event.substr(2) + " " + since + ", got " + list(hits));
    }

    void ExpectDestroyed(const PlayLine& l) {
        // An object that still exists fails the check even if another of that name was destroyed
        // earlier, for example one that was respawned.
        if (engine::GameObject* obj = FindObject(app_.world(), l.name, true)) {
            Fail(l, "expected " + Quoted(l.name) + " to be destroyed, got " + Quoted(obj->Path()) +
                        (obj->activeInHierarchy() ? " (active)" : " (inactive)"));
            return;
        }
        // Absence alone is not enough: a misspelled name is absent too. The name must match a path
        // that Observe recorded in this run.
        bool seen = std::any_of(destroyed_.begin(), destroyed_.end(),
                                [&](const std::string& p) { return NameMatches(p, l.name); });
        if (!seen)
            Fail(l, "expected " + Quoted(l.name) +
                        " to be destroyed, got no object of that name destroyed in this run");
    }

    void SetActive(const PlayLine& l) {
        // The lookup has to include inactive objects, or a script could not switch one on.
        if (engine::GameObject* obj = RequireAny(l, l.name)) obj->SetActive(l.flag);
    }

    void SetEnabled(const PlayLine& l) {
        engine::GameObject* obj = RequireAny(l, l.name);
        if (!obj) return;
        engine::Component* c = RequireComponent(l, *obj, l.component);
        if (!c) return;
        // The on/off switch belongs to Behaviour; any other component has none and is reported
        // instead of being passed over.
        auto* b = dynamic_cast<engine::Behaviour*>(c);
        if (!b) {
            Fail(l, "expected " + l.component + " on " + Quoted(obj->Path()) +
                        " to have an enabled switch, got a component that is always on");
            return;
        }
        b->SetEnabled(l.flag);
    }

    // A reference argument, found now; nullopt (after a failure) when its object or component
    // is missing.
    std::optional<engine::Value> Resolve(const PlayLine& l, const ScriptArg& a) {
        // Literals were read by the parser. References are looked up when the line runs, so they
        // can name objects created during play, and a missing one fails at that time.
        if (!a.isRef) return a.value;
        engine::GameObject* obj = RequireAny(l, a.refPath);
        if (!obj) return std::nullopt;
        if (a.refType.empty()) return engine::Value(static_cast<engine::Object*>(obj));
        engine::Component* c = RequireComponent(l, *obj, a.refType);
        if (!c) return std::nullopt;
        return engine::Value(static_cast<engine::Object*>(c));
    }

    struct Walk {
        // Points into the script's lines, which outlive the walk.
        const PlayLine* line;
        // A reference that turns null when the controller is destroyed, which FollowWalk relies
        // on; a raw pointer would dangle.
        engine::Ref<framework::FirstPersonController> controller;
        float closest;        // the least horizontal distance to the target so far
        double lastProgress;  // when it last came closer, real seconds
    };

    void EndWalk() {
        // Does not stop the controller; callers do that first where it may still be walking, since
        // the reference to it is lost here.
        walk_.reset();
        walkEndedAt_ = app_.time().unscaledTime;
    }

    // The player is the active object tagged "Player"; its FirstPersonController does the
    // walking, frame by frame, through its CharacterController.
    void WalkTo(const PlayLine& l) {
        // A new walk replaces the one in progress, even when it cannot start.
        if (walk_) {
            // The replaced walk is neither a failure nor an arrival; it leaves no "walk-arrived"
            // event.
            if (auto* f = walk_->controller.get()) f->StopWalking();
            EndWalk();
        }
        const std::string& what = l.text;
        engine::GameObject* player = app_.world().FindWithTag("Player");
        if (!player) {
            Fail(l, what + ": expected an active object tagged \"Player\", got none");
            return;
        }
        std::string who = Quoted(player->Path());
        auto* fpc = player->GetComponent<framework::FirstPersonController>();
        if (!fpc) {
            Fail(l,
                 what + ": expected a FirstPersonController on the player " + who + ", got none");
            return;
        }
        // This and the tests below catch a player that could not move at all. They fail the line
        // at once with the cause, where FollowWalk would report a blocked walk only after its
        // waiting time.
        if (!fpc->enabled()) {
            Fail(l, what + ": expected the FirstPersonController of " + who +
                        " to be enabled, got a disabled one");
            return;
        }
        engine::CharacterController* cc = fpc->characterController.get();
        if (!cc) {
            Fail(l, what +
                        ": expected a CharacterController linked to the FirstPersonController of " +
                        who + ", got none");
            return;
        }
        if (!cc->isActiveAndEnabled()) {
            Fail(l, what + ": expected the CharacterController on " +
                        Quoted(cc->gameObject().Path()) +
                        " to be enabled on an active object, got it switched off");
            return;
        }
        fpc->WalkTo(l.target);
        // The starting distance and time are the baseline for progress. Arrival is not tested
        // here, so a player already at the target is reported by FollowWalk after the next frame.
        walk_ = Walk{&l, fpc, fpc->HorizontalDistanceTo(l.target), app_.time().unscaledTime};
    }

    void ExpectNear(const PlayLine& l) {
        engine::GameObject* obj = FindObject(app_.world(), l.name, true);
        if (!obj) {
            Fail(l, "expected an object " + Quoted(l.name) + ", got none in the running scenes");
            return;
        }
        const engine::Vec3 at = obj->transform().position();
        // The full distance in three dimensions, height included, unlike the horizontal one that
        // ends a walk.
        const float distance = (at - l.target).magnitude();
        // Written as a negated <= so that a position which is not a number fails; with a plain >
        // it would pass.
        if (!(distance <= l.number))
            Fail(l, fmt::format("expected {} within {} of ({}, {}, {}), got it at {}, {:.3f} away",
                                Quoted(obj->Path()), l.number, l.target.x, l.target.y, l.target.z,
                                Position(at), distance));
    }

    void Tap(const PlayLine& l) {
        // Each step below rules out one reason for the tap to miss, so that the line fails with
        // that reason instead of sending a touch that does nothing.
        engine::GameObject* obj = RequireActive(l);
        if (!obj) return;
        engine::Collider* collider = nullptr;
        // The first enabled collider is the one aimed at; its centre becomes the point to tap.
        for (auto* c : obj->GetComponents<engine::Collider>())
            if (c->enabled()) {
                collider = c;
                break;
            }
        if (!collider) {
            Fail(l, "expected an enabled collider on " + Quoted(obj->Path()) + " to tap, got " +
                        (obj->GetComponent<engine::Collider>() ? "only disabled ones" : "none"));
            return;
        }
        engine::Camera* cam = engine::Camera::main();
        if (!cam) {
            Fail(l, "expected a main camera (an enabled Camera tagged MainCamera) to tap " +
                        Quoted(obj->Path()) + " through, got none");
            return;
        }
        engine::Vec3 s = cam->WorldToScreenPoint(collider->worldCenter());
        int w = app_.Get<engine::ScreenState>().width, h = app_.Get<engine::ScreenState>().height;
        // Checked before x and y, because screen coordinates mean nothing for a point behind the
        // camera.
        if (s.z <= 0) {
            Fail(l, "expected " + Quoted(obj->Path()) + " in front of camera " +
                        Quoted(cam->gameObject().Path()) + ", got it behind");
            return;
        }
        if (s.x < 0 || s.y < 0 || s.x > static_cast<float>(w) || s.y > static_cast<float>(h)) {
            Fail(l, fmt::format("expected {} on the {}x{} screen, got it at ({:.1f}, {:.1f})",
                                Quoted(obj->Path()), w, h, s.x, s.y));
            return;
        }
        // The engine sends the tap to whatever the ray hits first; say so when that is not the
        // target.
        engine::Vec2 at{s.x, s.y};
        engine::RaycastHit hit;
        bool any = engine::PickTap(*cam, at, hit);
        // The hit must be on this very object: a collider on its child counts as something in
        // front of it. The hit is read only when there was one.
        if (!any || &hit.collider->gameObject() != obj) {
            Fail(
                l,
                fmt::format(
                    "expected the tap at ({:.1f}, {:.1f}) to hit {}, got {}", at.x, at.y,
                    Quoted(obj->Path()),
                    any ? Quoted(hit.collider->gameObject().Path()) + " in front of it"
                        : std::string("nothing (beyond the far plane or on a layer taps ignore)")));
            return;
        }
        app_.Get<engine::InputState>().Queue(TouchEvent(kTapFinger, engine::TouchPhase::Began, at));
        // Held back until QueueReleases runs at the start of the next frame, so that the game sees
        // the finger down for a frame.
        releases_.push_back(TouchEvent(kTapFinger, engine::TouchPhase::Ended, at));
    }

    // A UI element is clicked the way a finger would: a tap at the centre of its rectangle,
    // which has to reach it. Other objects are sent "Click".
    void Click(const PlayLine& l) {
        engine::GameObject* obj = RequireActive(l);
        if (!obj) return;
        // An object under a canvas counts as UI and takes the path of a real touch; anything else
        // gets the message directly and needs neither collider nor camera.
        if (engine::RootCanvasOf(*obj)) {
            ClickUi(l, *obj);
            return;
        }
        // No receiver is required of the engine because the return value reports a missing one
        // here, with the script's line number.
        if (!obj->SendMessage("Click", {}, engine::SendMessageOptions::DontRequireReceiver))
            Fail(l, "expected a component of " + Quoted(obj->Path()) +
                        " to answer Click (a UI button), got none");
    }

    void ClickUi(const PlayLine& l, engine::GameObject& obj) {
        std::optional<engine::Rect> r = engine::ScreenRectOf(obj);
        if (!r) return;
        // A 100 x 40 rectangle at (20, 10) is tapped at (70, 30).
        engine::Vec2 at{r->x + r->width / 2, r->y + r->height / 2};
        int w = app_.Get<engine::ScreenState>().width, h = app_.Get<engine::ScreenState>().height;
        // The far edges are already off the screen: at a width of 1280 the last x that passes lies
        // just below 1280.
        if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(w) ||
            at.y >= static_cast<float>(h)) {
            Fail(l,
                 fmt::format("expected {} on the {}x{} screen, got its centre at ({:.1f}, {:.1f})",
                             Quoted(obj.Path()), w, h, at.x, at.y));
            return;
        }
        auto& ui = app_.Get<engine::UiSystem>();
        // Lays the UI out again so that the hit test takes in what earlier lines of this moment
        // changed, such as a panel switched on, without waiting for a frame.
        ui.Layout(app_.world(), static_cast<float>(w), static_cast<float>(h));
        const engine::UiElement* hit = ui.HitTest(at);
        engine::GameObject* top = hit ? &hit->graphic->gameObject() : nullptr;
        engine::Selectable* control = top ? engine::UiSystem::ControlOf(*top) : nullptr;
        // The topmost graphic may be a part of the object, such as the label on a button, or may
        // belong to a control that sits on the object. Either way the tap gets there; anything
        // else covers it.
        bool reaches = top && (top->transform().IsChildOf(obj.transform()) ||
                               (control && &control->gameObject() == &obj));
        if (!reaches) {
            Fail(l, fmt::format("expected the tap at ({:.1f}, {:.1f}) to reach {}, got {}", at.x,
                                at.y, Quoted(obj.Path()),
                                top ? Quoted(top->Path()) + " over it"
                                    : std::string("nothing (no raycast target there)")));
            return;
        }
        app_.Get<engine::InputState>().Queue(TouchEvent(kTapFinger, engine::TouchPhase::Began, at));
        releases_.push_back(TouchEvent(kTapFinger, engine::TouchPhase::Ended, at));
    }

    // Like a message to the object: every component with a method of that name that takes the
    // arguments given is called.
    void Call(const PlayLine& l) {
        engine::GameObject* obj = RequireActive(l);
        if (!obj) return;
        // Both are handed to the method whatever its arity; those not written in the script stay
        // empty.
        engine::Value a, b;
        std::string written;
        for (size_t i = 0; i < l.args.size(); ++i) {
            auto v = Resolve(l, l.args[i]);
            // Resolve has already reported the failure, so no component is called with an
            // incomplete argument list.
            if (!v) return;
            (i == 0 ? a : b) = *v;
            const ScriptArg& arg = l.args[i];
            written += (i ? ", " : "") + (arg.quoted ? "\"" + arg.written + "\"" : arg.written);
        }
        int count = static_cast<int>(l.args.size());
        bool received = false;
        std::string misfits;
        // Index loop: a receiver may add components.
        for (size_t i = 0; i < obj->components().size(); ++i) {
            // Fetched anew on each pass, because a called method may add components and so move
            // the list's storage.
            engine::Component* c = obj->components()[i].get();
            const engine::ClassInfo* ci = c->classInfo();
            const engine::MethodInfo* m = ci ? ci->FindMethod(l.method) : nullptr;
            if (!m) continue;
            std::string params;
            for (auto& p : m->paramNames) params += (params.empty() ? "" : ", ") + p;
            std::string sig = ci->name + "." + m->name + "(" + params + ")";
            // A method of the right name with another number of parameters is not called, only
            // noted for the message with its signature, such as Door.Open(speed).
            if (m->arity != count) {
                misfits += (misfits.empty() ? "" : "; ") + sig;
                continue;
            }
            // Starts as true so that only call2 itself can say the arguments do not fit. If the
            // guard ends a method early, the call still counts as received.
            bool fits = true;
            app_.world().Guard(c, "a script's call", [&] { fits = m->call2(c, a, b); });
            if (fits)
                received = true;
            else
                misfits += (misfits.empty() ? "" : "; ") + sig;
        }
        // One receiver is enough. Misfits on other components are then ignored, as the message did
        // arrive.
        if (received) return;
        std::string want = "expected a component of " + Quoted(obj->Path()) + " with a method " +
                           l.method + (count ? " taking " + written : std::string());
        Fail(l, want + ", got " + (misfits.empty() ? "none" : misfits));
    }

    void ExpectActive(const PlayLine& l) {
        engine::GameObject* obj = FindObject(app_.world(), l.name, true);
        if (!obj) {
            Fail(l, "expected an object " + Quoted(l.name) + ", got none in the running scenes");
            return;
        }
        // Takes the parents into account: an object switched on beneath an inactive parent counts
        // as inactive.
        bool active = obj->activeInHierarchy();
        if (active != l.flag)
            Fail(l, "expected " + Quoted(obj->Path()) + " to be " +
                        (l.flag ? "active" : "inactive") + ", got " +
                        (active ? "active" : "inactive"));
    }

    void ExpectPref(const PlayLine& l) {
        engine::PrefStore& store = app_.Get<engine::PrefStore>();
        std::string want = "expected pref \"" + l.name + "\" = " + l.value + ", got ";
        // The type in the store decides how the expected text is read. A stored int 3 does not
        // equal `3.0`, because the integer parse stops at the point, while a stored float 3 equals
        // both `3` and `3.0`.
        switch (store.TypeOf(l.name)) {
            case engine::PrefType::None:
                Fail(l, want + "no such key");
                return;
            case engine::PrefType::Int: {
                int v = 0;
                auto [p, ec] = std::from_chars(l.value.data(), l.value.data() + l.value.size(), v);
                bool ok = ec == std::errc() && p == l.value.data() + l.value.size();
                if (!ok || v != store.GetInt(l.name)) Fail(l, want + store.Describe(l.name));
                return;
            }
            case engine::PrefType::Float: {
                double v = 0;
                auto [p, ec] = std::from_chars(l.value.data(), l.value.data() + l.value.size(), v);
                bool ok = ec == std::errc() && p == l.value.data() + l.value.size();
                if (!ok || std::abs(v - store.GetFloat(l.name)) > kPrefFloatTolerance)
                    Fail(l, want + store.Describe(l.name));
                return;
            }
            case engine::PrefType::String:
                if (store.GetString(l.name) != l.value) Fail(l, want + store.Describe(l.name));
                return;
        }
    }

    void SetPref(const PlayLine& l) {
        // Through the game's facade, so the trace shows the write like any other.
        switch (l.prefKind) {
            case PrefKind::Int:
                engine::Prefs::SetInt(l.name, std::atoi(l.value.c_str()));
                break;
            case PrefKind::Float:  // the parser made sure it fits a float
                engine::Prefs::SetFloat(l.name, std::strtof(l.value.c_str(), nullptr));
                break;
            case PrefKind::String:
                engine::Prefs::SetString(l.name, l.value);
                break;
        }
    }

    engine::GameObject* RequireActive(const PlayLine& l) {
        if (auto* obj = FindObject(app_.world(), l.name, false)) return obj;
        // A second lookup made just for the message, to tell an object that is switched off from
        // one that does not exist.
        engine::GameObject* inactive = FindObject(app_.world(), l.name, true);
        Fail(l, "expected an active object " + Quoted(l.name) + ", got " +
                    (inactive ? "an inactive one" : "none in the running scenes"));
        return nullptr;
    }

    engine::Application& app_;
    const PlayScript& script_;
    std::ostream& err_;
    RunResult& result_;
    // The finger-up events of this frame's taps, emptied by QueueReleases.
    std::vector<engine::InputEvent> releases_;
    // Holds a value exactly while a scripted walk is in progress, so there is at most one.
    std::optional<Walk> walk_;
    double walkEndedAt_ = 0;
    // The trace since the first line of the moment before this one; the current moment's events
    // start at momentStart_.
    std::vector<engine::TraceEvent> window_;
    // An index and not an iterator, since window_ reallocates as it grows. Observe has to adjust
    // it whenever it trims the front.
    size_t momentStart_ = 0;
    double momentTime_ = 0;
    int momentLine_ = 0;               // first line of the current moment
    int windowLine_ = 0;               // first line of the moment before (0: the run's start)
    std::set<std::string> destroyed_;  // paths of the objects destroyed so far
};

}  // namespace

std::optional<std::filesystem::path> DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value is treated as unset, as the XDG base directory rules ask, and
    // HOME is tried next.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "nighttape";
    const char* home = std::getenv("HOME");
    // HOME=/home/user leads to a folder under /home/user/.local/share. The path is only put
    // together here, not created.
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "nighttape";
    return std::nullopt;
}

RunResult RunGame(const RunOptions& opts, std::ostream& out, std::ostream& err) {
    // Shared by reference with the two lambdas below and with the Player, so a return from any
    // stage carries the counts gathered so far.
    RunResult result;
    auto usage = [&](const std::string& msg) {
        err << "nighttape: " << msg << "\n";
        result.exitCode = kExitUsage;
        return result;
    };
    auto failed = [&](const std::string& msg) {
        err << "nighttape: " << msg << "\n";
        result.exitCode = kExitFailed;
        return result;
    };

    // With an error code the test does not throw: a path that is missing or cannot be read is
    // simply not a directory.
    std::error_code ec;
    if (!std::filesystem::is_directory(opts.contentDir, ec))
        return usage("no content folder at '" + opts.contentDir.string() +
                     "' (give one with --content DIR)");
    // The negated comparison also refuses not-a-number. Infinity is refused separately: it would
    // make the frame length 1 / fps equal 0, and time would stand still.
    if (!(opts.fps > 0) || !std::isfinite(opts.fps))
        return usage("--fps must be a positive number");
    // The same negated form, so not-a-number is refused here as well.
    if (opts.seconds && !(*opts.seconds > 0 && *opts.seconds <= kMaxPlaySeconds))
        return usage(fmt::format("--seconds must be a number above 0 and at most {:g}, got {}",
                                 kMaxPlaySeconds, *opts.seconds));
    if (opts.screen && !IsValid(*opts.screen))
        return usage(fmt::format("the screen size {}x{} is not 1 to {} pixels a side",
                                 opts.screen->width, opts.screen->height, kMaxScreenSide));

    // Declared ahead of the application because the trace listener writes to it by reference;
    // locals are destroyed in reverse order, so the stream goes last.
    std::ofstream json;
    if (opts.trace == TraceMode::Json) {
        json.open(opts.traceJsonFile);
        if (!json)
            return usage("cannot write the trace file '" + opts.traceJsonFile.string() + "'");
    }

    // Without a data folder the run gets a scratch one of ours, removed however the run ends.
    std::optional<TempFolder> scratch;
    // The scratch folder is declared before appPtr, so it is removed only after the application
    // that uses it has been destroyed.
    std::filesystem::path dataDir = opts.dataDir;
    if (dataDir.empty()) dataDir = scratch.emplace("nighttape-run").path();
    std::unique_ptr<engine::Application> appPtr;
    try {
        // The frame length is passed in seconds: 50 frames per second give 0.02.
        appPtr = std::make_unique<engine::Application>(engine::Application::Options{
            opts.contentDir, dataDir, 1.0 / opts.fps, opts.seed, opts.echoLog, {&game::Register}});
    } catch (const engine::SceneError& e) {
        return failed(std::string("invalid content: ") + e.what());
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    engine::Application& app = *appPtr;
    // The device's screen, before anything of the game wakes and reads it.
    if (opts.screen) engine::Screen::SetSize(opts.screen->width, opts.screen->height);

    // The runner only streams the trace; keeping every event of a long run would only cost memory.
    app.trace().recording = false;
    // Log lines join the trace; errors always reach stderr.
    app.log().listener = [&app, &err, echo = opts.echoLog](const engine::LogEntry& e) {
        // With echoLog on, this copy is left out, so an error is not written a second time.
        if (e.type == engine::LogType::Error && !echo) err << "[error] " << e.text << "\n";
        // Makes log lines visible to expect-trace under the kind "log", with the type as subject
        // and the text as detail.
        app.trace().Add("log", LogTypeName(e.type), e.text);
    };
    if (opts.trace == TraceMode::Readable)
        app.trace().listener = [&out](const engine::TraceEvent& e) {
            out << engine::TraceSink::Readable(e) << "\n";
        };
    else if (opts.trace == TraceMode::Json)
        app.trace().listener = [&json](const engine::TraceEvent& e) {
            json << engine::TraceSink::JsonLine(e) << "\n";
        };

    // The store is opened before anything plays: a store another process holds is refused now,
    // not found out at the first save.
    engine::PrefStore& store = app.Get<engine::PrefStore>();
    if (store.access() == engine::PrefAccess::Locked)
        return failed("the preference store " + store.file().string() + " " + store.problem() +
                      "; close the other game and try again");

    // An empty name is no error; it is passed on to Boot as it is.
    if (!opts.scene.empty() && !app.Get<engine::Project>().FindScene(opts.scene))
        return usage("unknown scene '" + opts.scene + "' (the build list has " +
                     BuildListNames(app.Get<engine::Project>()) + ")");

    // Stands in when no script is given: it has no lines and no checks, so the code below needs no
    // null tests. It is static so that the reference stays valid.
    static const PlayScript kNoScript;
    const PlayScript& script = opts.script ? *opts.script : kNoScript;
    // Counted before play, so it includes checks the run does not reach; those are failed at the
    // end.
    result.checks = script.checkCount();
    // Names of classes, fields and properties are checked once the classes are registered.
    if (auto bad = CheckClassNames(script); !bad.empty()) {
        // Lists every bad name at once and stops before anything plays, as a misspelled class is
        // an error in the script and not a failed check.
        for (auto& m : bad) err << m << "\n";
        result.exitCode = kExitUsage;
        return result;
    }
    Player player(app, script, err, result);
    // The player sees every trace event, whether or not the trace is shown.
    app.trace().listener = [&player, shown = app.trace().listener](const engine::TraceEvent& e) {
        // Comes before the output, and also when no trace is shown, since expect-trace and
        // expect-destroyed live on what Observe has kept.
        player.Observe(e);
        // A copy of the earlier listener, taken before it was replaced; it is empty when no trace
        // output was asked for, hence the test.
        if (shown) shown(e);
    };
    // However the run ends, nothing reaches the player once it is gone.
    struct Unhook {
        engine::Application& app;
        // The guard is declared after the player and so is destroyed before it, on early returns
        // and exceptions too. Moved above the player, it would leave the listener pointing at a
        // destroyed object for a while.
        ~Unhook() { app.trace().listener = nullptr; }
    } unhook{app};
    // Shared by the set-up lines, the frame loop and the final pass over lines that did not run,
    // so each line is taken once and in order.
    size_t next = 0;
    // Leading set-pref lines at 0 s set up the progress the first scene starts from.
    while (next < script.lines.size() && script.lines[next].op == PlayOp::SetPref &&
           script.lines[next].time <= 0)
        player.Execute(script.lines[next++]);

    // Runs when the scripted preferences are in place and no scene has started yet.
    if (opts.onSetUp) opts.onSetUp(app);
    if (!app.Boot(opts.scene)) return failed("the first scene could not be started");

    std::optional<double> limit = opts.seconds;
    // Without a script nothing else would be sure to end the run. A script without --seconds keeps
    // no limit and ends by quit or by its closing grace.
    if (!opts.script && !limit) limit = kDefaultSeconds;
    const double frame = app.time().frameTime;
    const double scriptEnd = script.lastTime() + kScriptGrace;
    // Stays empty when the grace after the last line runs out. By then no walk is going and no
    // line is left, so no message needs a reason.
    std::string endReason;
    StopSignals signals;
    // Whatever ends the run, the store gets its last flush; a failed one is the run's failure.
    auto saveStore = [&]() {
        // Returns false on a failed write after reporting it; the orderly end below turns that
        // into a failed run.
        if (store.Save()) return true;
        err << "nighttape: the preferences could not be saved: " << store.lastSaveError() << "\n";
        return false;
    };
    try {
        for (;;) {
            double now = app.time().unscaledTime;
            // Looked at before any line runs. With a limit of 10 s, lines for 10 s still get their
            // turn, because they are due before the frame that brings the clock there.
            if (limit && now >= *limit - kTimeEpsilon) {
                endReason = fmt::format("--seconds {}", *limit);
                break;
            }
            // Polled once per frame, so a frame in progress is finished before the run stops and
            // saves.
            if (int sig = StopSignals::received()) {
                err << "nighttape: stopped by signal " << sig << " at "
                    << fmt::format("{:.3f}", now) << " s; saving the preferences\n";
                saveStore();
                // The shell convention for a process ended by a signal: an interrupt, signal 2,
                // gives 130. Lines that did not run are not counted as failures here.
                result.exitCode = 128 + sig;
                return result;
            }
            // Must come before this frame's lines, or the releases of taps made just now would go
            // out in the same frame as their presses.
            player.QueueReleases();
            // With a frame of 0.1 s and the clock at 0.9 s, a line for 1.0 s is due now, so its
            // input is ready for the Tick that takes the clock to 1.0.
            bool quit = false;
            // Lines due by the time of the frame about to run go before its Tick.
            while (!quit && next < script.lines.size() &&
                   script.lines[next].time <= now + frame + kTimeEpsilon)
                quit = !player.Execute(script.lines[next++]);
            // Leaves before the Tick, so input queued by lines at the same time as the quit is not
            // played.
            if (quit) {
                endReason = "quit";
                break;
            }
            // After the last line, a walk still going gets to finish (it ends, at the latest,
            // when blocked), then the same grace as the last line.
            if (opts.script && next == script.lines.size() && !player.walking() &&
                now >= std::max(scriptEnd, player.walkEndedAt() + kScriptGrace) - kTimeEpsilon)
                break;
            app.Tick();
            if (opts.afterFrame) opts.afterFrame(app);
            // After the Tick, so it judges the position this frame produced, and before the quit
            // test, so an arrival in the game's last frame still counts.
            player.FollowWalk();
            if (app.quitRequested()) {
                endReason = "the game quit";
                break;
            }
        }
    } catch (const std::exception& e) {
        // Not an orderly end, but what the game stored so far is still worth keeping.
        err << "nighttape: the run stopped at " << fmt::format("{:.3f}", app.time().unscaledTime)
            << " s: " << e.what() << "\n";
        // The result is not needed, as the exit code reports failure either way; saveStore still
        // prints its own message.
        saveStore();
        result.exitCode = kExitFailed;
        return result;
    }
    result.endTime = app.time().unscaledTime;
    result.finalScene = app.Get<engine::SceneManager>().active().name;
    // While the listeners are still attached, so the failures reported here and just below appear
    // in the trace too.
    player.AbandonWalk(endReason);
    for (; next < script.lines.size(); ++next)
        if (script.lines[next].isCheck())
            player.Fail(
                script.lines[next],
                fmt::format("expected this line to run, got the end of the run at {:.3f} s ({})",
                            result.endTime, endReason));
    // Done as a step of its own so that the store is flushed even when checks have failed.
    const bool saved = saveStore();

    if (opts.script)
        out << "play: " << result.checks << " checks, " << result.failed << " failed\n";
    app.trace().listener = nullptr;
    // What the application logs while it is torn down no longer reaches err or the trace.
    app.log().listener = nullptr;
    // Passing every check is not enough: a store that could not be saved fails the run as well.
    result.exitCode = result.failed > 0 || !saved ? kExitFailed : kExitOk;
    return result;
}

}  // namespace runner
