#pragma once

#include <string>
#include <vector>

#include "engine/math/math.hpp"

namespace engine {

class Transform;

template <class T>
struct TrackKey {
    float time = 0;
    T value{};
};

// The keys of one bone. A channel without keys is left as the bone has it.
struct BoneTrack {
    // Child names from the animator's object joined by '/', such as "Spine/Head/Jaw"; empty for the
    // object itself.
    std::string path;
    std::vector<TrackKey<Vector3>> position;
    std::vector<TrackKey<Quaternion>> rotation;
    std::vector<TrackKey<Vector3>> scale;

    // Writes the local pose at `time`, held at the first and last keys; rotations by slerp, the
    // short way round.
    void Apply(float time, Transform& bone) const;
};

// A keyframed pose of some bones over time. Its keys must be in time order.
struct PoseClip {
    std::vector<BoneTrack> tracks;

    // The time of the latest key.
    float Length() const;
    // Throws std::invalid_argument naming the bone whose keys go back in time.
    void CheckKeyOrder() const;
};

}  // namespace engine
