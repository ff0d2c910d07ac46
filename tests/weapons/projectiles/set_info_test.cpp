/*
 * Checks for five bullet types that SetInfo's second argument leaves the flight unchanged. Fly
 * launches the same bullet twice from the same seed, so random scatter repeats and only that
 * argument differs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/time/random.hpp"
#include "projectile_stage.hpp"

namespace {

using engine::Vector3;

struct Flight {
    Vector3 moveDir, position;
};

class SetInfoArgument : public projectile_test::ProjectileStage,
                        public testing::WithParamInterface<BulletType> {
  protected:
    // The same seed, launch and frames, with `rotate` for SetInfo's second argument.
    Flight Fly(Vector3 rotate) {
        // Seeding comes before the spawn, so random draws made from here on repeat in the second
        // flight.
        engine::Random::Seed(5);
        Bullet* bullet = pooler->SpawnBullet(GetParam(), {0, 2, -2}, nullptr);
        bullet->reach = Reach();
        bullet->SetInfo(kDamage, rotate);
        Steps(6);
        const Flight flight{bullet->moveDir, bullet->GetTransform().Position()};
        // The flight is copied out first; then the bullet goes at once, so it cannot get in the
        // way of the next one.
        World().DestroyNow(bullet->Owner());
        return flight;
    }
};

TEST_P(SetInfoArgument, ChangesNothingInTheFlight) {
    middle->SetPosition({0, 2, 3});
    const Flight plain = Fly({0, 0, 0});
    const Flight other = Fly({50, -20, 7});
    EXPECT_LT(glm::length(plain.moveDir - other.moveDir), 1e-6f);
    EXPECT_LT(glm::length(plain.position - other.position), 1e-5f);
    // Two bullets that never moved would agree as well, so this rules that out.
    EXPECT_GT(glm::length(plain.position - Vector3(0, 2, -2)), 0.05f) << "it flew";
}

INSTANTIATE_TEST_SUITE_P(Projectiles, SetInfoArgument,
                         testing::Values(BulletType::Ak, BulletType::Rocket, BulletType::WaterMelon,
                                         BulletType::VampireBullet, BulletType::Bee),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
