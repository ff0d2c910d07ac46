/*
 * Holds ready-made glm vectors as static inline fields, so the whole program shares one copy of
 * each and no source file has to define them. They are not const: a write to a field, or to one of
 * its components, is seen by every later reader, so code that needs a changed vector must copy it
 * first.
 */
#pragma once

#include <glm/vec3.hpp>

namespace Tallfern::Core::Runtime::Utils {

// Shared named vectors. Most scale presets keep z at 1 (ZeroP5 is (0.5, 0.5, 1)); Two and Three do not.
class Vector3Utils {
  public:
    static inline glm::vec3 Zero{0.0f, 0.0f, 0.0f};
    static inline glm::vec3 One{1.0f, 1.0f, 1.0f};
    // Used as a scale, a negative component mirrors its axis: x here, y in One2 and both in One3,
    // which equals a half turn about z.
    static inline glm::vec3 One1{-1.0f, 1.0f, 1.0f};
    static inline glm::vec3 OneP1{1.1f, 1.1f, 1.0f};
    static inline glm::vec3 One2{1.0f, -1.0f, 1.0f};
    static inline glm::vec3 One3{-1.0f, -1.0f, 1.0f};
    static inline glm::vec3 OneX{1.0f, 0.0f, 0.0f};
    static inline glm::vec3 OneY{0.0f, 1.0f, 0.0f};
    static inline glm::vec3 OneP5Y{0.0f, 1.5f, 0.0f};
    static inline glm::vec3 ZeroYP5{0.0f, 0.5f, 0.0f};
    // Stretches y alone: a size of (2, 2, 2) becomes (2, 3.6, 2).
    static inline glm::vec3 OneYP8{1.0f, 1.8f, 1.0f};
    static inline glm::vec3 ZeroYP2{0.0f, 0.2f, 0.0f};
    static inline glm::vec3 ZeroYP3{0.0f, 0.3f, 0.0f};
    static inline glm::vec3 ZeroYP4{0.0f, 0.4f, 0.0f};
    static inline glm::vec3 OneP2{1.2f, 1.2f, 1.0f};
    static inline glm::vec3 OneP25{1.25f, 1.25f, 1.0f};
    static inline glm::vec3 OneP3{1.3f, 1.3f, 1.0f};
    static inline glm::vec3 OneP5{1.5f, 1.5f, 1.0f};
    static inline glm::vec3 OneP6{1.6f, 1.6f, 1.0f};
    static inline glm::vec3 OneP8{1.8f, 1.8f, 1.0f};
    static inline glm::vec3 ZeroP1{0.1f, 0.1f, 1.0f};
    static inline glm::vec3 ZeroP2{0.2f, 0.2f, 1.0f};
    static inline glm::vec3 ZeroP3{0.3f, 0.3f, 1.0f};
    static inline glm::vec3 ZeroP35{0.35f, 0.35f, 1.0f};
    static inline glm::vec3 ZeroP4{0.4f, 0.4f, 1.0f};
    static inline glm::vec3 ZeroP5{0.5f, 0.5f, 1.0f};
    static inline glm::vec3 ZeroP6{0.6f, 0.6f, 1.0f};
    static inline glm::vec3 ZeroP7{0.7f, 0.7f, 1.0f};
    static inline glm::vec3 ZeroP8{0.8f, 0.8f, 1.0f};
    static inline glm::vec3 ZeroP9{0.9f, 0.9f, 1.0f};
    // Thirty whole units on z, unlike ZeroP3, which has 0.3 on x and y.
    static inline glm::vec3 ZeroP30{0.0f, 0.0f, 30.0f};
    static inline glm::vec3 P360{0.0f, 0.0f, 360.0f};
    static inline glm::vec3 Two{2.0f, 2.0f, 2.0f};
    static inline glm::vec3 TwoP2{2.2f, 2.2f, 1.0f};
    static inline glm::vec3 TwoP5{2.5f, 2.5f, 1.0f};
    static inline glm::vec3 Three{3.0f, 3.0f, 3.0f};
    static inline glm::vec3 Other{-0.15f, 0.0f, 0.0f};
    static inline glm::vec3 Other2{-0.25f, 0.0f, 0.0f};
};

}  // namespace Tallfern::Core::Runtime::Utils
