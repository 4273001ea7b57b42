/*
 * Checks the JSON form of the game's saved records and how incomplete ones are mended after
 * reading. Records are default-built or filled through Init, written with ToJson, compared with
 * hand-written text and read back with FromJson, which yields an optional. The mending tests
 * follow the load path in order: parse, open a log Capture if none is open yet, call
 * RepairAfterLoad, then look at both the record and the warnings. The last two tests cover the
 * time stamp stored as text and records carried as text inside a larger answer.
 */
#include "data/records.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/datetime.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"

using engine::DateTime;
using engine::IntDict;
using engine::json::FromJson;
using engine::json::ToJson;

namespace {

// The comma goes in front of an item, except the first, so n items give n-1 commas and no trailing
// one: Repeat("0", 3) gives 0,0,0. It has to stay above the constants below, which call it while
// they are being initialised.
std::string Repeat(const char* item, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::string(item);
  return out;
}

// Written out by hand from the field tables: one member per field, in table order.
const std::string kPlayerData =
    "{\"playerID\":null,\"AllAdAcount\":0,\"AllShareAcount\":0,\"FirstShared\":false,\"coin\":0,"
    "\"allcoin\":0,\"power\":0,\"freeAdCouponsCount\":0,\"diamond\":0,\"alldiamond\":0,\"UnLockLevel\":0,"
    "\"GetEnterReward\":false,\"isPass\":false,\"lastPowerChange\":null,\"isDebris\":false,\"levelState\":0,"
    "\"LevelRoundNum\":0,\"LevelAllRound\":0,\"boxRewardLevelRecord\":null,\"boxRewardLevelToId\":null,"
    "\"freeCoinCount\":0,\"canGetCoin\":false,\"freeDiamondCount\":0,\"canGetDiamond\":false,\"time\":null,"
    "\"timeDiamond\":null,\"timeDiaByPower\":null,\"DiaByPower\":0,\"VedioByPower\":0,\"shopBoxLevel\":0,"
    "\"shopExp\":0,\"refCount\":0,\"goodID\":null,\"buyState\":null,\"discountDate\":[0,0,0,0,0],"
    "\"specialRefTime\":null,\"CunFangPingBi\":false,\"guiteIndex\":0,\"isSaveIndex\":false,\"GuiteOver\":false,"
    "\"mopUpCount\":0,\"isGetNewPlayGideGift\":false,\"IDleTime\":null,\"refSaoDangTime\":null,"
    "\"refVideoSaoDangCount\":0,\"threeGameSpeedCount\":0,\"isZhenDong\":false,\"AudioVolme\":0.0,"
    "\"MusicVolme\":0.0,\"levelChanceValue\":0,\"onelineTime\":0.0,\"timeDay\":null,\"getOnLineGitf\":null,"
    "\"checkinDay\":0,\"isGetGift\":false,\"AcitveTime\":null,\"isHideCBL\":false,\"isCreatShortCut\":false,"
    "\"Version\":null,\"isCloseTowerLight\":false}";

// A default-built bag writes null for its eight containers. Null and empty are different states in
// these records, and RepairAfterLoad acts on that difference.
const std::string kBagDataPlain =
    "{\"LockTowers\":null,\"BattleTowers\":null,\"UnBattleTowers\":null,\"unLockTower\":null,"
    "\"TowersLevel\":null,\"BattleTowerItems_id\":null,\"debrisNum\":null,\"debrisType\":null,\"lockNum\":0}";

// Init fills five arrays with zeros (10, 10, 10, 8 and 99 of them) and leaves UnBattleTowers,
// unLockTower and debrisNum present but empty. A debrisType of 99 entries makes 98 the last valid
// index, which the old-bag test below relies on.
const std::string kBagDataInit = "{\"LockTowers\":[" + Repeat("0", 10) + "],\"BattleTowers\":[" + Repeat("0", 10) +
                                 "],\"UnBattleTowers\":[],\"unLockTower\":[],\"TowersLevel\":[" + Repeat("0", 10) +
                                 "],\"BattleTowerItems_id\":[" + Repeat("0", 8) + "],\"debrisNum\":{},\"debrisType\":[" +
                                 Repeat("0", 99) + "],\"lockNum\":0}";

// isReward stays null until Init gives it four false flags, so the two texts differ in that member
// alone.
const std::string kEndLessDatePlain = "{\"exp\":0,\"time\":null,\"count\":0,\"isReward\":null}";
const std::string kEndLessDateInit = "{\"exp\":0,\"time\":null,\"count\":0,\"isReward\":[false,false,false,false]}";

// The lists of this record are empty arrays straight from the constructor, so unlike the bag it
// needs no Init call before it is written.
const std::string kContinueToChallengeDate =
    "{\"isNeedContine\":false,\"isEndLess\":false,\"nowLevel\":0,\"nowMonsterIndex\":0,\"refSquareCount\":0,"
    "\"refTwoFood\":0,\"getCoinCount\":0,\"refFoodCount\":0,\"battleTowerId\":[],\"UnlockItemIndex\":[],"
    "\"UnlockItemIndexState\":[],\"playerHaveSquare\":[],\"battleTowerPos\":[],\"coin\":0,\"squareCount\":0,"
    "\"refTwoLevelTowerCount\":0,\"hundredGetSquare\":0,\"coinRefCount\":0,\"zanCunTowerId\":0,\"getBuffIds\":[],"
    "\"exp\":0,\"expLevel\":0,\"mathMaxGameSpeed\":0,\"hp\":0,\"roundBuffCount\":0}";

// Both dictionaries start as empty objects, which is why a test may dereference joinInAllCount on
// a new record without assigning it first.
const std::string kBuryingPointDate =
    "{\"nowLevel\":0,\"monsterIndex\":0,\"starBattleTime\":null,\"inGameTime\":null,\"loginCount\":0,"
    "\"zhuCeCount\":0,\"oneLoginTime\":null,\"lastLevel\":0,\"lastFailMonsterIndex\":0,\"isSucess\":false,"
    "\"isStarjiSuan\":false,\"GameHideTime\":null,\"GameShow\":null,\"joinInAllCount\":{},\"levelFailCount\":{},"
    "\"clickFreeCoinCount\":0,\"idleToAlingCount\":0,\"getLatticeCount\":0,\"getLatticeScucess\":0,"
    "\"getLatticeFail\":0,\"getLatticeGiftSucess\":0,\"getLatticeGiftfail\":0,\"getSuperEquipCount\":0,"
    "\"getSuperEquipScucess\":0,\"getSuperEquipFail\":0,\"getSuperEquipGiftSucess\":0,\"getSuperEquipGiftfail\":0,"
    "\"getSilverCoinCount\":0,\"getSilverCoinScucess\":0,\"getSilverCoinFail\":0,\"getSilverCoinGiftSucess\":0,"
    "\"getSilverCoinGiftfail\":0,\"openThreeSpeedScene\":0,\"openThreeSpeedSceneClick\":0,"
    "\"openThreeSpeedSceneSucess\":0,\"openThreeSpeedSceneFail\":0,\"openReviveScene\":0,"
    "\"openReviveSceneClick\":0,\"openReviveSceneSucess\":0,\"openRevivedSceneFail\":0,"
    "\"getDodoubleShareSceneCount\":0,\"getDodoubleShareCount\":0,\"getDodoubleShareScucess\":0,"
    "\"getDodoubleShareFail\":0,\"getDodoubleShareGiftSucess\":0,\"getDodoubleShareGiftfail\":0}";

// Whole strings are compared, so a renamed, moved, added or missing member fails its row. The odd
// spellings are part of the stored form: with a corrected field name, an old record's member would
// count as unknown and the field would keep its constructor value.
TEST(Records, NewRecordsWriteEveryMemberInFieldOrder) {
  BagData bagInit;
  bagInit.Init();
  EndLessDate endLessInit;
  endLessInit.Init();
  struct Case {
    const char* name;
    std::string written;
    std::string expected;
    // Top-level members only; a nested array or object counts as one, so a bag has 9 before and
    // after Init.
    size_t members;
  };
  // When a field is added to a record, its text above and its count here both have to change. The
  // count is the separate check: a field forgotten in the record and in the text alike would still
  // compare equal as strings.
  const std::vector<Case> cases = {
      {"PlayerData", ToJson(PlayerData()), kPlayerData, 60},
      {"BagData", ToJson(BagData()), kBagDataPlain, 9},
      {"BagData after Init", ToJson(bagInit), kBagDataInit, 9},
      {"EndLessDate", ToJson(EndLessDate()), kEndLessDatePlain, 4},
      {"EndLessDate after Init", ToJson(endLessInit), kEndLessDateInit, 4},
      {"ContinueToChallengeDate", ToJson(ContinueToChallengeDate()), kContinueToChallengeDate, 25},
      {"BuryingPointDate", ToJson(BuryingPointDate()), kBuryingPointDate, 46},
      {"OtherGameData", ToJson(OtherGameData()), "{\"LookVedioToUnlock\":{}}", 1},
      {"LevelData", ToJson(LevelData()), "{\"allLeves\":[]}", 1},
      {"AloneLeveData", ToJson(AloneLeveData()), "{\"LeveId\":0}", 1},
      {"AllSimpleData", ToJson(AllSimpleData()), "{\"simpleDatas\":null}", 1},
      {"SimpleData", ToJson(SimpleData()), "{\"dataId\":0,\"playerId\":0,\"dataType\":0,\"text\":null}", 4},
      {"Result", ToJson(Result()), "{\"code\":0,\"msg\":null,\"data\":null,\"rdata\":null}", 4},
      {"Result_Single", ToJson(Result_Single()), "{\"code\":0,\"msg\":null,\"data\":null,\"rdata\":null}", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.written, c.expected) << c.name;
    // Guards the hand-written text itself against a dropped member.
    EXPECT_EQ(engine::json::Json::parse(c.expected).size(), c.members) << c.name;
  }
}

// A dictionary that is present but empty has to be written as {}, not null, and a whole float
// keeps its decimal point, so 1.0f becomes 1.0 and not 1.
TEST(Records, NewPlayerDefaultsWriteEmptyObjectsAndWholeVolumesWithAPoint) {
  PlayerData p;
  p.boxRewardLevelRecord = IntDict<std::vector<bool>>{};
  p.boxRewardLevelToId = IntDict<std::vector<int>>{};
  p.AudioVolme = 1.0f;
  p.MusicVolme = 1.0f;
  p.Version = "";
  const std::string text = ToJson(p);
  // The fragments include the commas after the values, so 1.0 cannot match the start of a longer
  // number, and the first two also prove that their two members stand next to each other.
  for (const char* part : {"\"boxRewardLevelRecord\":{},\"boxRewardLevelToId\":{},", "\"AudioVolme\":1.0,\"MusicVolme\":1.0,",
                           "\"Version\":\"\","})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // FromJson gives an optional, and an empty optional never equals a record, so this comparison
  // also fails if the text could not be read.
  EXPECT_EQ(FromJson<PlayerData>(text), p);
}

// The keys go in as 12 then 3 and as 7 then 1. A dictionary that sorted its keys would write 1
// before 7 and fail the text check, so insertion order is what is being held.
TEST(Records, IntKeyedDictionariesReadBackWithTheirKeysInOrder) {
  PlayerData p;
  p.boxRewardLevelRecord = IntDict<std::vector<bool>>{{12, {true, false}}, {3, {false}}};
  p.boxRewardLevelToId = IntDict<std::vector<int>>{{12, {1201, 1202}}, {3, {301}}};
  BuryingPointDate b;
  (*b.joinInAllCount)[7] = 2;
  (*b.joinInAllCount)[1] = 1;
  OtherGameData o;
  (*o.LookVedioToUnlock)[101] = 3;

  EXPECT_EQ(FromJson<PlayerData>(ToJson(p)), p);
  EXPECT_EQ(FromJson<BuryingPointDate>(ToJson(b)), b);
  EXPECT_EQ(FromJson<OtherGameData>(ToJson(o)), o);
  // The keys are integers in memory but quoted in the text, because names in a JSON object are
  // strings.
  EXPECT_NE(ToJson(b).find("\"joinInAllCount\":{\"7\":2,\"1\":1}"), std::string::npos);

  // Order has to survive reading as well: begin() must be 12, the first member in the text,
  // although 3 is the smaller key.
  auto read = FromJson<PlayerData>("{\"boxRewardLevelToId\":{\"12\":[1201],\"3\":[]}}");
  // The record and the member inside it are both optionals, so both are tested before they are
  // dereferenced. ASSERT leaves the test here, where EXPECT would carry on into an empty optional.
  ASSERT_TRUE(read && read->boxRewardLevelToId);
  ASSERT_TRUE(read->boxRewardLevelToId->contains(12));
  EXPECT_EQ(read->boxRewardLevelToId->at(12), std::vector<int>{1201});
  EXPECT_EQ(read->boxRewardLevelToId->begin()->first, 12);
}

// COIN fills coin and playerid fills playerID, since names are matched without regard to case. A
// member that matches no field is passed over and does not make the whole record unreadable.
TEST(Records, MemberDifferingInCaseFillsItsFieldAndUnknownMembersAreIgnored) {
  auto p = FromJson<PlayerData>("{\"COIN\":5,\"playerid\":\"abc玩家\",\"nothingLikeThis\":[1],\"audiovolme\":0.5}");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->coin, 5);
  EXPECT_EQ(p->playerID, "abc玩家");
  // 0.5 has an exact binary form, so plain equality is enough for this float.
  EXPECT_EQ(p->AudioVolme, 0.5f);
  EXPECT_EQ(p->discountDate, std::vector<int>(5, 0));  // absent: the constructor value stays
  EXPECT_FALSE(FromJson<PlayerData>(""));
}

