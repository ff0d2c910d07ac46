/*
 * Keeps a list of particles per effect, ages and moves them on the CPU, and paints the small
 * pictures they are drawn with. Play starts a cycle with its burst; from then on OnLateFrame hands
 * the frame's time to Simulate, which drops expired particles, moves the rest and then has Emit
 * add the ones that fell due. SizeOf, ColorOf and Corners work out a particle's look from its age
 * when asked and change nothing. Calls that may cover child objects go through ForEach. The memory
 * of particle lists goes round through a pool per thread: the destructor puts a list in, and Play
 * takes one out.
 */
#include "engine/render/particle_effect.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/render/render_frame.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/random.hpp"
#include "engine/time/time.hpp"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

// Age as a fraction of the lifetime, from 0 to 1. A lifetime of zero or less counts as over, which
// also avoids dividing by zero.
float Ratio(const ParticleEffect::Particle& p) {
    return p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
}

// The edges may be given high first, which turns the rise into a fall: Smooth(1, 0.25, 0.625) has
// t = -0.375 / -0.75 = 0.5. They must differ, or the division is by zero.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Smooth noise on a lattice of `cells` across the picture, wrapping so no seam shows.
float Noise(float x, float y, int cells) {
    auto hash = [cells](int i, int j) {
        // The double remainder brings negative indices into range too: with 4 cells, -1 becomes 3
        // and 4 becomes 0. That makes opposite sides share their values. The products are
        // unsigned, so their overflow wraps by definition.
        uint32_t h = static_cast<uint32_t>((i % cells + cells) % cells) * 374761393u +
                     static_cast<uint32_t>((j % cells + cells) % cells) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
    };
    const float fx = x * static_cast<float>(cells), fy = y * static_cast<float>(cells);
    // floor rather than a plain cast, which would round negative coordinates towards zero and give
    // a fraction below 0.
    const int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fy));
    const float u = Smooth(0, 1, fx - static_cast<float>(i)), v = Smooth(0, 1, fy - static_cast<float>(j));
    return math::Lerp(math::Lerp(hash(i, j), hash(i + 1, j), u),
                      math::Lerp(hash(i, j + 1), hash(i + 1, j + 1), u), v);
}

struct Shade {
    float light, cover;
};

// A square white picture from `shade`, which gives the brightness and cover at a point from -1 to 1
// each way.
template <class F>
std::shared_ptr<Texture> Picture(const char* name, int size, F&& shade) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = size;
    // Four bytes per pixel: red, green, blue and alpha.
    t->rgba.resize(static_cast<size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampled at pixel centres, so the picture is symmetric: at size 32 the first column
            // is at -0.96875 and the last at 0.96875.
            const float px = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float py = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const auto [light, cover] = shade(px, py);
            uint8_t* p = &t->rgba[static_cast<size_t>(y * size + x) * 4];
            // The clamp matters because a shade may go past 1, as the flare's middle does, and the
            // value would then not fit a byte.
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(255 * std::clamp(light, 0.0f, 1.0f)));
            p[3] = static_cast<uint8_t>(std::lround(255 * std::clamp(cover, 0.0f, 1.0f)));
        }
    }
    return t;
}

std::shared_ptr<Texture> SparkPicture() {
    return Picture("ParticleSpark", 32, [](float x, float y) {
        // A bell curve across the streak. At y = 1 it is e^-12.25, which rounds to an alpha of 0,
        // so the long sides show no hard edge.
        const float across = std::exp(-(y * 3.5f) * (y * 3.5f));
        const float along = std::pow(std::max(0.0f, 1 - x * x), 1.5f);
        return Shade{1, across * along};
    });
}

std::shared_ptr<Texture> SmokePicture() {
    return Picture("ParticleSmoke", 64, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        // Coordinates are moved from -1..1 to 0..1, the span the lattice covers. The weights add
        // up to 1, so n stays within 0 to 1.
        const float n = 0.6f * Noise(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 4) +
                        0.4f * Noise(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 9);
        // Lumps at the rim, denser inside, and a little shading from above.
        const float body = Smooth(1.0f, 0.25f, r + 0.35f * (n - 0.5f));
        // Brightness goes from 0.8 at the low y side to 1 at the high one. Noise thins the cover
        // inside the body to between 0.55 and 1 of it.
        return Shade{0.8f + 0.2f * (y * 0.5f + 0.5f), body * (0.55f + 0.45f * n)};
    });
}

