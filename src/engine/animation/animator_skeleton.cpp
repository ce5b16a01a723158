/*
 * Poses the skeleton's transforms from the Animator's current pose. writeSkeleton finds the bones
 * by name when needed, writes rest pose times animated turn, and then adjusts the result in world
 * space: first the pelvis offset, then the look-at turn of spine and head, then the legs. That
 * order matters, because moving the pelvis after the legs would carry the feet off their goals.
 * The rest pose kept for each bone is the local pose it had when it was found.
 */
#include "host/animation.h"
#include "host/game_object.h"
#include "host/renderer.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Used as indices into bones_, which findSkeleton fills in the order of kSkeletonBones, so both
// orders must match.
enum BoneId {
    Root,
    Pelvis,
    Spine,
    Head,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
    ThighL,
    CalfL,
    FootL,
    ThighR,
    CalfR,
    FootR,
};

// The first descendant of each name, depth first.
void collect(const Transform& t, std::array<Transform*, kSkeletonBones.size()>& found) {
    for (Transform* child : t.children()) {
        for (std::size_t i = 0; i < kSkeletonBones.size(); ++i)
            if (!found[i] && child->gameObject().name() == kSkeletonBones[i]) found[i] = child;
        collect(*child, found);
    }
}

// Turns `thigh` and `calf` so that `foot` reaches `target` as near as the
// bone lengths allow, the knee bending towards `forward`; the foot keeps its
// world rotation.
void reachLeg(Transform& thigh, Transform& calf, Transform& foot, Vec3 target, Vec3 forward) {
    const Vec3 hip = thigh.position();
    const Vec3 knee = calf.position();
    const Vec3 ankle = foot.position();
    const float upper = distance(hip, knee);
    const float lower = distance(knee, ankle);
    const Vec3 toTarget = target - hip;
    const float span = toTarget.magnitude();
    if (upper < kEpsilon || lower < kEpsilon || span < kEpsilon) return;
    const Vec3 dir = toTarget / span;
    const float slack = (upper + lower) * 1e-4f;
    // The slack keeps the leg just short of fully straight or fully folded, so the triangle of
    // hip, knee and ankle does not collapse. A target out of reach is approached along its
    // direction.
    const float reach = clamp(span, std::abs(upper - lower) + slack, upper + lower - slack);
    // The knee needs a direction across the line to the target. If forward lies along that line,
    // the projection is zero and the knee's present side is tried, then world forward; if that is
    // parallel too, right is perpendicular.
    Vec3 bend = projectOnPlane(forward, dir).normalized();
    if (bend == Vec3::zero()) bend = projectOnPlane(knee - hip, dir).normalized();
    if (bend == Vec3::zero()) bend = projectOnPlane(Vec3::forward(), dir).normalized();
    if (bend == Vec3::zero()) bend = Vec3::right();
    // Law of cosines: with bones of 4 and 3 and a reach of 5, the cosine is 32 / 40 = 0.8 and the
    // sine 0.6, placing the knee 3.2 along the line and 2.4 to the side.
    const float cosHip = clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1, 1);
    const float sinHip = std::sqrt(std::max(0.0f, 1 - cosHip * cosHip));
    const Vec3 kneeAt = hip + dir * (upper * cosHip) + bend * (upper * sinHip);
    const Vec3 ankleAt = hip + dir * reach;
    const Quat footRotation = foot.rotation();
    thigh.setRotation(Quat::fromToRotation(knee - hip, kneeAt - hip) * thigh.rotation());
    // Turning the thigh has moved the calf and foot, so their positions are read again before the
    // calf is aimed.
    const Vec3 kneeNow = calf.position();
    calf.setRotation(Quat::fromToRotation(foot.position() - kneeNow, ankleAt - kneeNow) * calf.rotation());
    foot.setRotation(footRotation);
}

} // namespace

// Asks only whether a renderer is enabled and active, not whether a camera sees it.
bool Animator::isVisible() const {
    for (const Renderer* r : gameObject().getComponentsInChildren<Renderer>())
        if (r->isActiveAndEnabled()) return true;
    return false;
}

