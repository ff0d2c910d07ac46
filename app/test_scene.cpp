/*
 * Fills a world with objects in code and wires up the small components that make it react to
 * touch. Building the scene only registers how a ball is made; balls appear later, when a finger
 * goes down and Thrower loads the template by name, instantiates it in front of the camera and
 * pushes it along the finger's ray. A contact then makes the ball play its clip through the
 * AudioSource beside it, and the ball leaves by its timer or by the reset button. The name "Ball"
 * and the components its template adds link these parts, so change them together.
 */
#include "app/test_scene.hpp"

#include <cmath>
#include <numbers>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/lightning_bolt_effect.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace app {
namespace {

using engine::Color;
using engine::Vector3;

// Turns its object about +y so the light is seen to move over the faces.
class Spin : public engine::Component {
  public:
    float degreesPerSecond = 30;
    // Scaling by the frame time keeps the turn rate independent of the frame rate: a frame of 1/60
    // s turns 0.5 degrees, and a full turn takes 12 s.
    void OnFrame() override { GetTransform().Rotate({0, degreesPerSecond * engine::Time::DeltaTime(), 0}); }
};

// A short decaying tone, made in code.
std::shared_ptr<engine::AudioClip> BounceClip() {
    const int rate = engine::kAudioSampleRate;
    // One eighth of a second of samples, enough for the tone to die away.
    std::vector<float> samples(static_cast<size_t>(rate / 8));
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The decay leaves exp(-3.75), about 2% of the starting level, at 0.125 s. The 440 Hz sine
        // has then made 55 whole cycles, so the clip ends near a zero crossing and does not click.
        samples[i] = 0.5f * std::exp(-t * 30) * std::sin(2 * std::numbers::pi_v<float> * 440 * t);
    }
    return engine::AudioClip::FromSamples("Bounce", std::move(samples), 1);
}

// Knocks when it hits something hard enough.
class Ball : public engine::Component {
  public:
    std::shared_ptr<engine::AudioClip> bounce;
    void OnContact(const engine::Contact& contact) override {
        const Vector3 v = contact.relativeVelocity;
        // Contacts slower than 1 unit per second stay silent, so a ball that rolls or settles does
        // not keep knocking.
        if (std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) < 1.0f) return;
        if (auto* source = Owner().GetComponent<engine::AudioSource>()) source->PlayOneShot(bounce, 0.8f);
    }
};

// Every finger that goes down throws a ball from the camera along the finger's ray.
class Thrower : public engine::Component, public engine::TouchListener {
  public:
    // The size of an impulse, not a velocity: on the template's mass of 0.5, a value of 9 along a
    // unit direction adds 18 units per second.
    float speed = 9;
    void OnEnabled() override {
        // The listener is handed over by reference, so OnDisabled has to take it out again.
        engine::World::Current().GetOrAddSystem<engine::TouchInput>().AddListener(*this);
    }
    void OnDisabled() override {
        // GetSystem, unlike the call in OnEnabled, does not create the input system just to leave
        // it.
        if (auto* input = engine::World::Current().GetSystem<engine::TouchInput>())
            input->RemoveListener(*this);
    }
    void OnFingerDown(const engine::Finger& finger) override {
        engine::World& world = engine::World::Current();
        const engine::Camera* camera = engine::Camera::Main();
        engine::SceneObject* prefab = world.LoadTemplate("Ball");
        // Without a main camera or a registered template the touch throws nothing.
        if (!camera || !prefab) return;
        const engine::Ray ray = camera->ScreenPointToRay({finger.screenPosition, 0});
        // Starts the ball 1.5 along the ray, in front of the camera rather than at it.
        engine::SceneObject& ball = world.Instantiate(*prefab, ray.GetPoint(1.5f), engine::math::Identity());
        // Relies on the "Ball" template having added a RigidBody; the pointer is used unchecked.
        ball.GetComponent<engine::RigidBody>()->AddForce(ray.direction * speed, engine::ForceMode::Impulse);
        // The delay of 12 bounds how many balls pile up when nobody presses the reset button.
        world.Destroy(ball, 12);
    }
};

// Makes a visible object only: it adds no collider, so callers that need contacts add their own,
// as the ground and the ball do. The name serves both the object and its material.
engine::SceneObject& Shape(engine::World& world, const char* name, std::shared_ptr<engine::Mesh> mesh,
                           Color color, Vector3 position) {
    engine::SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetMaterial(engine::Material::Lit(name, color));
    return o;
}

}  // namespace

