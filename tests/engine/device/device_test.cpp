/*
 * Checks that the static Device values can be replaced by a test and put back by Reset, and that
 * time arithmetic holds at the extremes. Without a replaced clock, UTC time is an origin plus the
 * time the world has been stepped.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include "test_world.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class DeviceTest : public WorldTest {
 protected:
  // Device state is static, so it is reset here to keep one test's values out of the next.
  void TearDown() override {
    Device::Reset();
    WorldTest::TearDown();
  }
};

TEST_F(DeviceTest, EverythingIsInjectable) {
  Device::SetUniqueId("abc-123");
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  Device::SetScreen(720, 1280, 0);
  const UtcTime fixed = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours{13};
  // The clock refers to the local variable, so the Reset below must drop it before the test
  // returns.
  Device::SetUtcClock([&] { return fixed; });
  EXPECT_EQ(Device::UniqueId(), "abc-123");
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(Device::ScreenWidth(), 720);
  EXPECT_EQ(Device::Dpi(), 0.0f);
  EXPECT_EQ(Device::UtcNow(), fixed);
  EXPECT_EQ(FormatUtc(fixed), "2024-05-01T13:00:00Z");
  Device::Reset();
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ViaLocalArea);
  EXPECT_NE(Device::UtcNow(), fixed);
}

TEST_F(DeviceTest, AgeAgainstTheEarliestTimeDoesNotOverflow) {
  const UtcTime now = Device::UtcNow();
  // An ad "loaded" at the earliest time is very old, not negative (the tick count would overflow).
  EXPECT_GT(SecondsBetween(kEarliestUtcTime, now), 2.0 * 3600);
  // The result is second minus first, so swapping the arguments turns the sign.
  EXPECT_LT(SecondsBetween(now, kEarliestUtcTime), 0);
  EXPECT_EQ(FormatUtc(kEarliestUtcTime), "never");
}

TEST_F(DeviceTest, TimeSinceStartupAndUtcFollowTheWorldClock) {
  const UtcTime origin = std::chrono::sys_days{std::chrono::year{2030} / 1 / 1};
  Device::SetUtcOrigin(origin);
  StepSeconds(2.0);
  EXPECT_NEAR(Device::TimeSinceStartup(), 2.0, 1e-9);
  EXPECT_NEAR(SecondsBetween(origin, Device::UtcNow()), 2.0, 1e-6);
}

}  // namespace