std::shared_ptr<Texture> FlarePicture() {
    return Picture("ParticleFlare", 64, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float glow = std::pow(std::max(0.0f, 1 - r), 2.5f);
        // Two thin crossed streaks, each falling off fast sideways and evenly to nothing at the
        // picture's edge. Where they meet the sum exceeds 1, which Picture clamps.
        const float rays = std::exp(-std::abs(y) * 14) * std::max(0.0f, 1 - std::abs(x)) +
                           std::exp(-std::abs(x) * 14) * std::max(0.0f, 1 - std::abs(y));
        return Shade{1, glow + 0.8f * rays};
    });
}

std::shared_ptr<Texture> ChunkPicture() {
    return Picture("ParticleChunk", 32, [](float x, float y) {
        // An uneven outline, lit from the top left.
        const float a = std::atan2(y, x);
        // The waves keep the radius between 0.65 and 0.91. With the 0.06 of softening added it
        // ends by 0.97, so the outline is not cut off by the picture's border.
        const float edge = 0.78f + 0.07f * std::sin(3 * a) + 0.06f * std::cos(5 * a + 1);
        const float r = std::sqrt(x * x + y * y);
        return Shade{0.75f + 0.25f * (y - x) * 0.5f, Smooth(edge + 0.06f, edge - 0.06f, r)};
    });
}

}  // namespace

// Each painted picture is a static of its own case, so it is made when that shape is first asked
// for and the returned reference stays valid. A dot is the very texture RenderFrame falls back on
// for effects without a material.
const std::shared_ptr<Texture>& ParticleEffect::ShapeTexture(ParticleShape shape) {
    switch (shape) {
        case ParticleShape::Spark: {
            static const auto t = SparkPicture();
            return t;
        }
        case ParticleShape::Smoke: {
            static const auto t = SmokePicture();
            return t;
        }
        case ParticleShape::Flare: {
            static const auto t = FlarePicture();
            return t;
        }
        case ParticleShape::Chunk: {
            static const auto t = ChunkPicture();
            return t;
        }
        case ParticleShape::Dot:
            break;
    }
    return RenderFrame::ParticleTexture();
}

// Each call makes a new material, so tinting one effect's material leaves others alone; only the
// texture is shared.
void ParticleEffect::SetLook(ParticleShape shape, BlendMode blend) {
    auto material = Material::Unlit(Owner().Name() + "Particles", Color::White(), blend);
    material->texture = ShapeTexture(shape);
    SetMaterial(std::move(material));
}

namespace {

// The particle lists of effects that ended, kept for the next effect to play on this thread.
std::vector<std::vector<ParticleEffect::Particle>>& SpareLists() {
    // One pool per thread, so no lock is needed. A list goes into the pool of the thread that
    // destroys the effect.
    thread_local std::vector<std::vector<ParticleEffect::Particle>> spare;
    return spare;
}

// The effects of `o` and of its active children, as GetComponentsInChildren finds them.
template <class F>
void VisitEffects(SceneObject& o, F& f) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.ActiveInHierarchy()) return;
    // The Object:: prefix picks the base class's test of the component itself;
    // ParticleEffect::IsAlive hides it and asks about particles instead.
    for (const auto& c : o.Components())
        if (auto* e = dynamic_cast<ParticleEffect*>(c.get()); e && e->Object::IsAlive()) f(*e);
    for (Transform* child : o.GetTransform().Children()) VisitEffects(child->Owner(), f);
}

}  // namespace

ParticleEffect::~ParticleEffect() {
    // An effect that never held memory has nothing worth keeping.
    if (particles.capacity() == 0) return;
    particles.clear();
    SpareLists().push_back(std::move(particles));
}