// debrisNum is the source of the rebuild: a key that is a valid index of the 99 slots has its
// count copied there, so slot 3 gets 12 and slot 98, the last one, gets 1. Key 120 lies outside
// the array, so it only causes a warning and stays in debrisNum.
TEST(Records, OldBagWithoutFragmentArrayIsRebuiltFromItsCountsWithAWarning) {
  auto bag = FromJson<BagData>("{\"lockNum\":6,\"BattleTowerItems_id\":[1010,0,0],\"debrisNum\":{\"3\":12,\"98\":1,\"120\":4}}");
  ASSERT_TRUE(bag);
  EXPECT_FALSE(bag->debrisType);  // as stored: only Init makes it
  // The capture has to exist before the repair runs, or the warnings checked below would be
  // missed.
  engine::log::Capture cap;
  bag->RepairAfterLoad();
  ASSERT_TRUE(bag->debrisType);
  std::vector<int> expected(99, 0);
  expected[3] = 12;
  expected[98] = 1;
  EXPECT_EQ(*bag->debrisType, expected);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "BagData: stored record has no \"debrisType\""));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "tower type 120"));
  // The line-up keeps its towers and gets the slots of a new record.
  EXPECT_EQ(bag->BattleTowerItems_id, (std::vector<int>{1010, 0, 0, 0, 0, 0, 0, 0}));
  // Both lists are absent from the stored text and therefore null after reading; the repair turns
  // them into empty lists.
  EXPECT_EQ(bag->UnBattleTowers, std::vector<int>{});
  EXPECT_EQ(bag->unLockTower, std::vector<int>{});
  EXPECT_EQ(bag->lockNum, 6);
  EXPECT_EQ(bag->debrisNum->at(120), 4);  // the true count is never dropped
}

