/*
 * Moves an agent over the nav mesh with a Detour path corridor, which runs from the agent's
 * polygon to its target's. Place or Warp puts the agent on the mesh, Repath finds the polygons to
 * the destination, and Step steers to the next corner, moves the corridor and writes the
 * transform. While there is a path, UpdateCorners must follow a change to the corridor, because
 * braking and the arrival test read the values it caches. The wish for a destination is kept apart
 * from the path itself, so it survives a failed search or a rebuilt mesh.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

namespace {
constexpr int kMaxPath = 256;
// Corners looked at per frame: enough to brake and to report the remaining distance of
// ordinary paths exactly; past them the rest is measured as a straight line.
constexpr int kMaxCorners = 16;
// How close to its stopping distance an agent counts as arrived.
constexpr float kArrivedSlack = 0.01f;
}  // namespace

struct NavMeshAgent::State {
    dtPathCorridor corridor;
    dtQueryFilter filter = MakeFilter(NavMesh::AllAreas);
    int filterMask = NavMesh::AllAreas;
    bool onMesh = false;
    Vec3 pos;  // on the mesh
    Vec3 vel;
    bool wantsPath = false;  // a destination was asked for and not given up
    Vec3 destination;
    bool hasPath = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
    float remaining = 0;
    Vec3 steering;   // next corner
    Vec3 lookAhead;  // the corner after it, for shortcuts
    bool hasWritten = false;
    Vec3 written;  // the transform position this agent last wrote

    // The corridor needs its polygon buffer before the first reset or setCorridor.
    State() { corridor.init(kMaxPath); }
};

NavMeshAgent::NavMeshAgent() : st_(std::make_unique<State>()) {}
NavMeshAgent::~NavMeshAgent() {
    // OnDisable clears nav_, so this removes only an agent that is still registered.
    if (nav_) nav_->RemoveAgent(this);
}

void NavMeshAgent::Describe(ClassBuilder<NavMeshAgent>& c) {
    c.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("isStopped", &NavMeshAgent::isStopped)
        .field("areaMask", &NavMeshAgent::areaMask);
}

void NavMeshAgent::OnEnable() {
    nav_ = &Runtime::Current().Get<NavWorld>();
    nav_->AddAgent(this);
    Place();
}

void NavMeshAgent::OnDisable() {
    if (nav_) nav_->RemoveAgent(this);
    nav_ = nullptr;
    Unplace(true);
}

void NavMeshAgent::SyncFilter() {
    State& s = *st_;
    // areaMask is a plain field that can change at any time, so the filter is compared before use
    // and rebuilt only on a difference. A mask of 5 admits areas 0 and 2.
    if (s.filterMask == areaMask) return;
    s.filter = MakeFilter(areaMask);
    s.filterMask = areaMask;
}

void NavMeshAgent::Place() {
    State& s = *st_;
    // Cleared before the early returns, so an agent with no mesh within reach ends up off the mesh
    // with no path or speed. wantsPath is left alone for a later placement.
    s.onMesh = false;
    s.hasPath = false;
    s.vel = {};
    if (!nav_ || !nav_->detour().ready()) return;
    SyncFilter();
    dtPolyRef ref = 0;
    Vec3 nearest;
    // The transform sits baseOffset above the mesh: at height 1.5 with an offset of 0.5, the
    // search starts from height 1. WriteTransform adds the offset back.
    if (!nav_->detour().Nearest(transform().position() - Vec3(0, baseOffset, 0), s.filter, ref,
                                nearest))
        return;
    float p[3];
    ToDt(nearest, p);
    s.corridor.reset(ref, p);
    s.pos = nearest;
    s.onMesh = true;
    if (updatePosition) WriteTransform();
    if (s.wantsPath) Repath();
}

void NavMeshAgent::Unplace(bool forget) {
    State& s = *st_;
    // A rebuilt mesh re-plans the same destination; a scene switch forgets it.
    s.wantsPath = !forget && (s.wantsPath || s.hasPath);
    s.onMesh = false;
    s.hasPath = false;
    s.vel = {};
    s.remaining = 0;
}

bool NavMeshAgent::isOnNavMesh() const {
    return st_->onMesh && nav_ && nav_->detour().ready();
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    State& s = *st_;
    s.destination = target;
    // Recorded even when the agent is off the mesh, so that Place can plan the route once there is
    // a mesh to stand on.
    s.wantsPath = true;
    if (!isOnNavMesh()) {
        s.hasPath = false;
        s.status = NavMeshPathStatus::PathInvalid;
        return false;
    }
    return Repath();
}

bool NavMeshAgent::Repath() {
    State& s = *st_;
    NavWorld::Detour& d = nav_->detour();
    SyncFilter();
    // Failure drops the path but keeps wantsPath, so a later Place or Replan tries the same
    // destination again.
    auto fail = [&] {
        s.hasPath = false;
        s.status = NavMeshPathStatus::PathInvalid;
        s.remaining = 0;
        return false;
    };
    dtPolyRef endRef = 0;
    Vec3 endPos;
    if (!d.Nearest(s.destination, s.filter, endRef, endPos)) return fail();
    float end[3], start[3];
    ToDt(endPos, end);
    ToDt(s.pos, start);
    // A destination that moved within the last polygon (a chase) only moves the corridor's end.
    if (s.hasPath && s.status == NavMeshPathStatus::PathComplete &&
        endRef == s.corridor.getLastPoly() &&
        s.corridor.moveTargetPosition(end, d.query, &s.filter)) {
        UpdateCorners();
        return true;
    }
    dtPolyRef polys[kMaxPath];
    int n = 0;
    dtStatus st = d.query->findPath(s.corridor.getFirstPoly(), endRef, start, end, &s.filter, polys,
                                    &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) return fail();
    // When the goal cannot be reached, findPath returns a route to the polygon nearest to it. A
    // route cut off at kMaxPath polygons also stops short of endRef and counts as partial.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[n - 1] != endRef;
    float target[3] = {end[0], end[1], end[2]};
    // The corridor's target must lie on its last polygon, so the end is moved to the closest point
    // there.
    if (partial) d.query->closestPointOnPoly(polys[n - 1], end, target, nullptr);
    s.corridor.setCorridor(target, polys, n);
    s.hasPath = true;
    s.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    UpdateCorners();
    return true;
}

void NavMeshAgent::Replan() {
    State& s = *st_;
    if (!s.onMesh || !s.wantsPath) return;
    s.hasPath = false;  // a whole new search: the old corridor may run through a shut doorway
    Repath();
}

void NavMeshAgent::UpdateCorners() {
    State& s = *st_;
    NavWorld::Detour& d = nav_->detour();
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = s.corridor.findCorners(verts, flags, refs, kMaxCorners, d.query, &s.filter);
    Vec3 target = FromDt(s.corridor.getTarget());
    if (n == 0) {
        // Within a centimetre of the end.
        s.remaining = Vec3::Distance(s.pos, target);
        s.steering = s.lookAhead = target;
        return;
    }
    // The length is summed corner by corner: legs of 3, 4 and 2 give 9.
    float rem = Vec3::Distance(s.pos, FromDt(verts));
    for (int i = 1; i < n; ++i)
        rem += Vec3::Distance(FromDt(verts + 3 * (i - 1)), FromDt(verts + 3 * i));
    // Without the end flag the corner list stops before the target, so the last leg is a straight
    // line and the sum may be shorter than the real walk.
    if (!(flags[n - 1] & DT_STRAIGHTPATH_END))
        rem += Vec3::Distance(FromDt(verts + 3 * (n - 1)), target);
    s.remaining = rem;
    s.steering = FromDt(verts);
    // With a single corner the index is min(1, 0) = 0, so lookAhead equals steering.
    s.lookAhead = FromDt(verts + 3 * std::min(1, n - 1));
}

void NavMeshAgent::ResetPath() {
    State& s = *st_;
    s.hasPath = false;
    s.wantsPath = false;
    s.remaining = 0;
    if (s.onMesh) {
        float p[3];
        ToDt(s.pos, p);
        // Shrinks the corridor to the agent's own polygon, so later moves do not drag the
        // abandoned route along.
        s.corridor.reset(s.corridor.getFirstPoly(), p);
    }
}

bool NavMeshAgent::Warp(Vec3 position) {
    State& s = *st_;
    if (!nav_ || !nav_->detour().ready()) return false;
    SyncFilter();
    dtPolyRef ref = 0;
    Vec3 nearest;
    // A failed warp leaves the agent's position, path and velocity as they were.
    if (!nav_->detour().Nearest(position - Vec3(0, baseOffset, 0), s.filter, ref, nearest))
        return false;
    float p[3];
    ToDt(nearest, p);
    s.corridor.reset(ref, p);
    s.pos = nearest;
    s.onMesh = true;
    s.vel = {};
    s.hasPath = false;
    s.wantsPath = false;
    s.remaining = 0;
    // Written even when updatePosition is off, unlike in Place.
    WriteTransform();
    return true;
}

void NavMeshAgent::Move(Vec3 offset) {
    if (!isOnNavMesh()) return;
    FollowTransform();
    State& s = *st_;
    // FollowTransform may have placed the agent again and found no mesh, so the earlier check no
    // longer holds.
    if (!s.onMesh) return;
    NavWorld::Detour& d = nav_->detour();
    float to[3];
    ToDt(s.pos + offset, to);
    // movePosition slides along the mesh and stops at its edges, so the position is read back from
    // the corridor and can fall short of the request.
    if (s.corridor.movePosition(to, d.query, &s.filter)) s.pos = FromDt(s.corridor.getPos());
    if (s.hasPath) {
        UpdateCorners();
    } else {
        s.corridor.reset(s.corridor.getFirstPoly(), s.corridor.getPos());
    }
    if (updatePosition) WriteTransform();
}

void NavMeshAgent::FollowTransform() {
    State& s = *st_;
    if (!updatePosition || !s.hasWritten) return;
    Vec3 now = transform().position();
    // The limit is on the squared distance, so a shift under 0.0001 units is not taken for an
    // outside move.
    if ((now - s.written).sqrMagnitude() < 1e-8f) return;
    // Placing again re-plans the destination from the new spot; the motion carries on.
    s.wantsPath = s.wantsPath || s.hasPath;
    Vec3 vel = s.vel;
    Place();
    if (s.onMesh) s.vel = vel;
}

void NavMeshAgent::WriteTransform() {
    State& s = *st_;
    transform().SetPosition(s.pos + Vec3(0, baseOffset, 0));
    // Read back rather than computed, so rounding inside the transform does not look like a move
    // by someone else in FollowTransform.
    s.written = transform().position();
    s.hasWritten = true;
}

void NavMeshAgent::Step(float dt) {
    State& s = *st_;
    if (!isOnNavMesh()) {
        s.vel = {};
        return;
    }
    FollowTransform();
    if (!s.onMesh || dt <= 0) return;
    NavWorld::Detour& d = nav_->detour();
    SyncFilter();

    // Steer toward the next corner; brake so the speed reaches zero at the stopping point.
    float toStop = s.remaining - stoppingDistance;
    bool steering = s.hasPath && !isStopped && toStop > 0;
    Vec3 desired;
    if (steering) {
        float v = speed;
        // From v² = 2·a·d, the highest speed that can still brake in the distance left:
        // acceleration 8 allows 4 at distance 1 and 2 at distance 0.25.
        if (autoBraking) v = std::min(v, std::sqrt(2.f * std::max(acceleration, 0.f) * toStop));
        desired = (s.steering - s.pos).normalized() * v;
    } else if (s.hasPath && !isStopped && !autoBraking) {
        // Inside the stopping distance without autoBraking the agent halts at once; with it, the
        // velocity runs down at the acceleration limit below.
        s.vel = {};
    }
    s.vel = Vec3::MoveTowards(s.vel, desired, std::max(acceleration, 0.f) * dt);
    Vec3 step = s.vel * dt;
    // With a velocity of 4, a dt of 0.1 and 0.3 left, the step of 0.4 is cut to 0.3 so the agent
    // does not overshoot.
    if (steering && step.magnitude() >= toStop) {
        // The stopping point is reached within this frame.
        step = step.normalized() * toStop;
        s.vel = {};
    }
    if (step.sqrMagnitude() > 0) {
        float to[3];
        ToDt(s.pos + step, to);
        if (s.corridor.movePosition(to, d.query, &s.filter)) s.pos = FromDt(s.corridor.getPos());
        if (s.hasPath) {
            float ahead[3];
            ToDt(s.lookAhead, ahead);
            // Shortens the corridor when the corner after next is in direct sight. It can remove
            // polygons, so the corners are computed after it.
            s.corridor.optimizePathVisibility(ahead, d.optimizeRange, d.query, &s.filter);
            UpdateCorners();
        } else {
            s.corridor.reset(s.corridor.getFirstPoly(), s.corridor.getPos());
        }
        if (updatePosition) WriteTransform();
    }

    // Height is left out so that the agent stays upright on slopes, and below a speed of about
    // 0.001 it keeps its facing, as the direction would be unreliable.
    Vec3 flat{s.vel.x, 0, s.vel.z};
    if (updateRotation && flat.sqrMagnitude() > 1e-6f) {
        Quat cur = transform().rotation();
        Quat want = Quat::LookRotation(flat);
        float angle = Quat::Angle(cur, want);
        float maxStep = std::max(angularSpeed, 0.f) * dt;
        // With angularSpeed 120 and dt 0.1 the limit is 12, so an angle of 48 is turned by a
        // quarter. An angle of zero takes the first branch and avoids the division.
        transform().SetRotation(angle <= maxStep ? want : Quat::Slerp(cur, want, maxStep / angle));
    }
}

Vec3 NavMeshAgent::destination() const {
    const State& s = *st_;
    // With a path this is the point on the mesh it leads to, which can differ from the requested
    // one, above all on a partial path.
    return s.hasPath ? FromDt(s.corridor.getTarget()) : s.destination;
}
Vec3 NavMeshAgent::velocity() const {
    return st_->vel;
}
void NavMeshAgent::SetVelocity(Vec3 v) {
    // The next Step starts from this value and pulls it toward the desired velocity, so it fades
    // unless set again.
    st_->vel = v;
}
float NavMeshAgent::remainingDistance() const {
    // Zero also means no path, so this alone does not prove arrival.
    return st_->hasPath ? st_->remaining : 0.f;
}
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return st_->status;
}
// With a stopping distance of 2, a remaining 2.005 reports no path and 2.02 still reports one.
bool NavMeshAgent::hasPath() const {
    // An agent that has come within its stopping distance of the path's end has arrived and
    // reports no path, as its callers test arrival this way; the path itself is kept, so
    // remainingDistance() still tells how far the end is.
    return st_->hasPath && st_->remaining > stoppingDistance + kArrivedSlack;
}
Vec3 NavMeshAgent::nextPosition() const {
    // With updatePosition off, this is how a caller learns where the simulated agent is.
    return st_->onMesh ? st_->pos + Vec3(0, baseOffset, 0) : transform().position();
}
Vec3 NavMeshAgent::steeringTarget() const {
    return st_->hasPath ? st_->steering : st_->pos;
}

}  // namespace engine
