// Drawing under Xvfb (Mesa llvmpipe): a frame of about 2,000 lit meshes and 500 particles at
// 1080 x 1920 through the whole frame loop, against a plain clear-and-swap of the same window and
// against raw GL drawing the same meshes; 500 projectiles with their trails at 540 x 960 against raw
// GL drawing them in two draws; and the game's arena at 540 x 960 with and without smoothed edges.
// Without a display the program runs itself again under xvfb-run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "content/arena.hpp"
#include "content/looks.hpp"
#include "engine/app/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"
#include "engine/time/time.hpp"
#include "game/content_catalog.hpp"
#include "support/ratio_report.hpp"
#include "support/under_xvfb.hpp"

namespace {

// The portrait window shared by the crowd scene and its two peers, so all of them fill the same
// number of pixels.
constexpr int kWidth = 1080, kHeight = 1920;
// Counts the ground plane too: BuildCrowd makes one ground and kMeshes - 1 = 1,999 small meshes.
constexpr int kMeshes = 2000;
constexpr int kParticles = 500;
// With a spacing of 1.4 and an offset of -24.5, 36 columns run from x = -24.5 to 35 * 1.4 - 24.5 =
// 24.5, centred on the camera's x of 0.
constexpr int kColumns = 36;
constexpr float kFrame = 1.0f / 60.0f;

// Rows of boxes, spheres and capsules in eight materials on a ground plane, and a fountain kept
// at 500 live particles.
void BuildCrowd(engine::World& world) {
    // Seeding on every call gives each benchmark the same yaw angles whatever ran before it.
    // Without it the engine and its raw GL peer would draw different scenes.
    engine::Random::Seed(1);
    engine::SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({0, 72, -16});
    cam.GetTransform().LookAt({0, 0, 28});
    engine::SceneObject& sun = world.CreateObject("sun");
    sun.AddComponent<engine::Light>();
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    // Each shape is made once and shared by pointer among about 666 renderers. The raw GL peer
    // relies on this sharing to upload each shape only once.
    const std::shared_ptr<engine::Mesh> meshes[] = {engine::PrimitiveMesh::Box(),
                                                    engine::PrimitiveMesh::Sphere(0.5f),
                                                    engine::PrimitiveMesh::Capsule(0.35f, 1.2f)};
    std::vector<std::shared_ptr<engine::Material>> materials;
    // The colours step from (0.3, 0.9, 0.4) at i = 0 to (0.93, 0.34, 0.45) at i = 7, so no two
    // materials are alike.
    for (int i = 0; i < 8; ++i)
        materials.push_back(engine::Material::Lit(
            "m" + std::to_string(i), {0.3f + 0.09f * i, 0.9f - 0.08f * i, 0.4f + 0.05f * (i % 3), 1}));
    engine::SceneObject& ground = world.CreateObject("ground");
    auto& g = ground.AddComponent<engine::MeshRenderer>();
    g.mesh = engine::PrimitiveMesh::Plane({80, 80});
    g.SetMaterial(engine::Material::Lit("ground", {0.4f, 0.5f, 0.4f, 1}));
    // Stops one short of kMeshes because the ground above is already one of them.
    for (int i = 0; i < kMeshes - 1; ++i) {
        engine::SceneObject& o = world.CreateObject("m");
        // Fills the grid row by row: i = 37 is column 1 of row 1, at x = -23.1 and z = -8.6. The
        // last one, i = 1998, falls in row 55 at z = 67, which leaves that row only partly filled.
        o.GetTransform().SetPosition({static_cast<float>(i % kColumns) * 1.4f - 24.5f, 0.6f,
                                      static_cast<float>(i / kColumns) * 1.4f - 10});
        o.GetTransform().SetEulerAngles({0, engine::Random::Range(0.0f, 360.0f), 0});
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = meshes[i % 3];
        // The shape repeats every 3 objects and the material every 8, so all 24 pairs of shape and
        // material occur and neighbours in a row always differ in both.
        r.SetMaterial(materials[static_cast<size_t>(i % 8)]);
    }
    engine::SceneObject& fx = world.CreateObject("fountain");
    fx.GetTransform().SetPosition({0, 1, 0});
    fx.GetTransform().SetEulerAngles({-90, 0, 0});
    auto& e = fx.AddComponent<engine::ParticleEffect>();
    // The cap is what holds the count steady: 400 particles a second living 2 seconds would come
    // to 800, well above 500.
    e.maxParticles = kParticles;
    e.emissionRate = 400;
    e.lifetime = 2;
    e.speed = 8;
    e.spreadAngle = 30;
    e.gravity = 0.5f;
    e.startSize = 0.4f;
}

// Times whole application frames once the fountain is full, then fills the counters from the last
// frame drawn, outside the timed loop so that counting costs nothing in the result.
void BM_DrawFrame(benchmark::State& state) {
    engine::World world;
    BuildCrowd(world);
    engine::Application application(world, bench_support::UnpacedWindow(kWidth, kHeight));
    // 120 frames of 1/60 s are 2 seconds, one full particle lifetime, so the timed frames no
    // longer see the number of particles climb.
    for (int i = 0; i < 120; ++i) application.Frame(kFrame);  // the fountain fills up
    for (auto _ : state) {
        application.Frame(kFrame);
        // Waits until GL has carried out everything submitted. Without it an iteration could end
        // with drawing still queued, and its cost would land in a later frame or outside the
        // timing.
        glFinish();
    }
    const auto& frame = application.Renderer().LastFrame();
    int onScreen = 0;
    const engine::Camera& camera = *engine::Camera::Main(world);
    for (const auto& item : frame.meshes) {
        // Column 3 of the model matrix is the mesh's position, so the test below looks at its
        // origin alone: a mesh whose origin lies just outside the view is not counted even if part
        // of it shows.
        const engine::Vector3 v = camera.WorldToViewportPoint(engine::Vector3(item.model[3]));
        // Adds 1 when the point is in front of the camera and inside the 0 to 1 viewport square,
        // edges included, and 0 otherwise.
        onScreen += v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    }
    state.counters["on_screen"] = onScreen;
    // kIsRate divides the count by the measured time, which turns iterations into frames per
    // second.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = static_cast<double>(frame.meshes.size());
    // Each particle takes four vertices, so 2,000 vertices stand for 500 particles.
    state.counters["particles"] = static_cast<double>(frame.vertices.size() / 4);
    state.counters["draw_calls"] = application.Renderer().LastStats().drawCalls;
}
// Wall time is needed because llvmpipe rasterizes on threads of its own, which the main thread's
// CPU time would miss. UseRealTime and MinTime(3) also become part of the benchmark's name, so a
// change here must be repeated in the pairs in main.
BENCHMARK(BM_DrawFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// The same scene gathered into a draw list, without the GPU: the CPU side of a frame.
void BM_CollectFrame(benchmark::State& state) {
    engine::World world;
    BuildCrowd(world);
    // The world is stepped only here, before timing. The loop then collects the same unchanged
    // world again and again, so simulation is not part of the result.
    for (int i = 0; i < 120; ++i) world.Frame(kFrame);
    engine::RenderFrame frame;
    for (auto _ : state) {
        frame.Collect(world);
        // Keeps the compiler from treating the collected list as unused and dropping work from the
        // loop.
        benchmark::DoNotOptimize(frame.meshes.data());
    }
}
// Stays on the default CPU time, since nothing here waits for a GPU or a window. It has no peer
// and so does not appear in main's pairs.
BENCHMARK(BM_CollectFrame)->Unit(benchmark::kMillisecond);

// The peer: the least a frame can be, clearing and presenting the same window.
void BM_ClearAndSwapPeer(benchmark::State& state) {
    // Must come before the first GL call: the loop draws through the context that belongs to this
    // window.
    engine::Window window(bench_support::UnpacedWindow(kWidth, kHeight));
    for (auto _ : state) {
        glClearColor(0.2f, 0.3f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.Swap();
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearAndSwapPeer)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// Compiles the two sources as vertex and fragment shader and links them into one program, whose
// name is returned to the caller. A GL context must be current.
GLuint Program(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    for (auto [type, source] :
         {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(type);
        // The null length array tells GL that the source is a null-terminated string.
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    return program;
}

// The second peer: the same meshes and transforms drawn straight through GL with a minimal lit
// shader and no engine (no particles, no sorting, no material lists): what the driver alone costs.
void BM_RawGlSameDrawsPeer(benchmark::State& state) {
    // This world is never stepped, so its transforms stay as BuildCrowd left them. That is why the
    // matrices can be read once before the loop instead of every frame.
    engine::World world;
    BuildCrowd(world);
    engine::Window window(bench_support::UnpacedWindow(kWidth, kHeight));
    const char* vs =
        "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec3 n;"
        "uniform mat4 vp, m; out vec3 wn; void main(){ wn = mat3(m) * n; gl_Position = vp * m * vec4(p,1); }";
    // Light is a constant 0.3 plus a diffuse part that is clamped at 0, so faces turned away from
    // the light keep 30% of their colour instead of going negative.
    const char* fs =
        "#version 330 core\nin vec3 wn; uniform vec3 c; out vec4 o;"
        "void main(){ o = vec4(c * (0.3 + max(dot(normalize(wn), vec3(0.4,0.8,-0.4)), 0.0)), 1); }";
    const GLuint program = Program(vs, fs);
    // All that the timed loop needs for one mesh, copied out beforehand so that the loop never
    // touches the engine's objects. Here count is a number of indices.
    struct Draw {
        GLuint vao;
        GLsizei count;
        glm::mat4 model;
        engine::Color color;
    };
    std::vector<Draw> draws;
    // Keyed by the mesh's address, so the 2,000 renderers lead to just four uploads: box, sphere,
    // capsule and ground. The renderers' shared pointers keep those addresses valid.
    std::map<const engine::Mesh*, std::pair<GLuint, GLsizei>> uploaded;
    for (const engine::MeshRenderer* r : world.FindAll<engine::MeshRenderer>()) {
        // Looks up and inserts in one step: fresh is true only the first time a mesh is met, and
        // the iterator leads to its entry in either case.
        auto [it, fresh] = uploaded.try_emplace(r->mesh.get());
        if (fresh) {
            const engine::Mesh& m = *r->mesh;
            std::vector<float> data;
            // Packs position and normal into six floats per vertex. The mesh must have a normal
            // for every vertex, as one index reads both arrays.
            for (size_t v = 0; v < m.vertices.size(); ++v)
                data.insert(data.end(), {m.vertices[v].x, m.vertices[v].y, m.vertices[v].z, m.normals[v].x,
                                         m.normals[v].y, m.normals[v].z});
            GLuint vao = 0, buffers[2];
            glGenVertexArrays(1, &vao);
            glGenBuffers(2, buffers);
            // Bound before the buffers and attributes are set up, because the vertex array records
            // the index buffer and the attribute layout. The draw loop then has to bind nothing
            // but this.
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(),
                         GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles.size() * 4),
                         m.triangles.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            // A vertex is 6 floats, hence the stride of 24 bytes, with the normal starting after
            // the 3 position floats at byte 12.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
            // The triangle list holds three indices per triangle, so its size is already the count
            // that glDrawElements takes.
            it->second = {vao, static_cast<GLsizei>(m.triangles.size())};
        }
        draws.push_back({it->second.first, it->second.second, r->GetTransform().LocalToWorldMatrix(),
                         r->GetMaterial()->color});
    }
    const engine::Camera& camera = *engine::Camera::Main(world);
    // Computed once, since nothing moves the camera during the run.
    const glm::mat4 vp = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "vp"), 1, GL_FALSE, &vp[0][0]);
    // Looked up once here, so the loop pays only for setting the values.
    const GLint m = glGetUniformLocation(program, "m"), c = glGetUniformLocation(program, "c");
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // GL takes counter-clockwise triangles as the front by default. With culling on, this keeps
    // the ones that appear clockwise instead.
    glFrontFace(GL_CW);
    for (auto _ : state) {
        glClearColor(0.2f, 0.3f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // One draw call for each mesh, with the matrix and colour set every time and no batching,
        // so the draw_calls counter equals the number of meshes.
        for (const Draw& d : draws) {
            glBindVertexArray(d.vao);
            glUniformMatrix4fv(m, 1, GL_FALSE, &d.model[0][0]);
            glUniform3f(c, d.color.r, d.color.g, d.color.b);
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, nullptr);
        }
        window.Swap();
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_RawGlSameDrawsPeer)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// --- 500 projectiles: small spheres sharing one mesh and material, each trailing its own
// particles, in the game's portrait window at 540 x 960.

constexpr int kProjectiles = 500;
constexpr int kSmallWidth = 540, kSmallHeight = 960;

// Flies its object round a loop of its own, so every transform changes every frame.
class Orbit : public engine::Component {
  public:
    // The phase is an angle in radians. BuildProjectiles gives each object its own phase, radius
    // and height, so that they spread out over different loops.
    float phase = 0, radius = 1, height = 0;
    void OnFrame() override {
        // Advances 2 radians a second, about 0.033 a frame at 1/60 s, so one lap takes about 3.14
        // seconds.
        phase += engine::Time::DeltaTime() * 2;
        // The circle lies around z = 14 with a radius of up to 7, which keeps z between 7 and 21,
        // ahead of the camera at z = -6. The factor 1.7 puts the rise and fall out of step with
        // the lap, so the path does not close after one round.
        GetTransform().SetPosition(
            {std::cos(phase) * radius, height + std::sin(phase * 1.7f), std::sin(phase) * radius + 14});
    }
};

void BuildProjectiles(engine::World& world) {
    // Both projectile benchmarks get the same phases, radii and heights from this seed, whichever
    // of them runs first.
    engine::Random::Seed(2);
    engine::SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({0, 2, -6});
    engine::SceneObject& sun = world.CreateObject("sun");
    sun.AddComponent<engine::Light>();
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    // One mesh and one material serve all the projectiles. The raw GL peer depends on that: it
    // uploads the mesh of the first renderer and draws every projectile with it.
    const std::shared_ptr<engine::Mesh> mesh = engine::PrimitiveMesh::Sphere(0.12f, 8, 6);
    const std::shared_ptr<engine::Material> material = engine::Material::Lit("bullet", {1, 0.8f, 0.3f, 1});
    const std::shared_ptr<engine::Material> spark =
        engine::Material::Unlit("spark", {1, 0.6f, 0.2f, 1}, engine::BlendMode::Additive);
    for (int i = 0; i < kProjectiles; ++i) {
        engine::SceneObject& o = world.CreateObject("projectile");
        auto& orbit = o.AddComponent<Orbit>();
        orbit.phase = engine::Random::Range(0.0f, 6.28f);
        orbit.radius = engine::Random::Range(1.0f, 7.0f);
        orbit.height = engine::Random::Range(-6.0f, 10.0f);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        r.SetMaterial(material);
        auto& trail = o.AddComponent<engine::ParticleEffect>();
        trail.SetMaterial(spark);
        // 30 particles a second living 0.3 seconds make about 9 live ones per trail, some 4,500 in
        // all, so the cap of 16 below is not what limits them.
        trail.emissionRate = 30;
        trail.lifetime = 0.3f;
        trail.speed = 0.5f;
        trail.startSize = 0.1f;
        trail.endSize = 0.02f;
        trail.maxParticles = 16;
    }
}

void BM_DrawProjectiles(benchmark::State& state) {
    engine::World world;
    BuildProjectiles(world);
    engine::Application application(world, bench_support::UnpacedWindow(kSmallWidth, kSmallHeight));
    // One second of frames, more than three times the 0.3 second life of a trail particle, so the
    // particle count has levelled off before timing starts.
    for (int i = 0; i < 60; ++i) application.Frame(kFrame);  // the trails fill up
    for (auto _ : state) {
        application.Frame(kFrame);
        glFinish();
    }
    const auto& frame = application.Renderer().LastFrame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = static_cast<double>(frame.meshes.size());
    state.counters["particles"] = static_cast<double>(frame.vertices.size() / 4);
    state.counters["draw_calls"] = application.Renderer().LastStats().drawCalls;
}
BENCHMARK(BM_DrawProjectiles)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// The peer: the same frame through raw GL with the fewest draws: the world runs without the
// engine's renderer, then one instanced draw takes every projectile's transform and one draw every
// trail particle, each built from the world as it stands.
void BM_RawGlProjectilesPeer(benchmark::State& state) {
    engine::World world;
    BuildProjectiles(world);
    engine::Window window(bench_support::UnpacedWindow(kSmallWidth, kSmallHeight));
    // The per-instance matrix at location 2 takes up locations 2 to 5, one for each column. The
    // sphere colour is written into the shader and must match the "bullet" material in
    // BuildProjectiles.
    const GLuint meshProgram = Program(
        "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec3 n;"
        "layout(location=2) in mat4 m; uniform mat4 vp; out vec3 wn;"
        "void main(){ wn = mat3(m) * n; gl_Position = vp * m * vec4(p,1); }",
        "#version 330 core\nin vec3 wn; out vec4 o;"
        "void main(){ o = vec4(vec3(1,0.8,0.3) * (0.3 + max(dot(normalize(wn), vec3(0.4,0.8,-0.4)), 0.0)), "
        "1); }");
    const GLuint particleProgram = Program(
        "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec4 c; uniform mat4 vp;"
        "out vec4 vc; void main(){ vc = c; gl_Position = vp * vec4(p,1); }",
        "#version 330 core\nin vec4 vc; out vec4 o; void main(){ o = vec4(vc.rgb * vc.a, 0); }");
    const engine::Mesh& mesh = *world.FindFirst<engine::MeshRenderer>()->mesh;
    GLuint vaos[2], buffers[5];
    glGenVertexArrays(2, vaos);
    glGenBuffers(5, buffers);
    std::vector<float> data;
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
        data.insert(data.end(), {mesh.vertices[v].x, mesh.vertices[v].y, mesh.vertices[v].z,
                                 mesh.normals[v].x, mesh.normals[v].y, mesh.normals[v].z});
    glBindVertexArray(vaos[0]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * 4),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
    // A mat4 attribute is set up as four vec4 columns: column c goes to location 2 + c at byte c *
    // 16 of a 64-byte matrix. The divisor of 1 moves on to the next matrix once per instance
    // rather than once per vertex.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<const void*>(c * 16));
        glVertexAttribDivisor(2 + c, 1);
    }
    glBindVertexArray(vaos[1]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[3]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[4]);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(12));
    // Gathered once, since nothing in this scene creates or removes objects while the loop runs.
    // Reading through the pointers every frame still picks up the current transforms and
    // particles.
    const auto renderers = world.FindAll<engine::MeshRenderer>();
    const auto effects = world.FindAll<engine::ParticleEffect>();
    std::vector<glm::mat4> models;
    std::vector<float> quads;
    std::vector<uint32_t> quadIndices;
    const engine::Camera& camera = *engine::Camera::Main(world);
    const glm::mat4 vp = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const engine::Vector3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The same 60 warm-up frames as in BM_DrawProjectiles, run without drawing, so both sides
    // start timing from the same point of the simulation.
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    for (auto _ : state) {
        // Stepping the world belongs in the timed part, because the engine's side pays for it
        // inside application.Frame as well.
        world.Frame(kFrame);
        // Clearing a vector keeps its storage, so after the first frames these lists are refilled
        // with little or no allocation.
        models.clear();
        for (const engine::MeshRenderer* r : renderers)
            models.push_back(r->GetTransform().LocalToWorldMatrix());
        quads.clear();
        quadIndices.clear();
        for (const engine::ParticleEffect* e : effects)
            for (const engine::ParticleEffect::Particle& p : e->Particles()) {
                // Half the size, because each corner below is offset from the particle's centre.
                const float h = e->SizeOf(p) * 0.5f;
                const engine::Color c = e->ColorOf(p);
                // A vertex is 7 floats, so this is the index of the particle's first vertex: after
                // two particles there are 56 floats, and the third starts at vertex 8.
                const auto first = static_cast<uint32_t>(quads.size() / 7);
                for (const engine::Vector3 corner :
                     {p.position - (right + up) * h, p.position + (right - up) * h,
                      p.position + (right + up) * h, p.position - (right - up) * h})
                    quads.insert(quads.end(), {corner.x, corner.y, corner.z, c.r, c.g, c.b, c.a});
                quadIndices.insert(quadIndices.end(),
                                   {first, first + 1, first + 2, first, first + 2, first + 3});
            }
        glClearColor(0.2f, 0.3f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(meshProgram);
        glUniformMatrix4fv(glGetUniformLocation(meshProgram, "vp"), 1, GL_FALSE, &vp[0][0]);
        glBindVertexArray(vaos[0]);
        // glBufferData writes to whichever buffer is bound at the time, so the matrix buffer is
        // bound again before this frame's upload.
        glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)),
                     models.data(), GL_STREAM_DRAW);
        // Draws the sphere once per matrix, so the instance count follows the list just uploaded.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.triangles.size()), GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(models.size()));
        glUseProgram(particleProgram);
        glUniformMatrix4fv(glGetUniformLocation(particleProgram, "vp"), 1, GL_FALSE, &vp[0][0]);
        glBindVertexArray(vaos[1]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * 4), quads.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * 4),
                     quadIndices.data(), GL_STREAM_DRAW);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadIndices.size()), GL_UNSIGNED_INT, nullptr);
        glDisable(GL_BLEND);
        // Depth writes must be on again before the next frame, because glClear obeys the depth
        // mask and would otherwise leave the old depth values in place.
        glDepthMask(GL_TRUE);
        window.Swap();
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Six indices are built per particle, so this gives the number gathered in the last frame.
    state.counters["particles"] = static_cast<double>(quadIndices.size() / 6);
    state.counters["draw_calls"] = 2;
}
BENCHMARK(BM_RawGlProjectilesPeer)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// --- the game's arena with the boss at 540 x 960, its edges smoothed (argument 1) against the same
// drawn with hard edges (0), the peer.