// Missing and too short are separate cases. A null isReward becomes four false flags with a
// warning, while a short list is padded at its end, so flags already claimed keep their index:
// true, true becomes true, true, false, false.
TEST(Records, OldEndlessRecordWithoutRewardFlagsGetsFourAndKeepsTheClaimedOnes) {
  auto e = FromJson<EndLessDate>("{\"exp\":5}");
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->isReward);
  engine::log::Capture cap;
  e->RepairAfterLoad();
  EXPECT_EQ(e->isReward, std::vector<bool>(4, false));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "EndLessDate: stored record has no \"isReward\""));

  e = FromJson<EndLessDate>("{\"isReward\":[true,true]}");
  e->RepairAfterLoad();
  EXPECT_EQ(e->isReward, (std::vector<bool>{true, true, false, false}));
}

// An absent member and an explicit null end the same way: boxRewardLevelRecord is left out,
// joinInAllCount is null, and both become empty dictionaries. The one capture spans all the
// repairs here, so the loop at the end can look for warnings from four record types.
TEST(Records, ExplicitNullsOfIndexedMembersAreMendedInEveryRecord) {
  engine::log::Capture cap;
  auto p = FromJson<PlayerData>(
      "{\"discountDate\":[2],\"goodID\":[1,2,3,4,5],\"buyState\":[true],\"getOnLineGitf\":null}");
  // Padding adds zeros or false behind what was stored, so [2] becomes 2, 0, 0, 0, 0 and the 2
  // keeps index 0. buyState grows from one flag to five in the same way.
  p->RepairAfterLoad();
  EXPECT_EQ(p->boxRewardLevelRecord, IntDict<std::vector<bool>>{});
  EXPECT_EQ(p->boxRewardLevelToId, IntDict<std::vector<int>>{});
  EXPECT_EQ(p->discountDate, (std::vector<int>{2, 0, 0, 0, 0}));
  EXPECT_EQ(p->buyState, (std::vector<bool>{true, false, false, false, false}));
  EXPECT_FALSE(p->getOnLineGitf);  // the online panel recreates it itself

  // Two lists are null and become empty, while battleTowerPos is present and must come back as
  // stored, with its single -1 neither replaced nor padded.
  auto c = FromJson<ContinueToChallengeDate>("{\"battleTowerId\":null,\"getBuffIds\":null,\"battleTowerPos\":[-1]}");
  c->RepairAfterLoad();
  EXPECT_EQ(c->battleTowerId, std::vector<int>{});
  EXPECT_EQ(c->getBuffIds, std::vector<int>{});
  EXPECT_EQ(c->battleTowerPos, std::vector<int>{-1});

  // Repair works member by member: levelFailCount keeps its entry although its neighbour had to be
  // created.
  auto b = FromJson<BuryingPointDate>("{\"joinInAllCount\":null,\"levelFailCount\":{\"2\":1}}");
  b->RepairAfterLoad();
  EXPECT_EQ(b->joinInAllCount, IntDict<int>{});
  EXPECT_EQ(b->levelFailCount, (IntDict<int>{{2, 1}}));

  auto o = FromJson<OtherGameData>("{\"LookVedioToUnlock\":null}");
  o->RepairAfterLoad();
  EXPECT_EQ(o->LookVedioToUnlock, IntDict<int>{});

  // The discountDate warning states the length that was found, 1, not the number of entries added.
  for (const char* what : {"PlayerData: stored record has no \"boxRewardLevelRecord\"", "\"discountDate\" has 1 entries",
                           "ContinueToChallengeDate: stored record has no \"battleTowerId\"",
                           "BuryingPointDate: stored record has no \"joinInAllCount\"",
                           "OtherGameData: stored record has no \"LookVedioToUnlock\""})
    EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, what)) << what;
}