// Thrower and the reset button look up World::Current() instead of keeping `world`, so `world`
// must be the current one whenever they run.
void BuildTestScene(engine::World& world) {
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition({0, 4.2f, -9});
    // LookAt works from the present position, so it has to follow SetPosition.
    camera.GetTransform().LookAt({0, 1.1f, 1.5f});

    engine::SceneObject& light = world.CreateObject("Sun");
    light.AddComponent<engine::Light>().intensity = 1.1f;
    light.GetTransform().SetEulerAngles({50, -30, 0});

    engine::SceneObject& ground =
        Shape(world, "Ground", engine::PrimitiveMesh::Plane({12, 12}), {0.42f, 0.55f, 0.36f, 1}, {0, 0, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({12, 0.2f, 12});
    // A slab 0.2 thick centred at -0.1 spans y from -0.2 to 0, which puts its top level with the
    // visible plane.
    ground.GetComponent<engine::BoxCollider>()->SetCenter({0, -0.1f, 0});
    camera.AddComponent<Thrower>();

    // Registering after Thrower is added is fine, because the template is looked up only when a
    // finger goes down.
    world.RegisterTemplate("Ball", [](engine::World& w) -> engine::SceneObject& {
        // The position is left at zero since Instantiate gives each thrown ball its own.
        engine::SceneObject& ball =
            Shape(w, "Ball", engine::PrimitiveMesh::Sphere(0.3f), {0.95f, 0.95f, 0.9f, 1}, {});
        // Keep this equal to the mesh radius above, or balls will seem to float or sink.
        ball.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
        // Continuous detection keeps a fast ball from passing through the thin ground slab between
        // two steps.
        ball.AddComponent<engine::RigidBody>(0.5f).SetCollisionDetection(
            engine::CollisionDetection::Continuous);
        ball.AddComponent<engine::AudioSource>();
        ball.AddComponent<Ball>().bounce = BounceClip();
        return ball;
    });

    // A button at the bottom of the screen that clears the balls away.
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& reset = world.CreateObject("ResetButton", &canvas.GetTransform());
    engine::RectTransform& rect = engine::RectTransform::On(reset);
    // Both anchors and the pivot sit at the bottom centre, so the offset and size below are plain
    // distances: the button spans 60 to 200 above the bottom edge and 210 to each side of the
    // middle.
    rect.SetAnchorMin({0.5f, 0});
    rect.SetAnchorMax({0.5f, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetAnchoredPosition({0, 60});
    rect.SetSizeDelta({420, 140});
    reset.AddComponent<engine::Image>().SetColor({0.15f, 0.15f, 0.2f, 0.85f});
    reset.AddComponent<engine::Button>().onClick.AddListener([] {
        engine::World& w = engine::World::Current();
        // Finds balls by component, so it also takes those whose timer is still running.
        for (Ball* b : w.FindAll<Ball>()) w.Destroy(b->Owner());
    });
    // For each of these five shapes y is half the height, so it stands on the ground at y = 0: the
    // box of side 1.4 is at 0.7, the capsule of height 2 at 1.
    Shape(world, "RedBox", engine::PrimitiveMesh::Box(Vector3(1.4f)), {0.85f, 0.12f, 0.1f, 1},
          {-1.6f, 0.7f, 0})
        .AddComponent<Spin>();
    Shape(world, "BlueSphere", engine::PrimitiveMesh::Sphere(0.8f), {0.15f, 0.3f, 0.9f, 1},
          {1.5f, 0.8f, -0.5f});
    Shape(world, "YellowCapsule", engine::PrimitiveMesh::Capsule(0.4f, 2), {0.95f, 0.8f, 0.15f, 1},
          {0, 1, 1.8f});
    Shape(world, "OrangeCylinder", engine::PrimitiveMesh::Cylinder(0.45f, 1.2f), {0.95f, 0.5f, 0.1f, 1},
          {-2.2f, 0.6f, 4});
    Shape(world, "PurpleCone", engine::PrimitiveMesh::Cone(0.6f, 1.4f), {0.6f, 0.25f, 0.8f, 1},
          {2.3f, 0.7f, 4});

    engine::SceneObject& title = world.CreateObject("Title");
    title.GetTransform().SetPosition({0, 5.2f, 4});
    auto& text = title.AddComponent<engine::TextMesh>();
    text.SetText("Boss Arena");
    text.lineHeight = 1.1f;

    engine::SceneObject& sparks = world.CreateObject("Sparks");
    sparks.GetTransform().SetPosition({0, 0.05f, -1.2f});
    // Turns the object's +z axis to point straight up.
    sparks.GetTransform().SetEulerAngles({-90, 0, 0});
    auto& effect = sparks.AddComponent<engine::ParticleEffect>();
    // With a lifetime of 1.2 s, 60 sparks a second settle at about 72 alive at once.
    effect.emissionRate = 60;
    effect.lifetime = 1.2f;
    effect.speed = 3.5f;
    effect.speedRandomness = 0.3f;
    effect.spreadAngle = 18;
    effect.gravity = 0.45f;
    effect.startSize = 0.14f;
    effect.endSize = 0.04f;
    effect.startColor = {1, 0.85f, 0.3f, 1};
    effect.endColor = {1, 0.3f, 0.05f, 0};
    effect.SetMaterial(engine::Material::Unlit("Spark", Color::White(), engine::BlendMode::Additive));
    // Must follow SetMaterial, as it sets the texture on the material just assigned.
    effect.GetMaterial()->texture = engine::RenderFrame::ParticleTexture();

    engine::SceneObject& target = world.CreateObject("BoltEnd");
    // The same point as the centre of BlueSphere. Nothing ties the two together, so move both.
    target.GetTransform().SetPosition({1.5f, 0.8f, -0.5f});
    engine::SceneObject& bolt = world.CreateObject("Bolt");
    // Above RedBox, whose top is at y = 1.4.
    bolt.GetTransform().SetPosition({-1.6f, 2.1f, 0});
    auto& line = bolt.AddComponent<engine::LineRenderer>();
    line.startWidth = 0.09f;
    line.endWidth = 0.04f;
    line.startColor = {0.75f, 0.9f, 1, 1};
    line.endColor = {0.5f, 0.7f, 1, 0.8f};
    line.SetMaterial(engine::Material::Unlit("Bolt", Color::White(), engine::BlendMode::Additive));
    bolt.AddComponent<engine::LightningBoltEffect>().endPointObject = target;
}

}  // namespace app