template <class F>
void ParticleEffect::ForEach(bool withChildren, F&& f) {
    // Alone, the effect is handled even if its object is inactive. With children the walk starts
    // at the owner, so it also reaches other effects on the same object, and reaches none at all
    // when the owner is inactive.
    if (!withChildren) {
        f(*this);
        return;
    }
    VisitEffects(Owner(), f);
}

void ParticleEffect::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) {
        // Playing an effect that is already emitting does nothing: no restart and no second burst.
        if (e.emitting) return;
        e.emitting = true;
        e.cycleTime = 0;
        e.emitDebt = 0;
        // Only an effect without memory of its own takes a spare list, so particles still alive
        // from an earlier play are kept.
        if (e.particles.capacity() == 0 && !SpareLists().empty()) {
            e.particles = std::move(SpareLists().back());
            SpareLists().pop_back();
        }
        // Comes after the list is taken, since a spare one may be too small for this effect, and
        // before the burst, which then fills room already made.
        e.particles.reserve(static_cast<size_t>(e.MostAlive()));
        e.Emit(e.burst);
    });
}

void ParticleEffect::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) { e.emitting = false; });
}

void ParticleEffect::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) { e.particles.clear(); });
}

bool ParticleEffect::IsAlive(bool withChildren) const {
    // Its own state is looked at first, which often saves the search through the children.
    if (emitting || !particles.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleEffect* e : Owner().GetComponentsInChildren<ParticleEffect>())
        if (e->emitting || !e->particles.empty()) return true;
    return false;
}

// An estimate for reserving only; the limit on live particles is enforced in Emit. For a looping
// effect with lifetime 1, duration 1, burst 10 and rate 20, cycles is 2 and the result 10 * 2 + 20
// * 1 + 1 = 41.
int ParticleEffect::MostAlive() const {
    // One lifetime of emission, and every burst that can overlap it.
    const float cycles = loop && duration > 0 ? std::ceil(lifetime / duration) + 1 : 1;
    const float most =
        static_cast<float>(std::max(burst, 0)) * cycles + std::max(emissionRate, 0.0f) * lifetime + 1;
    return std::clamp(static_cast<int>(std::ceil(most)), 0, std::max(maxParticles, 0));
}

float ParticleEffect::SizeOf(const Particle& p) const {
    const float t = Ratio(p);
    // The curve bends time, not size: with sizeCurve 0.5, a quarter of the lifetime gives 0.5,
    // halfway between the two sizes. A curve of 1 skips the pow.
    return math::Lerp(startSize, endSize, sizeCurve == 1 ? t : std::pow(t, sizeCurve)) * p.size;
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    const float t = Ratio(p);
    if (!midColor) return math::Lerp(startColor, endColor, t);
    // Kept off 0 and 1 so that neither part below divides by zero. With the middle at 0.25, a
    // ratio of 0.1 is 0.4 of the way to midColor, and 0.625 is halfway from it to endColor.
    const float at = std::clamp(midColorAt, 1e-4f, 1 - 1e-4f);
    return t < at ? math::Lerp(startColor, *midColor, t / at)
                  : math::Lerp(*midColor, endColor, (t - at) / (1 - at));
}