// The counterpart of the mending tests: on a record in its normal state the repair must change
// nothing and log nothing, or ordinary loads would fill the log with warnings. Members that may
// stay null, such as goodID and buyState, must not be reported either.
TEST(Records, RecordsAsTheGameWritesThemNeedNoMending) {
  PlayerData p;
  // Both dictionaries are set by hand because a default-built PlayerData writes them as null,
  // which the repair would mend with a warning.
  p.boxRewardLevelRecord = IntDict<std::vector<bool>>{};
  p.boxRewardLevelToId = IntDict<std::vector<int>>{};
  // The bag gets the same count, 7, under key 5 in debrisNum and in slot 5 of debrisType, the
  // state a rebuild from the counts would also produce.
  BagData bag;
  bag.Init();
  (*bag.debrisNum)[5] = 7;
  (*bag.debrisType)[5] = 7;
  EndLessDate e;
  e.Init();
  auto lp = FromJson<PlayerData>(ToJson(p));
  auto lb = FromJson<BagData>(ToJson(bag));
  auto le = FromJson<EndLessDate>(ToJson(e));
  auto lc = FromJson<ContinueToChallengeDate>(ToJson(ContinueToChallengeDate()));
  auto lbp = FromJson<BuryingPointDate>(ToJson(BuryingPointDate()));
  auto lo = FromJson<OtherGameData>(ToJson(OtherGameData()));
  engine::log::Capture cap;
  lp->RepairAfterLoad();
  lb->RepairAfterLoad();
  le->RepairAfterLoad();
  lc->RepairAfterLoad();
  lbp->RepairAfterLoad();
  lo->RepairAfterLoad();
  // The text after << is evaluated only when the expectation fails, that is when a line exists, so
  // front() is not called on an empty list.
  EXPECT_TRUE(cap.Lines().empty()) << cap.Lines().front().text;
  EXPECT_EQ(lp, p);
  EXPECT_EQ(lb, bag);
  EXPECT_EQ(le, e);
}

