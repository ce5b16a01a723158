/*
 * Poses one part by its age since activation: onEnable zeroes the clock, update advances it by
 * frame time, and both then apply the pose that progress gives.
 */
#include "forms/morph_part.h"

#include "host/transform.h"
#include "host/world.h"

#include <algorithm>

void MorphPart::reflect(host::TypeBuilder<MorphPart>& t) {
    t.field("startTime", &MorphPart::startTime)
        .field("endTime", &MorphPart::endTime)
        .field("fromPosition", &MorphPart::fromPosition)
        .field("toPosition", &MorphPart::toPosition)
        .field("fromRotation", &MorphPart::fromRotation)
        .field("toRotation", &MorphPart::toRotation)
        .field("fromScale", &MorphPart::fromScale)
        .field("toScale", &MorphPart::toScale);
}

void MorphPart::onEnable() {
    elapsed_ = 0;
    pose();
}

void MorphPart::update() {
    elapsed_ += world().time().deltaTime();
    pose();
}

float MorphPart::progress() const {
    // Tested first so that equal times never reach the division: with both at 2, progress jumps
    // from 0 to 1 at 2 s.
    if (elapsed_ >= endTime) return 1;
    if (elapsed_ <= startTime) return 0;
    return (elapsed_ - startTime) / (endTime - startTime);
}

void MorphPart::pose() {
    const float p = progress();
    // With times 0 and 4, an age of 1 s gives p = 0.25 and eased = 0.0625 * 2.5, about 0.156.
    const float eased = p * p * (3 - 2 * p);
    host::Transform& t = transform();
    t.setLocalPosition(host::lerp(fromPosition, toPosition, eased));
    // The blend is between orientations, so going from 0 to 360 degrees about an axis shows no
    // turn.
    t.setLocalRotation(host::slerp(host::Quat::euler(fromRotation), host::Quat::euler(toRotation), eased));
    t.setLocalScale(host::lerp(fromScale, toScale, eased));
}

TRIFORM_COMPONENT(MorphPart)
