/*
 * Samples keyframes into a bone's local pose, and measures and checks clips. Sampling relies on a
 * binary search, so CheckKeyOrder has to pass before a clip is played.
 */
#include "engine/animation/pose_clip.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/transform.hpp"

namespace engine {
namespace {

Vector3 Blend(Vector3 a, Vector3 b, float u) {
    return a + (b - a) * u;
}

Quaternion Blend(Quaternion a, Quaternion b, float u) {
    return glm::slerp(a, b, u);
}

// Needs at least one key. Between keys at 1 and 2, time 1.25 blends by 0.25. The search finds the
// first key strictly later than `time`, so the divisor is above zero even where keys share a time;
// the last of those then wins.
template <class T>
T Sample(const std::vector<TrackKey<T>>& keys, float time) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const TrackKey<T>& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const TrackKey<T>& prev = *(next - 1);
    return Blend(prev.value, next->value, (time - prev.time) / (next->time - prev.time));
}

// Equal times pass; only a key earlier than the one before it fails.
template <class T>
bool InOrder(const std::vector<TrackKey<T>>& keys) {
    return std::is_sorted(keys.begin(), keys.end(),
                          [](const TrackKey<T>& a, const TrackKey<T>& b) { return a.time < b.time; });
}

template <class T>
float LastTime(const std::vector<TrackKey<T>>& keys) {
    // Reads the last key alone, which is the latest only when the keys are in order.
    return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

void BoneTrack::Apply(float time, Transform& bone) const {
    if (!position.empty()) bone.SetLocalPosition(Sample(position, time));
    if (!rotation.empty()) bone.SetLocalRotation(Sample(rotation, time));
    if (!scale.empty()) bone.SetLocalScale(Sample(scale, time));
}

float PoseClip::Length() const {
    float length = 0;
    for (const BoneTrack& t : tracks)
        length = std::max({length, LastTime(t.position), LastTime(t.rotation), LastTime(t.scale)});
    return length;
}

void PoseClip::CheckKeyOrder() const {
    for (const BoneTrack& t : tracks)
        if (!InOrder(t.position) || !InOrder(t.rotation) || !InOrder(t.scale))
            throw std::invalid_argument("the keys of bone '" + t.path + "' are not in time order");
}

}  // namespace engine