// The stamp is text of fixed width: 7 December 2026, 9:05:03 is stored as 2026-12-07 09:05:03.
// Writer and reader have to use the same pattern constant, or the stamp reads as MinValue.
TEST(Records, PowerChangeStampUsesItsOwnPatternAndReadsUnreadableAsMinValue) {
  const DateTime t = DateTime::FromCivil(2026, 12, 7, 9, 5, 3);
  PlayerData p;
  p.lastPowerChange = t.Format(kLastPowerChangePattern);
  auto back = FromJson<PlayerData>(ToJson(p));
  EXPECT_EQ(back->lastPowerChange, "2026-12-07 09:05:03");
  // value_or supplies a text when the stamp is null, so a record without a stamp and one with an
  // unreadable stamp take the same path to MinValue.
  EXPECT_EQ(DateTime::ParseExactOrMin(back->lastPowerChange.value_or(""), kLastPowerChangePattern), t);

  // Parsing is exact. The text with slashes and a one-digit day fails on its layout; the last one
  // has the right layout but fails on month 13.
  for (const char* text : {"", "soon", "2026/12/7 9:05:03", "2026-13-07 09:05:03"})
    EXPECT_EQ(DateTime::ParseExactOrMin(text, kLastPowerChangePattern), DateTime::MinValue()) << text;
  // A record that never stamped it holds null.
  EXPECT_EQ(DateTime::ParseExactOrMin(PlayerData().lastPowerChange.value_or(""), kLastPowerChangePattern),
            DateTime::MinValue());
}

