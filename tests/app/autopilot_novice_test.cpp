// The novice autopilot on level 0, from the map as the program plays it, with every touch it makes
// recorded: its hand never moves faster than its figure, it takes a target only once that enemy
// has been on the screen for a reaction time, it never aims at what the screen does not show, it
// lifts for the special weapon only a while after the bar fills, and it takes the revive.
#include <gtest/gtest.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "../menus/menu_fixture.h"
#include "app/autopilot.h"
#include "battle/arsenal/general_stats.h"
#include "battle/enemies/enemy_health.h"
#include "battle/mission/game_manager.h"
#include "battle/mission/wave_controller.h"
#include "battle/player/player_health.h"
#include "engine/camera/camera.h"
#include "engine/physics/collider.h"

namespace {

struct Sample {
  double at = 0;  // real time of the frame
  std::vector<engine::Touch> touches;
};

// The novice as the world's input source, its touches kept frame by frame.
class RecordedNovice final : public engine::InputSource {
 public:
  RecordedNovice(engine::World& world, const std::string& mode)
      : world_(world), novice(world, mode, AutopilotSkill::Novice, 7) {}
  void Poll(engine::InputFrame& frame) override {
    novice.Poll(frame);
    if (recording) samples.push_back({world_.time().unscaledTime, frame.touches});
  }
  engine::World& world_;
  AutopilotInput novice;
  bool recording = false;
  std::vector<Sample> samples;
};

engine::Vec3 BodyPoint(const EnemyHealth& enemy) {
  const engine::SceneObject& object = enemy.gameObject();
  if (auto* box = object.GetComponent<engine::BoxCollider>())
    return object.transform().TransformPoint(box->center);
  return object.transform().Position();
}

bool Standing(const EnemyHealth* enemy) {
  return enemy && enemy->gameObject().ActiveInHierarchy() && enemy->currentHp > 0;
}

bool Seen(const EnemyHealth& enemy) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  const engine::Vec3 at = camera->WorldToScreenPoint(BodyPoint(enemy));
  const engine::Vec2 screen = engine::Camera::ScreenSize();
  return at.z > 0 && at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y;
}

const EnemyHealth* EnemyWithKey(std::uint64_t key) {
  for (const auto& ref : WaveController::Enemies())
    if (const EnemyHealth* enemy = ref.Get(); enemy && enemy->Id().Key() == key) return enemy;
  return nullptr;
}

class AutopilotNoviceTest : public MenuTest {
 protected:
  RecordedNovice& Play(const std::string& mode = "win") {
    WriteRecord(Record());
    EXPECT_TRUE(world().LoadSceneNow(0));
    auto& source = world().GetSystem<engine::InputSystem>().UseSource<RecordedNovice>(world(), mode);
    source.novice.ResetMission();
    source.novice.Menu().NewVisit(false);
    StepUntil([&] { return world().ActiveScene().BuildIndex() == 1 && GameManager::instance(); }, 60);
    EXPECT_TRUE(GameManager::instance()) << source.novice.Waiting();
    source.recording = true;
    return source;
  }
  // Until the novice has held to play and the battle runs.
  void StartBattle() {
    StepUntil([] { return GameManager::canPlay; }, 10);
    StepSeconds(0.5);
  }
  // Every touch within the hand's reach of the one before (the first of the hand's rest over the
  // middle of the screen), counting the frames it had to travel; at least `moves` drags.
  static void ExpectHandPace(const RecordedNovice& source, int moves) {
    const double frame = 1.0 / 60;
    double lastAt = source.samples.empty() ? 0 : source.samples.front().at - frame;
    engine::Vec2 lastPosition = engine::Camera::ScreenSize() * 0.5f;
    double fastest = 0;
    int moved = 0;
    for (const Sample& s : source.samples)
      for (const engine::Touch& t : s.touches) {
        const engine::Vec2 d = t.position - lastPosition;
        fastest = std::max(fastest, std::sqrt(d.x * d.x + d.y * d.y) / std::max(s.at - lastAt, frame));
        if (t.phase == engine::TouchPhase::Moved) ++moved;
        lastAt = s.at;
        lastPosition = t.position;
      }
    EXPECT_LE(fastest, NoviceFigures::kHandSpeed * 1.001);
    EXPECT_GT(fastest, NoviceFigures::kHandSpeed * 0.5);  // it does move, at a hand's pace
    EXPECT_GE(moved, moves);
  }
  void StepUntilAnEnemyStands() {
    StepUntil(
        [] {
          for (const auto& ref : WaveController::Enemies())
            if (Standing(ref.Get())) return true;
          return false;
        },
        20);
  }
  // Once an enemy stands, the first standing one is kept and every other standing one put away.
  EnemyHealth* OneEnemyLeft() {
    StepUntilAnEnemyStands();
    EnemyHealth* kept = nullptr;
    for (const auto& ref : WaveController::Enemies())
      if (EnemyHealth* enemy = ref.Get(); Standing(enemy)) {
        if (kept)
          enemy->gameObject().SetActive(false);
        else
          kept = enemy;
      }
    return kept;
  }
  void StepWhile(const std::function<bool()>& going, double seconds) {
    const double until = Now() + seconds;
    while (going() && Now() < until) Step();
  }
};

