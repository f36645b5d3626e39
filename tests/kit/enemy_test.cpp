/*
 * Drives the enemy AI through its states on the flat field: idle, hunt, attack and patrol, plus
 * the alert that a wound raises. The tests set the AI's public fields, let game time pass and read
 * back state, position and the player's hit points.
 */
#include "tests/kit/kit_fixture.h"

using namespace engine;
using namespace kit_tests;

namespace {

class Enemies : public KitTest {};

TEST_F(Enemies, AnEnemySetHuntingReachesThePlayerAndHurtsIt) {
    Load();
    auto enemy = Enemy("Hunter", {0, 0, 15}, 0);
    enemy.ai->attackDamage = 10;
    enemy.ai->attackInterval = 1;
    h.StepSeconds(1);
    EXPECT_EQ(enemy.ai->state(), fps::EnemyState::Idle);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 100);

    enemy.ai->huntPlayer = true;
    h.Step();
    EXPECT_EQ(enemy.ai->state(), fps::EnemyState::Hunt);
    // Time to run the full 15 units plus half a second; the enemy stops at its attack range, so it
    // arrives with some to spare.
    h.StepSeconds(15 / enemy.ai->runSpeed + 0.5);
    EXPECT_EQ(enemy.ai->state(), fps::EnemyState::Attack);
    EXPECT_LE((enemy.ai->transform().position() - rig.player->transform().position()).magnitude(), enemy.ai->attackRange);
    h.StepSeconds(3);
    // Ten damage a second for three seconds, plus a hit that may already have landed: the bounds
    // accept two to four hits.
    EXPECT_LE(rig.player->hitPoints, 80);
    EXPECT_GE(rig.player->hitPoints, 60);
}

TEST_F(Enemies, StandStillWhileDisabledOrNotSpawnedAndPatrolOtherwise) {
    Load();
    auto enemy = Enemy("Walker", {0, 0, 20}, 0);
    enemy.ai->patrolPoints = {{0, 0, 20}, {6, 0, 20}};
    enemy.ai->patrolPause = 0;
    enemy.ai->spawned = false;
    h.StepSeconds(1);
    EXPECT_NEAR(enemy.ai->transform().position().x, 0, 1e-3f);
    enemy.ai->spawned = true;
    h.StepSeconds(2);
    EXPECT_EQ(enemy.ai->state(), fps::EnemyState::Patrol);
    EXPECT_GT(enemy.ai->transform().position().x, 1);
    enemy.ai->SetEnabled(false);
    const Vector3 held = enemy.ai->transform().position();
    // Asking for a hunt must not move an enemy whose AI is disabled.
    enemy.ai->huntPlayer = true;
    h.StepSeconds(1);
    EXPECT_EQ(enemy.ai->transform().position(), held);
}

TEST_F(Enemies, ShootingAnEnemyAlertsIt) {
    Load();
    auto enemy = Enemy("Sentry", {0, 0, 20}, 0);
    h.Step(2);
    // Only 10 of 100 hit points, so the enemy lives to be alerted.
    enemy.torso->Hit(10, {0, 0, 1}, {}, nullptr, true, false);
    EXPECT_TRUE(enemy.ai->huntPlayer);
}

}  // namespace