void Animator::findSkeleton() {
    std::array<Transform*, kSkeletonBones.size()> found{};
    collect(transform(), found);
    for (std::size_t i = 0; i < found.size(); ++i) {
        Bone& b = bones_[i];
        // A bone still held keeps its stored rest pose; reading it again would take an already
        // animated pose as rest.
        if (b.transform.get() == found[i]) continue;
        b.transform = found[i];
        if (!found[i]) continue;
        b.position = found[i]->localPosition();
        b.rotation = found[i]->localRotation();
    }
}

void Animator::writeSkeleton() {
    // Looked for again while none is there yet, or when one has gone.
    bool any = false, lost = false;
    for (const Bone& b : bones_) {
        any |= b.transform.handle().generation != 0;
        lost |= b.transform.handle().generation != 0 && !b.transform;
    }
    if (!any || lost) findSkeleton();
    auto bone = [&](BoneId id) { return bones_[static_cast<std::size_t>(id)].transform.get(); };
    const std::array<Quat, kBoneCount> pose = bonePose();
    // Starting from the rest pose on each write keeps turns and offsets from adding up between
    // updates.
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (Transform* t = bones_[i].transform.get()) {
            t->setLocalPosition(bones_[i].position);
            t->setLocalRotation(bones_[i].rotation * pose[i]);
        }

    if (Transform* pelvis = bone(Pelvis); pelvis && bodyPosition_ != bodyRest_)
        pelvis->setPosition(pelvis->position() + (bodyPosition_ - bodyRest_));

    if (Transform* head = bone(Head); head && lookAtWeights_.weight > 0) {
        const Vec3 toTarget = lookAtPosition_ - head->position();
        const Vec3 facing = head->forward();
        const float off = angle(facing, toTarget);
        // Clamp 0 leaves the turn free, 0.5 allows half of a full turn, 1 none.
        const float allowed = std::min(off, 180 * (1 - lookAtWeights_.clamp)) * lookAtWeights_.weight;
        if (off > kEpsilon && allowed > 0) {
            const Quat full = Quat::fromToRotation(facing, toTarget);
            // With the target 120 degrees off, clamp 0.5 and weight 1, 90 are allowed. Body 0.2
            // gives the spine 18, and head 0.5 gives the head half of the remaining 72, so 36.
            // Without a spine the body share is zero.
            const float byBody = bone(Spine) ? allowed * lookAtWeights_.body : 0;
            const float byHead = (allowed - byBody) * lookAtWeights_.head;
            if (Transform* spine = bone(Spine); spine && byBody > 0)
                spine->setRotation(slerp(Quat::identity(), full, byBody / off) * spine->rotation());
            if (byHead > 0) head->setRotation(slerp(Quat::identity(), full, byHead / off) * head->rotation());
        }
    }

    const struct {
        AvatarIKGoal goal;
        BoneId thigh, calf, foot;
    } legs[] = {{AvatarIKGoal::LeftFoot, ThighL, CalfL, FootL},
                {AvatarIKGoal::RightFoot, ThighR, CalfR, FootR}};
    for (const auto& leg : legs) {
        const IKGoal& g = goals_[static_cast<std::size_t>(leg.goal)];
        Transform* thigh = bone(leg.thigh);
        Transform* calf = bone(leg.calf);
        Transform* foot = bone(leg.foot);
        // A leg only bends as a chain.
        if (!thigh || !calf || !foot || !calf->isChildOf(*thigh) || !foot->isChildOf(*calf)) continue;
        // Position comes before rotation, since reachLeg puts back the world rotation the foot
        // had.
        if (g.positionWeight > 0)
            reachLeg(*thigh, *calf, *foot, lerpUnclamped(foot->position(), g.position, g.positionWeight),
                     transform().forward());
        if (g.rotationWeight > 0) foot->setRotation(slerp(foot->rotation(), g.rotation, g.rotationWeight));
    }
}

} // namespace host
