// The three armory screens on the real menu scene, driven by taps: the armory rules, the rows and
// the show-case as they read, and each screen's level rule.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/format.h"
#include "engine/tween/tween.h"
#include "menu_fixture.h"
#include "menus/gun_ui_ux.h"
#include "menus/menu_navigation.h"
#include "menus/sound_effect_menu_scene.h"
#include "menus/special_wp_ui_ux.h"
#include "menus/troop_ui_ux.h"

namespace {

using Edit = std::function<void(GunSaveClass&)>;

// The base of the armory suites. Both helpers return references into the running menu, so a test
// calls them after LoadMenu or LoadSceneNow. Guns() dereferences what it finds at once and
// therefore needs an active gun screen in the scene. Gun() reads the live record, while Saved() in
// the tests checks what was stored.
class ArmoryTest : public MenuTest {
 protected:
  GunUIUX& Guns() { return *world().FindFirstActive<GunUIUX>(); }
  ItemUserData& Gun(int id) { return Live().GetGunUserData(id); }
};

TEST(ArmoryRules, CardsPricesAndGrowth) {
  // The cards needed depend on the level being left: 3 to go from level 1 to 2, 5 to go from 2 to
  // 3. Several tests below rest on these two numbers.
  EXPECT_EQ(armory::CardsRequired(1), 3);
  EXPECT_EQ(armory::CardsRequired(2), 5);
  EXPECT_EQ(armory::CardsRequired(3), 10);
  EXPECT_EQ(armory::CardsRequired(4), 15);
  // Single precision all the way: the same float the screens show and spend.
  EXPECT_EQ(armory::UpgradePrice(100, 1), 100.0f);
  // Price grows by a tenth for each level above the first: 100 x 1.1 x 1.1 x 1.1 = 133.1 at level
  // 4.
  EXPECT_FLOAT_EQ(armory::UpgradePrice(100, 4), 133.1f);
  // Damage grows by two percent for each level above the first: 20 x 1.02 x 1.02 = 20.808 at level
  // 3.
  EXPECT_FLOAT_EQ(armory::Damage(20, 3), 20.808f);
}

TEST_F(ArmoryTest, CardPricesByScreenAndId) {
  LoadMenu();
  auto* special = SpecialWPUIUX::instance();
  auto* troops = TroopUIUX::instance();
  // The price rises by a tenth with each id and is rounded to whole coins: 500 x 1.331 = 665.5
  // gives 666 for gun 3, and 732.05 gives 732 for gun 4. Id 6 is past the last gun and falls back
  // to the base price of 500.
  const float guns[] = {500, 550, 605, 666, 732, 805, 500};
  for (int id = 0; id < 7; ++id) EXPECT_EQ(Guns().GetCardPrice(id), guns[id]) << "gun " << id;
  // The same growth over three items; id 3 is the first one past the end and gets the base price
  // again.
  const float others[] = {500, 550, 605, 500};
  for (int id = 0; id < 4; ++id) {
    EXPECT_EQ(special->GetCardPrice(id), others[id]) << "special weapon " << id;
    EXPECT_EQ(troops->GetCardPrice(id), others[id]) << "troop " << id;
  }
}

// One armory row and what it should read after the record is edited. An empty edit leaves the
// fresh record as it is, and the two maps name just the controls a case cares about, so an empty
// map checks nothing.
struct RowCase {
  const char* name;
  Edit edit;
  const char* category;
  int id;
  std::map<std::string, std::string> texts;  // control -> its text
  std::map<std::string, bool> on;            // control -> pressable (buttons) or shown
};

class ArmoryRowTest : public ArmoryTest, public testing::WithParamInterface<RowCase> {};

TEST_P(ArmoryRowTest, RowReadsAsTheRecordSays) {
  const RowCase& c = GetParam();
  LoadMenu(c.edit);
  OpenArmory(c.category);
  for (const auto& [control, text] : c.texts)
    EXPECT_EQ(TextOf(Row(c.category, c.id, control)), text) << control;
  for (const auto& [control, on] : c.on) {
    // One map serves two kinds of control. Where the object has a Button component the expected
    // value means pressable, otherwise it means shown, so a button that is visible but greyed out
    // counts as false.
    const std::string path = Row(c.category, c.id, control);
    const bool isButton = At(path)->GetComponent<engine::Button>() != nullptr;
    EXPECT_EQ(isButton ? Pressable(path) : Active(path), on) << control;
  }
}

// The money and card limits are tested at their exact edge and just below it, because the rules
// accept a sum equal to the price.
const RowCase kRows[] = {
    {"FreshCarbineEquippedAndBroke",
     {},
     "Main",
     0,
     {{"Name", "Carbine"},
      {"Level", "Lv.1"},
      {"Cards", "0/3"},
      {"Inventory", "INVENTORY: 0"},
      {"BuyCard/BuyCardLabel", "500"}},
     {{"BuyCard", false},
      {"QuickUpgrade", false},
      {"Equipped", true},
      {"LockCover", false},
      {"Unlock", false}}},
    {"MoneyEqualToTheCardPriceBuys",
     [](GunSaveClass& r) { r.currentMoney = 500; },
     "Main",
     0,
     {},
     {{"BuyCard", true}}},
    {"EnoughCardsAndExactlyTheUpgradePrice",
     [](GunSaveClass& r) {
       // Three cards and 100 coins are exactly what level 1 asks for, so a strict "more than" in
       // either comparison would fail this case.
       r.guns[0].cardObtained = 3;
       r.currentMoney = 100;
     },
     "Main",
     0,
     {{"QuickUpgrade/Price", "100"}, {"Cards", "3/3"}},
     {{"QuickUpgrade", true}, {"CanUpgrade", true}}},
    {"EnoughCardsButShortOfMoney",
     [](GunSaveClass& r) {
       r.guns[0].cardObtained = 3;
       // Half a coin below the price of 100. The rule has to compare the money as it is: rounded
       // to whole coins first, 99.5 could pass for 100.
       r.currentMoney = 99.5f;
     },
     "Main",
     0,
     {},
     {{"QuickUpgrade", false}, {"CanUpgrade", false}}},
    {"LockedRifle",
     {},
     "Main",
     1,
     {{"Level", ""},
      {"Name", "Battle Rifle"},  // the gun screen clears the level of a locked row, not its name
      {"Inventory", "LOCKED"},
      {"BuyCard/BuyCardLabel", "???"},
      {"LockCover/UnlockLevel", "3"}},
     {{"BuyCard", false}, {"Unlock", false}, {"LockCover", true}, {"Picture", false}, {"Equipped", false}}},
    {"UnlockLevelOneIsUnlockableByTheButton",
     [](GunSaveClass& r) {
       // Locked by hand, since the carbine is unlocked in a fresh record. Its unlock level of 1
       // has been reached, which is what makes the button pressable.
       r.guns[0].unlocked = false;
       r.currentLevelIndex = 1;  // past the carbine's level, so the level rule leaves it locked
     },
     "Main",
     0,
     {},
     {{"Unlock", true}}},
    {"GatlingAtLevelTwo",
     [](GunSaveClass& r) {
       // Level 2 with 5 cards, the number level 2 asks for. The upgrade costs 660, one step of a
       // tenth above 600, while the card price stays at 666 because it follows the gun's id and
       // not its level.
       r.guns[3] = {2, 3, 5, true};
       r.currentMoney = 10000;
     },
     "Main",
     3,
     {{"Level", "Lv.2"}, {"Cards", "5/5"}, {"BuyCard/BuyCardLabel", "666"}, {"QuickUpgrade/Price", "660"}},
     {{"BuyCard", true}, {"QuickUpgrade", true}, {"UnlockedControls/Equip", true}, {"Equipped", false}}},
    {"GoldenGatlingPrice",
     [](GunSaveClass& r) { r.guns[5].unlocked = true; },
     "Main",
     5,
     {{"BuyCard/BuyCardLabel", "805"}},
     {}},
    {"LockedSpecialWeaponClearsItsName",
     {},
     "Special",
     2,
     {{"Name", ""}, {"Inventory", "LOCKED"}, {"LockCover/UnlockLevel", "8"}},
     {{"LockCover", true}}},
    {"AirStrikePrice",
     [](GunSaveClass& r) { r.specialWeapons[2].unlocked = true; },
     "Special",
     2,
     {{"Name", "Air Strike"}, {"BuyCard/BuyCardLabel", "605"}},
     {}},
    {"ExplosiveExpertPrice",
     [](GunSaveClass& r) { r.troops[1].unlocked = true; },
     "Troop",
     1,
     {{"Name", "Explosive Expert"}, {"BuyCard/BuyCardLabel", "550"}, {"Level", "Lv.1"}},
     {{"Equipped", false}}},
};
// The name becomes part of the test's own name, so names in the table must be unique and hold no
// spaces or punctuation that GoogleTest refuses.
INSTANTIATE_TEST_SUITE_P(Rows, ArmoryRowTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

TEST_F(ArmoryTest, BuyThenUpgradeThroughTheShowCase) {
  LoadMenu([](GunSaveClass& r) {
    // One card short of the three needed, so the purchase below is what makes the upgrade
    // possible.
    r.guns[0].cardObtained = 2;
    r.currentMoney = 600;  // one card and one upgrade, to the coin
  });
  OpenArmory();
  Tap(Row("Main", 0, "BuyCard"));
  EXPECT_EQ(Gun(0).cardObtained, 3);
  EXPECT_EQ(Live().currentMoney, 100);
  EXPECT_EQ(TextOf(std::string(kUI) + "TopBar/Money"), "100");
  // The 100 coins left are below the card price of 500, so the row must refresh its button after
  // its own purchase.
  EXPECT_FALSE(Pressable(Row("Main", 0, "BuyCard")));

  Tap(Row("Main", 0, "Picture"));
  EXPECT_EQ(TextOf(ShowCase("Main", "Level")), "LEVEL 1");
  EXPECT_EQ(TextOf(ShowCase("Main", "Damage")), "20.00");
  // The next level's damage, 20 x 1.02 = 20.40. After the upgrade the same label moves on to 20 x
  // 1.02 x 1.02 = 20.808, shown as 20.81.
  EXPECT_EQ(TextOf(ShowCase("Main", "NextDamage")), "20.40");
  EXPECT_EQ(TextOf(ShowCase("Main", "Upgrade/UpgradeLabel")), "100");
  Tap(ShowCase("Main", "Upgrade"));
  EXPECT_EQ(Gun(0).level, 2);
  EXPECT_EQ(Gun(0).cardObtained, 0);
  EXPECT_EQ(Live().currentMoney, 0);
  EXPECT_EQ(TextOf(ShowCase("Main", "Level")), "LEVEL 2");
  EXPECT_EQ(TextOf(ShowCase("Main", "NextDamage")), "20.81");
  // The three cards are spent and the requirement moves to that of level 2.
  EXPECT_EQ(TextOf(Row("Main", 0, "Cards")), "0/5");
  EXPECT_FALSE(Pressable(ShowCase("Main", "Upgrade")));
  // The checks above read the live record; these read the saved one, so an upgrade that was never
  // stored would fail here.
  GunSaveClass saved = Saved();
  EXPECT_EQ(saved.guns[0].level, 2);
  EXPECT_EQ(saved.currentMoney, 0);
}

// Returns a reference into the given record, so an edit through it changes that record. A category
// other than "Main" or "Special" means troops, and the id must be a valid index into the chosen
// list, as it is not checked here.
ItemUserData& ItemOf(GunSaveClass& r, const std::string& category, int id) {
  if (category == "Main") return r.guns[static_cast<std::size_t>(id)];
  if (category == "Special") return r.specialWeapons[static_cast<std::size_t>(id)];
  return r.troops[static_cast<std::size_t>(id)];
}

struct PriceCase {
  const char* category;
  int id;
  float price;
};
class ExactPriceTest : public ArmoryTest, public testing::WithParamInterface<PriceCase> {};

TEST_P(ExactPriceTest, MoneyExactlyThePriceBuysTheCard) {
  const PriceCase& c = GetParam();
  LoadMenu([&](GunSaveClass& r) {
    // These items are locked in a fresh record, and a locked row does not sell cards.
    ItemOf(r, c.category, c.id).unlocked = true;
    r.currentMoney = c.price;
  });
  OpenArmory(c.category);
  Tap(Row(c.category, c.id, "BuyCard"));
  const GunSaveClass saved = Saved();
  // The cast just lets ItemOf take the const record; nothing is written through it.
  EXPECT_EQ(ItemOf(const_cast<GunSaveClass&>(saved), c.category, c.id).cardObtained, 1);
  // Exactly zero shows that the rounded price is what gets charged: taking 665.5 for gun 3 instead
  // of 666 would leave half a coin behind.
  EXPECT_EQ(saved.currentMoney, 0);
  EXPECT_EQ(TextOf(Row(c.category, c.id, "Inventory")), "INVENTORY: 1");
  EXPECT_FALSE(Pressable(Row(c.category, c.id, "BuyCard")));
}
// Items with an id above 0 are used, so their prices differ from the base of 500 and a screen that
// charged the base price would be caught.
INSTANTIATE_TEST_SUITE_P(Screens, ExactPriceTest,
                         testing::Values(PriceCase{"Main", 3, 666}, PriceCase{"Special", 2, 605},
                                         PriceCase{"Troop", 1, 550}),
                         [](const testing::TestParamInfo<PriceCase>& i) {
                           return std::string(i.param.category);
                         });

// The show-case's upgrade and the row's quick upgrade on the special-weapon and troop screens:
// money and cards go, the level rises, and both the row and the show-case say so.
struct UpgradeCase {
  const char* category;
  bool fromShowCase;
  float price;             // of item 0 at level 1
  const char* nextDamage;  // on the show-case at level 2
};
// Runs the same upgrade through two different buttons on two screens. The end state must be the
// same whichever button was used.
class OtherScreensUpgradeTest : public ArmoryTest, public testing::WithParamInterface<UpgradeCase> {};

TEST_P(OtherScreensUpgradeTest, UpgradeSpendsAndRaisesTheLevel) {
  const UpgradeCase& c = GetParam();
  LoadMenu([&](GunSaveClass& r) {
    // One card more than the three needed, so the single card left at the end tells subtracting
    // the cost from clearing the count.
    ItemOf(r, c.category, 0).cardObtained = 4;
    r.currentMoney = c.price + 7;  // enough, and a little over
  });
  OpenArmory(c.category);
  // Both paths open the show-case first, so it holds item 0 when its texts are read at the end,
  // even though the row path closes it before upgrading.
  Tap(Row(c.category, 0, "Picture"));
  if (c.fromShowCase) {
    ASSERT_TRUE(Pressable(ShowCase(c.category, "Upgrade")));
    Tap(ShowCase(c.category, "Upgrade"));
  } else {
    EXPECT_EQ(TextOf(Row(c.category, 0, "QuickUpgrade/Price")), engine::format::Fixed(c.price, 0));
    Tap(ShowCase(c.category, "Close"));
    Tap(Row(c.category, 0, "QuickUpgrade"));
  }
  const GunSaveClass saved = Saved();
  const ItemUserData& item = ItemOf(const_cast<GunSaveClass&>(saved), c.category, 0);
  EXPECT_EQ(item.level, 2);
  EXPECT_EQ(item.cardObtained, 1);
  EXPECT_FLOAT_EQ(saved.currentMoney, 7);
  EXPECT_EQ(TextOf(Row(c.category, 0, "Level")), "Lv.2");
  EXPECT_EQ(TextOf(Row(c.category, 0, "Cards")), "1/5");
  EXPECT_EQ(TextOf(ShowCase(c.category, "Level")), "LEVEL: 2");
  EXPECT_EQ(TextOf(ShowCase(c.category, "NextDamage")), c.nextDamage);
  // One card of five and 7 coins are left, so the next upgrade is out of reach on both counts.
  EXPECT_FALSE(Pressable(ShowCase(c.category, "Upgrade")));
}
INSTANTIATE_TEST_SUITE_P(Screens, OtherScreensUpgradeTest,
                         testing::Values(UpgradeCase{"Special", true, 300, "156.06"},
                                         UpgradeCase{"Special", false, 300, "156.06"},
                                         UpgradeCase{"Troop", true, 250, "15.61"},
                                         UpgradeCase{"Troop", false, 250, "15.61"}),
                         [](const testing::TestParamInfo<UpgradeCase>& i) {
                           return std::string(i.param.category) + (i.param.fromShowCase ? "ShowCase" : "Row");
                         });

TEST_F(ArmoryTest, UpgradeFromFourCardsLeavesOne) {
  LoadMenu([](GunSaveClass& r) {
    r.guns[0].cardObtained = 4;
    r.currentMoney = 1000;
  });
  OpenArmory();
  Tap(Row("Main", 0, "QuickUpgrade"));
  EXPECT_EQ(Gun(0).level, 2);
  // 4 cards less the 3 required leaves 1; the count is reduced, not reset.
  EXPECT_EQ(Gun(0).cardObtained, 1);
  EXPECT_EQ(Live().currentMoney, 900);
  EXPECT_EQ(TextOf(Row("Main", 0, "Cards")), "1/5");
}

TEST_F(ArmoryTest, LevelCapIsOneAboveTheMaximum) {
  // The carbine's maximum is 10: level 10 still upgrades, level 11 is refused.
  LoadMenu([](GunSaveClass& r) {
    // Far more cards and money than any price here, so the refusal at level 11 can come from the
    // cap alone.
    r.guns[0] = {10, 0, 100, true};
    r.currentMoney = 100000;
  });
  OpenArmory();
  Tap(Row("Main", 0, "QuickUpgrade"));
  ASSERT_EQ(Gun(0).level, 11);
  // Taken after the upgrade that was allowed, as the baseline the refused one must leave
  // untouched.
  const float money = Live().currentMoney;
  const int cards = Gun(0).cardObtained;
  // At level 11 the row still offers its button. It is the refused tap that hides it, so this
  // state must be checked before that tap.
  ASSERT_TRUE(Active(Row("Main", 0, "QuickUpgrade"))) << "the rows do not test the cap";
  Tap(Row("Main", 0, "QuickUpgrade"));
  EXPECT_EQ(Gun(0).level, 11);
  EXPECT_EQ(Live().currentMoney, money);
  EXPECT_EQ(Gun(0).cardObtained, cards);
  EXPECT_EQ(TextOf(ShowCase("Main", "Upgrade/UpgradeLabel")), "MAX LEVEL");
  EXPECT_FALSE(Active(Row("Main", 0, "QuickUpgrade")));
  EXPECT_FALSE(world().FindFirstActive<GunUIUX>()->upgrade_Btt->interactable);
}

struct EquipCase {
  const char* category;
  // A pointer to the record's field for this category, so one test body can read whichever of the
  // three equipped ids applies.
  int GunSaveClass::* equipped;
};
class EquipTest : public ArmoryTest, public testing::WithParamInterface<EquipCase> {};

TEST_P(EquipTest, RowAndShowCaseEquipCallTheirOwnForms) {
  const EquipCase& c = GetParam();
  LoadMenu([&](GunSaveClass& r) {
    // Item 0 starts out equipped. With 1 and 2 unlocked the choice can move from 0 to 1 by the row
    // and from 1 to 2 by the show-case, and each step is a real change.
    ItemOf(r, c.category, 1).unlocked = true;
    ItemOf(r, c.category, 2).unlocked = true;
  });
  OpenArmory(c.category);
  Tap(Row(c.category, 1, "UnlockedControls/Equip"));  // the row's form: its own id
  EXPECT_EQ(Saved().*c.equipped, 1);
  EXPECT_TRUE(Active(Row(c.category, 1, "Equipped")));
  // Equipping one item must also clear the mark on the row that had it before.
  EXPECT_FALSE(Active(Row(c.category, 0, "Equipped")));
  // Item 2 is shown while item 1 is equipped, so the show-case has to offer EQUIP for the item on
  // display.
  Tap(Row(c.category, 2, "Picture"));
  EXPECT_EQ(TextOf(ShowCase(c.category, "Equip/EquipLabel")), "EQUIP");
  EXPECT_FALSE(Active(ShowCase(c.category, "Equipped")));
  Tap(ShowCase(c.category, "Equip"));  // the show-case's form: the item it shows
  EXPECT_EQ(Saved().*c.equipped, 2);
  EXPECT_EQ(TextOf(ShowCase(c.category, "Equip/EquipLabel")), "EQUIPPED");
  EXPECT_FALSE(Pressable(ShowCase(c.category, "Equip")));
  EXPECT_TRUE(Active(ShowCase(c.category, "Equipped")));
  EXPECT_FALSE(Pressable(ShowCase(c.category, "Equipped")));
  EXPECT_TRUE(Active(Row(c.category, 2, "Equipped")));
  Tap(ShowCase(c.category, "Close"));
  EXPECT_FALSE(Active(ShowCase(c.category, "Name")));
}
INSTANTIATE_TEST_SUITE_P(Screens, EquipTest,
                         testing::Values(EquipCase{"Main", &GunSaveClass::currentGunEquipped},
                                         EquipCase{"Special", &GunSaveClass::currentSpecialWeaponEquipped},
                                         EquipCase{"Troop", &GunSaveClass::currentTroopEquipped}),
                         [](const testing::TestParamInfo<EquipCase>& i) {
                           return std::string(i.param.category);
                         });

TEST_F(ArmoryTest, UnlockByButtonShowsTheRowsControls) {
  LoadMenu([](GunSaveClass& r) {
    // With level index 1 the level rule looks for a gun of level 2 and passes the carbine by, so
    // it is still locked when the armory opens and the button has something to do.
    r.guns[0].unlocked = false;
    r.currentLevelIndex = 1;
  });
  OpenArmory();
  EXPECT_FALSE(Active(Row("Main", 0, "UnlockedControls")));
  Tap(Row("Main", 0, "Unlock"));
  EXPECT_TRUE(Saved().guns[0].unlocked);
  EXPECT_FALSE(Active(Row("Main", 0, "Unlock")));
  EXPECT_TRUE(Active(Row("Main", 0, "UnlockedControls")));
  EXPECT_EQ(TextOf(Row("Main", 0, "Level")), "Lv.1");
}

struct ShowCaseCase {
  const char* name;
  Edit edit;
  const char* category;
  int id;
  const char* level;
  const char* equip;
  // Kept as two flags because they do not go together: the gun screen pulses when the upgrade can
  // be paid for, the other screens when the cards are there but the money is not.
  bool upgradable, pulses;
};
class ShowCaseTest : public ArmoryTest, public testing::WithParamInterface<ShowCaseCase> {};

TEST_P(ShowCaseTest, ReadsAndPulses) {
  const ShowCaseCase& c = GetParam();
  LoadMenu(c.edit);
  OpenArmory(c.category);
  // The pulse is looked for straight after the tap; the texts and the button are read once the 0.4
  // seconds below have passed.
  finger.Tap(*At(Row(c.category, c.id, "Picture")));
  engine::SceneObject* price = At(ShowCase(c.category, "Upgrade/UpgradeLabel"));
  EXPECT_EQ(engine::Tweens::IsTweening(price), c.pulses);
  StepSeconds(0.4);
  EXPECT_EQ(TextOf(ShowCase(c.category, "Level")), c.level);
  EXPECT_EQ(TextOf(ShowCase(c.category, "Equip/EquipLabel")), c.equip);
  EXPECT_EQ(Pressable(ShowCase(c.category, "Upgrade")), c.upgradable);
}

// Builds an edit that gives item 0 of a category the three cards level 1 needs and the given
// money, leaving money to decide the case. Both values are captured by copy because the edit runs
// long after this call; the category pointer must outlive it, as a string literal does.
Edit EnoughCards(float money, const char* category) {
  return [money, category](GunSaveClass& r) {
    r.currentMoney = money;
    // The casts give the three branches one common reference type, so item refers to the entry in
    // the record and not to a temporary copy.
    ItemUserData& item = std::string(category) == "Main" ? static_cast<ItemUserData&>(r.guns[0])
                         : std::string(category) == "Special"
                             ? static_cast<ItemUserData&>(r.specialWeapons[0])
                             : static_cast<ItemUserData&>(r.troops[0]);
    item.cardObtained = 3;
  };
}
// 1000 coins cover any of the level 1 prices (100, 300 and 250) and 10 cover none. The level label
// is "LEVEL 1" on the gun screen but "LEVEL: 1" on the other two.
const ShowCaseCase kShowCases[] = {
    {"GunAffordablePulses", EnoughCards(1000, "Main"), "Main", 0, "LEVEL 1", "EQUIPPED", true, true},
    {"GunShortOfMoneyDoesNot", EnoughCards(10, "Main"), "Main", 0, "LEVEL 1", "EQUIPPED", false, false},
    {"SpecialAffordableDoesNotPulse", EnoughCards(1000, "Special"), "Special", 0, "LEVEL: 1", "EQUIPPED",
     true, false},
    {"SpecialShortOfMoneyPulses", EnoughCards(10, "Special"), "Special", 0, "LEVEL: 1", "EQUIPPED", false,
     true},
    {"TroopShortOfMoneyPulses", EnoughCards(10, "Troop"), "Troop", 0, "LEVEL: 1", "EQUIPPED", false, true},
    {"NoCardsNoPulse", {}, "Troop", 0, "LEVEL: 1", "EQUIPPED", false, false},
};
INSTANTIATE_TEST_SUITE_P(ShowCase, ShowCaseTest, testing::ValuesIn(kShowCases),
                         [](const testing::TestParamInfo<ShowCaseCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(ArmoryTest, LockedItemsShowNothingOnTheShowCase) {
  // Locked rows cannot open it; a screen whose show-case holds a locked item reads as locked.
  LoadMenu();
  // The labels are compared to the letter: for a locked item the troop screen writes "LEVEL ?"
  // without the colon it uses for an unlocked one.
  const struct {
    const char* category;
    const char* level;
  } cases[] = {{"Main", "LEVEL ?"}, {"Special", "LEVEL: ?"}, {"Troop", "LEVEL ?"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    // Each screen has its own class and its own method for showing an item, so the category picks
    // the call; id 1 is locked on all three in a fresh record.
    if (std::string(c.category) == "Main") {
      GunUIUX& screen = Guns();
      screen.ShowGunPannel(1);
    } else if (std::string(c.category) == "Special") {
      SpecialWPUIUX::instance()->ShowSpecialWeaponPannel(1);
    } else {
      TroopUIUX::instance()->ShowTroopPannel(1);
    }
    StepSeconds(0.4);
    EXPECT_EQ(TextOf(ShowCase(c.category, "Name")), "?");
    EXPECT_EQ(TextOf(ShowCase(c.category, "Level")), c.level);
    EXPECT_EQ(TextOf(ShowCase(c.category, "Damage")), "???");
    EXPECT_EQ(TextOf(ShowCase(c.category, "Equip/EquipLabel")), "LOCK");
  }
  EXPECT_FALSE(Guns().equip_Btt->interactable);
  EXPECT_FALSE(Guns().upgrade_Btt->interactable);
}

struct GunRuleCase {
  int levelIndex;
  std::vector<int> unlocked;  // guns unlocked after the screen started
  // True when the level rule unlocked something new at this start, not merely when a gun is
  // unlocked.
  bool badge;
};
class GunLevelRuleTest : public ArmoryTest, public testing::WithParamInterface<GunRuleCase> {};

TEST_P(GunLevelRuleTest, UnlocksTheGunOfTheCurrentLevelOnly) {
  const GunRuleCase& c = GetParam();
  LoadMenu([&](GunSaveClass& r) { r.currentLevelIndex = c.levelIndex; });
  for (int id = 0; id < 6; ++id) {
    // Guns not in the list must be locked, so a rule that unlocks too much fails as surely as one
    // that unlocks too little.
    const bool expected = std::find(c.unlocked.begin(), c.unlocked.end(), id) != c.unlocked.end();
    EXPECT_EQ(Gun(id).unlocked, expected) << "gun " << id;
  }
  EXPECT_EQ(Active(Bar("ArmoryTab/Badge")), c.badge);
  EXPECT_EQ(UIButtonNavigation::instance()->isGunUnlocked, c.badge);
  OpenArmory();
  EXPECT_EQ(Plays("menu_unlockgun"), c.badge ? 1 : 0) << "the unlock sound belongs to an unlock";
}
// The level index counts from zero: index 2 is level 3, where gun 1 unlocks. At index 5 (level 6)
// gun 2 unlocks, while gun 1 stays locked although its level is past.
INSTANTIATE_TEST_SUITE_P(Levels, GunLevelRuleTest,
                         testing::Values(GunRuleCase{0, {0}, false},     // the carbine is already unlocked
                                         GunRuleCase{2, {0, 1}, true},   // unlock level 3
                                         GunRuleCase{3, {0}, false},     // no gun unlocks at level 4
                                         GunRuleCase{5, {0, 2}, true},   // exact match only: not the rifle
                                         GunRuleCase{11, {0}, false}));  // the offers' guns never

TEST_F(ArmoryTest, UnlockAnimationPlaysOnTheFirstArmoryOpeningOnly) {
  LoadMenu([](GunSaveClass& r) { r.currentLevelIndex = 2; });
  EXPECT_TRUE(engine::Tweens::IsTweening(At(Bar("ArmoryTab/Badge"))));
  // The unlock happens when the menu starts, but its sound waits until the armory is opened.
  EXPECT_EQ(Plays("menu_unlockgun"), 0);
  OpenArmory();
  ASSERT_EQ(Plays("menu_unlockgun"), 1);
  const auto& plays = world().GetSystem<engine::AudioSystem>().Plays();
  for (const auto& p : plays)
    if (p.clip == "menu_unlockgun") EXPECT_FLOAT_EQ(p.volume, 0.7f);
  EXPECT_TRUE(engine::Tweens::IsTweening(At(Row("Main", 1, "Picture"))));
  // Leaving for another tab and coming back must not play the unlock a second time, so the count
  // stays at 1.
  Tap(Bar("PlayTab"));
  Tap(Bar("ArmoryTab"));
  EXPECT_EQ(Plays("menu_unlockgun"), 1);
}

TEST_F(ArmoryTest, SpecialAndTroopRulesUnlockEverythingReached) {
  LoadMenu([](GunSaveClass& r) { r.currentLevelIndex = 5; });
  // Index 5 is level 6. These two screens unlock whatever has a level at or below it: 1 and 4 for
  // special weapons, 1 and 5 for troops. The gun rule, by contrast, wants an exact match.
  const bool special[] = {true, true, false},
             troops[] = {true, true, false};  // unlock levels 1, 4, 8 and 1, 5, 9
  for (int id = 0; id < 3; ++id) {
    EXPECT_EQ(Live().GetSpecialWeaponUserData(id).unlocked, special[id]) << "special weapon " << id;
    EXPECT_EQ(Live().GetTroopUserData(id).unlocked, troops[id]) << "troop " << id;
  }
  EXPECT_TRUE(Shown(Armory("SpecialTab/Badge")));
  // Both badges show, but the special-weapon badge is animated and the troop badge stands still.
  EXPECT_TRUE(engine::Tweens::IsTweening(At(Armory("SpecialTab/Badge"))));
  EXPECT_TRUE(Shown(Armory("TroopsTab/Badge")));
  EXPECT_FALSE(engine::Tweens::IsTweening(At(Armory("TroopsTab/Badge"))));
  OpenArmory("Troop");
  EXPECT_EQ(TextOf(Row("Troop", 1, "Name")), "Explosive Expert");
}

TEST_F(ArmoryTest, TroopBadgeShowsOnEveryStartOnceReached) {
  // A fresh record: nothing new to unlock, yet the troop badge shows and the special one does not.
  LoadMenu();
  EXPECT_TRUE(Shown(Armory("TroopsTab/Badge")));
  EXPECT_FALSE(Shown(Armory("SpecialTab/Badge")));
}

// Reads the player-level label each frame ahead of the armory's own frame work.
class PlayerLevelProbe : public engine::Component {
 public:
  // The probe must read the label before the armory rewrites it in the same frame; run later, it
  // would miss the old level.
  static constexpr int kExecutionOrder = -100;
  engine::Text* label = nullptr;
  std::vector<std::string> seen;
  // A missing label is recorded as a text that no level can equal, so the test fails on the
  // comparison instead of on a null pointer.
  void OnUpdate() override { seen.push_back(label ? label->text : "<none>"); }
};

class PlayerLevelTest : public ArmoryTest, public testing::WithParamInterface<bool> {};

TEST_P(PlayerLevelTest, LevelUpShowsThePreviousLevelForOneFrame) {
  const bool levelUp = GetParam();
  WriteRecord(Record([&](GunSaveClass& r) {
    r.isLevelUp = levelUp;
    r.levelUnlocked = 3;
  }));
  ASSERT_TRUE(world().LoadSceneNow(0));
  // The scene is loaded directly so that the probe is in place before the first frame is stepped;
  // the old level is visible in that one frame alone.
  auto* probe = world().CreateObject("Probe")->AddComponent<PlayerLevelProbe>();
  probe->label = At(std::string(kUI) + "TopBar/PlayerLevel")->GetComponent<engine::Text>();
  Step(3);
  // With level 3 unlocked, a level-up first shows 3 - 1 = 2 and then 3 from the second frame on;
  // without the flag it is 3 throughout.
  EXPECT_EQ(probe->seen,
            levelUp ? (std::vector<std::string>{"2", "3", "3"}) : (std::vector<std::string>{"3", "3", "3"}));
  EXPECT_FALSE(Saved().isLevelUp) << "the flag is consumed, and the file says so";
}
INSTANTIATE_TEST_SUITE_P(Flag, PlayerLevelTest, testing::Bool(), [](const testing::TestParamInfo<bool>& i) {
  return std::string(i.param ? "AfterALevelUp" : "WithoutOne");
});

TEST_F(ArmoryTest, SpendingOnOneScreenIsCheckedOnAnother) {
  // The gun row's buy button still looks pressable after the money went on a special-weapon card.
  LoadMenu([](GunSaveClass& r) { r.currentMoney = 600; });
  OpenArmory("Special");
  Tap(Row("Special", 0, "BuyCard"));
  EXPECT_EQ(Live().currentMoney, 100);
  Tap(Armory("GunsTab"));
  // Stops the test if the button is greyed out, since the tap below would then prove nothing about
  // the check made at purchase.
  ASSERT_TRUE(Pressable(Row("Main", 0, "BuyCard")));
  // The purchase looks at the live money, 100 against a price of 500, and refuses whatever the
  // button looks like.
  Tap(Row("Main", 0, "BuyCard"));
  EXPECT_EQ(Gun(0).cardObtained, 0);
  EXPECT_EQ(Live().currentMoney, 100);
}

TEST_F(ArmoryTest, OperationsOutsideTheRowsOrRecordChangeNothing) {
  // A record without an entry for gun 3 (or a row id beyond the lists) would spend money on a
  // card kept nowhere, or index past the screen's lists.
  LoadMenu([](GunSaveClass& r) {
    r.guns.erase(r.guns.begin() + 3);
    // Plenty of money, so that no call below can be turned down for its price. GetCardPrice
    // answers 500 even for id 6, so the price does not stop an id out of range either.
    r.currentMoney = 100000;
  });
  GunUIUX& screen = Guns();
  screen.BuyCard(3);
  screen.UpgradeGunOutSide(3);
  // One below the first id, one just past the six guns, and one far beyond.
  for (int id : {-1, 6, 99}) {
    SCOPED_TRACE(id);
    screen.BuyCard(id);
    screen.UpgradeGunOutSide(id);
    screen.UnlockGun(id);
    screen.ShowGunPannel(id);
  }
  screen.EquipGun(6);
  screen.EquipGun(-1);
  // The first id past the three troops.
  TroopUIUX::instance()->EquipTroop(3);
  EXPECT_EQ(Live().currentMoney, 100000);
  EXPECT_EQ(Live().currentGunEquipped, 0);
  EXPECT_EQ(Live().currentTroopEquipped, 0);
  // The show-case index has not moved, so the calls to ShowGunPannel with ids out of range were
  // ignored too.
  EXPECT_EQ(screen.temp_GunIndex(), 0);
}

TEST_F(ArmoryTest, ShortRowListsAreReportedAndServedUpToTheirLength) {
  LoadMenu();
  ExpectErrors();
  GunUIUX& screen = Guns();
  // Shortens one of the screen's row lists and leaves the others alone; the number of rows served
  // must follow the shortest.
  screen.gunCard_Txt.resize(4);
  screen.UpdateUI();
  EXPECT_EQ(screen.Rows(), 4);
  int errors = 0;
  for (const auto& line : log.Lines()) errors += line.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1);
  screen.BuyCard(5);  // ignored: beyond the rows served
  // The same for an item list shorter than the rows: the rows past it have no item to show.
  SaveAndLoad::instance()->troopList.resize(2);
  TroopUIUX::instance()->UpdateUI();
  EXPECT_EQ(TroopUIUX::instance()->Rows(), 2);
  // Counts the whole log again from zero: one error from the gun screen and one from the troop
  // screen. The ignored purchase of card 5 adds none.
  errors = 0;
  for (const auto& line : log.Lines()) errors += line.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 2);
}

}  // namespace

namespace {

TEST_F(ArmoryTest, ItemWithoutItsDataIsNeitherUnlockedNorUnlockable) {
  // Without its data asset an item has no unlock level: neither the level rule nor the unlock
  // button may take it for one already reached.
  WriteRecord(Record());
  ASSERT_TRUE(world().LoadSceneNow(0));
  // The data is removed after the scene is loaded and before a frame is stepped, so the level rule
  // meets the items without it.
  SaveAndLoad::instance()->specialWeaponList[1]->specialWeaponSO.reset();
  SaveAndLoad::instance()->troopList[1]->troopSO.reset();
  WaitForTheStartUpOverlay();
  StepSeconds(0.6);
  // A missing unlock level read as 0 would count as reached even on a fresh record, and the item
  // would be unlocked here.
  EXPECT_FALSE(Live().GetSpecialWeaponUserData(1).unlocked);
  EXPECT_FALSE(Live().GetTroopUserData(1).unlocked);
  EXPECT_TRUE(Live().GetSpecialWeaponUserData(0).unlocked) << "the others keep their rule";
  int warnings = 0;
  for (const auto& line : log.Lines())
    warnings +=
        line.level == engine::LogLevel::Warning && line.text.find("no data asset") != std::string::npos;
  // One warning for each of the two items, not one on every refresh.
  EXPECT_EQ(warnings, 2);
  for (const char* category : {"Special", "Troop"}) {
    SCOPED_TRACE(category);
    OpenArmory(category);
    EXPECT_TRUE(Active(Row(category, 1, "LockCover")));
    EXPECT_FALSE(Pressable(Row(category, 1, "Unlock")));
  }
}

TEST_F(ArmoryTest, MissingNavigationAndSoundsSkipOnlyTheirOwnSteps) {
  // Index 2 is level 3, the unlock level of gun 1, so the level rule has a gun to unlock and would
  // normally notify the navigation.
  WriteRecord(Record([](GunSaveClass& r) { r.currentLevelIndex = 2; }));
  ASSERT_TRUE(world().LoadSceneNow(0));
  // Both components go before the first step, so the armory screens start without them.
  world().Destroy(At("Menu")->GetComponent<UIButtonNavigation>());
  world().Destroy(At("Menu")->GetComponent<SoundEffectMenuScene>());
  StepSeconds(0.6);
  // Proves that the path without navigation was really taken before the results of the level rule
  // are checked.
  ASSERT_TRUE(log.Contains(engine::LogLevel::Warning, "no menu navigation"));
  EXPECT_TRUE(Gun(1).unlocked) << "the level rule still runs";
  EXPECT_EQ(TextOf(Row("Main", 1, "Level")), "Lv.1");
  Guns().AnimateUnlockedGun(nullptr, 1);  // no sound to play, no event to leave
  Guns().BuyCard(0);
  EXPECT_EQ(Saved().currentLevelIndex, 2);
}

}  // namespace