TEST_F(AutopilotNoviceTest, HandNeverOutrunsItsSpeedAndTargetsOnlyWhatItHasSeenForAReactionTime) {
  RecordedNovice& source = Play();
  AutopilotInput& novice = source.novice;
  const double frame = 1.0 / 60;
  const int reactionFrames = static_cast<int>(NoviceFigures::kReactionMin / frame) - 1;
  // For each standing enemy, how many frames in a row it has been on the screen.
  std::unordered_map<std::uint64_t, int> seenFor;
  std::uint64_t target = 0;
  int acquired = 0;
  StepWhile(
      [&] {
        for (const auto& ref : WaveController::Enemies()) {
          const EnemyHealth* enemy = ref.Get();
          if (!enemy) continue;
          int& run = seenFor[enemy->Id().Key()];
          run = Standing(enemy) && Seen(*enemy) ? run + 1 : 0;
        }
        const std::uint64_t now = novice.NoviceTarget();
        if (now != 0 && now != target) {
          ++acquired;
          const EnemyHealth* enemy = EnemyWithKey(now);
          EXPECT_TRUE(enemy && Seen(*enemy)) << "a target off the screen";
          EXPECT_GE(seenFor[now], reactionFrames) << "a target taken before its reaction time";
        }
        target = now;
        return !novice.MissionEnded();
      },
      240);
  EXPECT_TRUE(novice.MissionComplete()) << novice.Waiting();
  EXPECT_GE(acquired, 10);  // one per enemy of the level at least, most of them by the novice

  ExpectHandPace(source, 100);
}

TEST_F(AutopilotNoviceTest, DragsToAFarTargetNoFasterThanAHand) {
  RecordedNovice& source = Play();
  StartBattle();
  // One enemy left, standing near the edge of the view.
  EnemyHealth* last = OneEnemyLeft();
  ASSERT_TRUE(last);
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_TRUE(camera);
  const engine::Transform& eye = camera->transform();
  const engine::Vec3 aside = eye.Rotation() * engine::Vec3(-0.8f, 0, 1);
  last->gameObject().transform().SetPosition(eye.Position() + aside * 30.0f);
  const std::uint64_t key = last->Id().Key();
  StepUntil([&] { return source.novice.NoviceTarget() == key; }, 1);
  EXPECT_EQ(source.novice.NoviceTarget(), key);
  StepSeconds(1);  // the drag across
  ExpectHandPace(source, 30);
}

TEST_F(AutopilotNoviceTest, LooksUpForAnEnemyAboveTheView) {
  RecordedNovice& source = Play();
  StartBattle();
  EnemyHealth* last = OneEnemyLeft();
  ASSERT_TRUE(last);
  // High above the view, as a drone or a plane flies: off the screen until the novice looks up.
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_TRUE(camera);
  const float elevation = 35 * engine::math::kDegToRad;
  const engine::Vec3 ahead = camera->transform().Rotation() * engine::math::kForward;
  const engine::Vec3 level = engine::math::Normalized(engine::Vec3(ahead.x, 0, ahead.z));
  const engine::Vec3 above = camera->transform().Position() +
                             (level * std::cos(elevation) + engine::math::kUp * std::sin(elevation)) * 30.0f;
  const std::uint64_t key = last->Id().Key();
  bool offAtFirst = true;
  for (int frame = 0; frame < 60 * 20 && source.novice.NoviceTarget() != key; ++frame) {
    last->gameObject().transform().SetPosition(above);
    if (frame == 1) offAtFirst = !Seen(*last);
    Step();
  }
  EXPECT_TRUE(offAtFirst);
  EXPECT_EQ(source.novice.NoviceTarget(), key) << "the novice never found the enemy above it";
}