// A record travels as JSON text inside the text member, so reading takes two steps: first the
// Result, then its text as the record type that dataType stands for.
TEST(Records, CloudAnswerCarriesRecordsAsTextAndScopedTypes) {
  Result r;
  r.code = 200;
  SimpleData d;
  // The number is 2 to the power 53, plus 1. Through a double it would come back as
  // 9007199254740992, so the check below shows that the id stays an integer all the way.
  d.dataId = 9007199254740993LL;  // beyond what a double holds exactly
  d.playerId = 42;
  // dataType is a plain integer, hence the cast. The check against the literal 2 pins the
  // enumerator's number, so reordering DataType fails here.
  d.dataType = static_cast<int>(DataType::EndLessDate);
  d.text = ToJson(EndLessDate());
  r.data = std::vector<SimpleData>{d};
  auto back = FromJson<Result>(ToJson(r));
  ASSERT_TRUE(back && back->data);
  EXPECT_EQ(back->data->front().dataId, 9007199254740993LL);
  EXPECT_EQ(back->data->front().dataType, 2);
  EXPECT_EQ(FromJson<EndLessDate>(*back->data->front().text), EndLessDate());

  // Result_Single writes the same member names as Result, but its data holds one SimpleData where
  // Result holds a list.
  Result_Single one;
  one.data = d;
  EXPECT_EQ(FromJson<Result_Single>(ToJson(one)), one);
}

}  // namespace