void ParticleEffect::Corners(const Particle& p, Vector3 right, Vector3 up, Vector3 (&out)[4]) const {
    const float h = SizeOf(p) * 0.5f;
    // The quad's long axis on screen, as a unit pair (c, s) in the camera's right and up.
    float c = 1, s = 0, half = h;
    if (p.rotation != 0) {
        c = std::cos(p.rotation);
        s = std::sin(p.rotation);
    }
    if (stretch > 0) {
        const float vx = glm::dot(p.velocity, right), vy = glm::dot(p.velocity, up);
        const float seen = std::sqrt(vx * vx + vy * vy);
        // A particle flying straight at or away from the camera has no direction on screen, so it
        // keeps its rotation and square shape. Otherwise the direction of travel replaces the
        // rotation.
        if (seen > 1e-5f) {
            c = vx / seen;
            s = vy / seen;
            // Half the travel goes on each end: size 0.2, seen speed 4 and stretch 0.1 give 0.1 +
            // 0.2 = 0.3, a streak 0.6 long.
            half += seen * stretch * 0.5f;
        }
    }
    // across is along's direction turned a quarter turn counter-clockwise, which gives the corners
    // their winding. right and up must be perpendicular unit vectors.
    const Vector3 along = (right * c + up * s) * half, across = (up * c - right * s) * h;
    out[0] = p.position - along - across;
    out[1] = p.position + along - across;
    out[2] = p.position + along + across;
    out[3] = p.position - along + across;
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 pull{0, -gravity * kGravity * dt, 0};
    // An exponential makes the slowing independent of the frame rate: two steps of 0.01 s multiply
    // to the same factor as one of 0.02 s.
    const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is handled next.
            // Removal is cheap but does not keep the list's order.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + pull) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    // Placed after the movement, so particles of a stopped effect still fly on and run out.
    if (!emitting) return;
    cycleTime += dt;
    // Fractions carry over between steps: 20 per second at 0.02 s adds 0.4 a step, so the third
    // step emits one particle and keeps 0.2.
    emitDebt += emissionRate * dt;
    // The tolerance keeps 50 per second at 0.02 s frames from losing a particle to rounding.
    const int due = static_cast<int>(emitDebt + 1e-4f);
    emitDebt -= static_cast<float>(due);
    // The debt is already paid here, so particles Emit has no room for are dropped, not made up
    // for later.
    Emit(due);
    if (cycleTime >= duration) {
        if (!loop) {
            emitting = false;
        } else {
            // Time past the end counts towards the next cycle: with duration 1, 1.02 becomes 0.02.
            // A step that spans several cycles still gives one burst.
            cycleTime = duration > 0 ? std::fmod(cycleTime, duration) : 0;
            Emit(burst);
        }
    }
}

void ParticleEffect::Emit(int count) {
    // Room can be negative if maxParticles was lowered while particles were alive; that, like a
    // negative burst, ends at the check below.
    const int room = std::max(maxParticles, 0) - ParticleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const Vector3 origin = t.Position();
    const Quaternion rotation = t.Rotation();
    auto draw = [this](float min, float max) {
        return numbers ? numbers->Range(min, max) : Random::Range(min, max);
    };
    // A spread of 180 degrees gives -1, so the cap becomes the whole sphere.
    const float cosSpread = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        // Uniform over the cone's cap: cos(theta) uniform between cos(spread) and 1.
        const float cosTheta = draw(cosSpread, 1.0f);
        // The max guards the root against a value just below zero from rounding.
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = draw(0.0f, glm::two_pi<float>());
        const Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        // Drawn even when speedRandomness is 0, so a particle takes at least three numbers.
        // Changing the count or order of draws changes what a seeded run produces.
        const float s = speed * (1 + draw(-speedRandomness, speedRandomness));
        Particle p{origin, rotation * local * s, 0, lifetime};
        // Only what is asked for draws numbers, so the other effects' streams stay as they were.
        if (lifetimeRandomness > 0) p.lifetime *= 1 - draw(0.0f, std::min(lifetimeRandomness, 1.0f));
        if (sizeRandomness > 0) p.size = 1 + draw(-sizeRandomness, sizeRandomness);
        // Moved out along its own direction of flight, so particles spread from the origin as if
        // already under way.
        if (emitRadius > 0) p.position += rotation * (local * draw(0.0f, emitRadius));
        if (randomRotation) p.rotation = draw(0.0f, glm::two_pi<float>());
        if (spinSpeed != 0) p.spin = glm::radians(draw(-spinSpeed, spinSpeed));
        particles.push_back(p);
    }
}

void ParticleEffect::OnEnabled() {
    // Starts this effect alone; child effects have their own playOnEnable.
    if (playOnEnable) Play(false);
}

void ParticleEffect::OnDisabled() {
    // Unlike Stop, this also drops the live particles, so none reappear when the effect is enabled
    // again.
    emitting = false;
    particles.clear();
}

void ParticleEffect::OnLateFrame() {
    Simulate(Time::DeltaTime());
}

}  // namespace engine