TEST_F(AutopilotNoviceTest, IgnoresEnemiesOffTheScreen) {
  RecordedNovice& source = Play();
  StartBattle();
  StepUntilAnEnemyStands();
  // Every enemy kept behind the player's view: the novice cannot know where they are.
  bool everAimed = false;
  int behind = 0;
  for (int i = 0; i < 120; ++i) {
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    const engine::Transform& eye = camera->transform();
    const engine::Vec3 back = eye.Position() - eye.Rotation() * engine::math::kForward * 15.0f;
    for (const auto& ref : WaveController::Enemies())
      if (EnemyHealth* enemy = ref.Get(); Standing(enemy)) {
        enemy->gameObject().transform().SetPosition(back);
        ++behind;
      }
    Step();
    everAimed = everAimed || source.novice.NoviceTarget() != 0;
  }
  EXPECT_GT(behind, 0);
  EXPECT_FALSE(everAimed);
}

TEST_F(AutopilotNoviceTest, LiftsForTheSpecialWeaponOnlyAWhileAfterTheBarFills) {
  RecordedNovice& source = Play();
  StartBattle();
  GeneralStats* stats = GeneralStats::instance();
  ASSERT_TRUE(stats);
  StepUntil([&] { return source.samples.back().touches.size() == 1 && source.novice.NoviceTarget(); }, 10);
  stats->specialWeaponCounter = 24;  // as if the hits had filled it
  StepUntil([&] { return stats->isSpecialWeaponReady; }, 2);
  ASSERT_TRUE(stats->isSpecialWeaponReady);
  const double full = Now();
  const std::size_t from = source.samples.size();
  StepUntil([&] { return !stats->isSpecialWeaponReady; }, 5);
  EXPECT_FALSE(stats->isSpecialWeaponReady) << "the special weapon was never fired";
  double liftedAt = -1;
  for (std::size_t i = from; i < source.samples.size() && liftedAt < 0; ++i)
    for (const engine::Touch& t : source.samples[i].touches)
      if (t.phase == engine::TouchPhase::Ended) liftedAt = source.samples[i].at;
  ASSERT_GE(liftedAt, 0);
  EXPECT_GE(liftedAt - full, NoviceFigures::kSpecialDelayMin - 1.0 / 60);
  EXPECT_LE(liftedAt - full, NoviceFigures::kSpecialDelayMax + 2.0 / 60);
}

TEST_F(AutopilotNoviceTest, TakesTheReviveWhenItFallsAndWins) {
  RecordedNovice& source = Play("win");
  StartBattle();
  PlayerHealth::instance()->TakeDamage(500);
  StepWhile([&] { return !source.novice.MissionEnded(); }, 300);
  ASSERT_TRUE(source.novice.MissionEnded()) << source.novice.Waiting();
  EXPECT_TRUE(source.novice.MissionComplete());
  EXPECT_LE(source.novice.LowestHp(), 0);
  EXPECT_GE(source.novice.Hits(), 1);
  EXPECT_EQ(Saved().currentLevelIndex, 1);
}

TEST_F(AutopilotNoviceTest, RefusesTheReviveWhenItMeansToLose) {
  RecordedNovice& source = Play("lose");
  StartBattle();
  PlayerHealth::instance()->TakeDamage(500);
  StepWhile([&] { return !source.novice.MissionEnded(); }, 60);
  ASSERT_TRUE(source.novice.MissionEnded()) << source.novice.Waiting();
  EXPECT_FALSE(source.novice.MissionComplete());
  EXPECT_EQ(Saved().currentLevelIndex, 0);
}

}  // namespace