void BM_DrawArena(benchmark::State& state) {
    engine::World world;
    ContentCatalog catalog;
    // Both calls add to the catalog before BuildArena is handed it, and the catalog is declared
    // here so that it lives as long as the benchmark.
    content::AddBossMaterials(catalog);
    content::AddBackdrops(catalog);
    content::BuildArena(world, catalog).boss.root->GetTransform().SetLocalEulerAngles({10, 180, 0});
    engine::Window window(bench_support::UnpacedWindow(kSmallWidth, kSmallHeight));
    // The benchmark argument picks the mode: 1 asks for smoothed edges, 0 for hard ones.
    // Everything else is the same in both runs.
    engine::GlRenderer renderer(state.range(0) != 0);
    for (auto _ : state) {
        // Simulation, drawing and swapping are called one by one here, as the renderer is built
        // directly to choose its edge mode instead of going through Application.
        world.Frame(kFrame);
        renderer.Render(world, false);
        window.Swap();
        glFinish();
    }
    // Reports what the renderer says it does rather than the argument that was passed, so the
    // output shows which mode was really in use.
    state.counters["smooth_edges"] = renderer.SmoothsEdges();
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
    // Called while the window, and with it the GL context, still exists, and after the counters
    // have been read from the renderer.
    renderer.ReleaseGpu();
}
BENCHMARK(BM_DrawArena)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before any benchmark opens a window. A non-zero result ends the program with
    // exit code 1 and nothing measured.
    if (bench_support::RunAgainUnderXvfb(argc, argv) != 0) return 1;
    // Each pair names the measured benchmark first and its peer second. The names must match the
    // registered ones exactly, with any argument and the suffixes that MinTime(3) and UseRealTime
    // add. BM_DrawFrame is listed twice because it is compared with two peers.
    return bench_support::RunWithRatios(
        argc, argv,
        {{"BM_DrawFrame/min_time:3.000/real_time", "BM_ClearAndSwapPeer/min_time:3.000/real_time"},
         {"BM_DrawProjectiles/min_time:3.000/real_time", "BM_RawGlProjectilesPeer/min_time:3.000/real_time"},
         {"BM_DrawFrame/min_time:3.000/real_time", "BM_RawGlSameDrawsPeer/min_time:3.000/real_time"},
         {"BM_DrawArena/1/min_time:3.000/real_time", "BM_DrawArena/0/min_time:3.000/real_time"}});
}
