/*
 * Tests the key–value option store of rules in two forms: the in-memory store of the
 * modify-rule-data command, and a rule object kept in a model database. Helpers build stores and
 * list their keys as std::string. The tests check key order, lookups with defaults and found
 * flags, removal, copying and equality, and that every change marks the database modified. They
 * also check stream round trips, repeated keys in a stream, truncated and overlong streams, and
 * that numbers which are not finite are neither stored nor kept when read.
 */
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixRuleData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {
using corvane::test::CreateInMemory;

// The in-memory store of the modify-rule-data command.
InterfacePtr<IPellixRuleData> MemoryStore() { return CreateInMemory<IPellixRuleData>(kModifyPellixRuleDataCmdBoss); }

// Returns the keys in the order GetAllKeys gives them, so tests can compare against an ordered
// vector.
std::vector<std::string> Keys(const IPellixRuleData* d) {
    std::vector<PMString> keys;
    d->GetAllKeys(keys);
    std::vector<std::string> out;
    for (const PMString& k : keys) out.push_back(k.GetString());
    return out;
}

using RuleData = corvane::test::ModelSessionTest;

// GetKey on an empty store gives an empty PMString. Once both keys are set it gives "line_count",
// the first key in order, even though that key was set second.
TEST_F(RuleData, KeysAreOrderedAndLookupsSayWhetherTheyFound) {
    auto d = MemoryStore();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetKey(), PMString());
    d->SetData("runts_characters", ScriptData::FromReal(6));
    d->SetData("line_count", ScriptData::FromInt32(4));
    EXPECT_EQ(d->GetKey(), PMString("line_count"));
    // The keys come back sorted, "line_count" before "runts_characters", not in the order they
    // were set.
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"line_count", "runts_characters"}));
    EXPECT_EQ(d->GetValueType("line_count"), ScriptData::s_int32);
    EXPECT_EQ(d->GetValueType("missing"), ScriptData::s_empty);

    ScriptData out;
    bool found = false;
    // The key is present, so found becomes true and the default 9 is not used.
    d->GetData("line_count", ScriptData::FromInt32(9), out, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(out, ScriptData::FromInt32(4));
    // For a missing key, out receives the default 9 and found becomes false.
    d->GetData("missing", ScriptData::FromInt32(9), out, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(out, ScriptData::FromInt32(9));
    // A null found pointer is accepted.
    d->GetData("line_count", ScriptData(), out, nullptr);

    d->RemoveKey("line_count");
    // Removing a key that is not there is no error and changes nothing.
    d->RemoveKey("never there");
    EXPECT_EQ(Keys(d), std::vector<std::string>{"runts_characters"});
    d->RemoveAllKeys();
    EXPECT_TRUE(Keys(d).empty());
}

TEST_F(RuleData, CopyAndEquality) {
    auto a = MemoryStore();
    auto b = MemoryStore();
    // Two empty stores are equal, and a store never equals null.
    EXPECT_TRUE(a->IsEqual(b));  // two empty stores
    EXPECT_FALSE(a->IsEqual(nullptr));
    a->SetData("line_count", ScriptData::FromInt32(3));
    a->SetData("runts_line_length", ScriptData::FromReal(15));
    b->SetData("runts_line_length", ScriptData::FromReal(15));
    b->SetData("line_count", ScriptData::FromInt32(3));
    EXPECT_TRUE(a->IsEqual(b));  // whatever order the keys were set in
    b->SetData("line_count", ScriptData::FromInt32(4));
    EXPECT_FALSE(a->IsEqual(b));

    b->SetData("extra", ScriptData::FromBoolean(kTrue));
    // a held line_count and runts_line_length; after the copy it holds b's three entries,
    // including line_count 4 and extra.
    a->CopyFrom(b);
    EXPECT_TRUE(a->IsEqual(b));
    // Copying from null and copying a store into itself both leave a as it was.
    a->CopyFrom(nullptr);
    a->CopyFrom(a);
    EXPECT_TRUE(a->IsEqual(b));
    a->CopyFrom(MemoryStore());  // an empty store empties the target
    EXPECT_TRUE(Keys(a).empty());
}

class PersistentRuleDataTest : public corvane::test::ModelDataBaseTest {
protected:
    // The persistent store is a new rule object of the minimum-line-count kind in fDB.
    InterfacePtr<IPellixRuleData> fData = NewObject<IPellixRuleData>(kPellixRuleFitParagraphToMinLineCountBoss);
};

TEST_F(PersistentRuleDataTest, ChangesMarkTheRuleChanged) {
    ASSERT_TRUE(fData);
    // The changes run in order on one store, so the third and fourth act on an already empty
    // store. Even a change that leaves the contents the same must mark the database modified.
    for (auto change : std::vector<std::function<void()>>{
             [&] { fData->SetData("line_count", ScriptData::FromInt32(2)); }, [&] { fData->RemoveKey("line_count"); },
             [&] { fData->RemoveAllKeys(); }, [&] { fData->CopyFrom(MemoryStore()); }}) {
        // The flag is cleared before each change, so each change has to set it on its own.
        fDB->SetModified(kFalse);
        change();
        EXPECT_TRUE(fDB->IsModified());
    }
}

// One value of each kind is stored: int32, real, boolean and string. The target is a rule of
// another kind holding a stale key, so equality after reading shows that reading replaces the
// contents instead of merging into them.
TEST_F(PersistentRuleDataTest, StreamRoundTripsEveryValueKind) {
    fData->SetData("line_count", ScriptData::FromInt32(4));
    fData->SetData("runts_characters", ScriptData::FromReal(6.5));
    fData->SetData("runts_based_on_characters", ScriptData::FromBoolean(kTrue));
    fData->SetData("widow_orphan_para_level", ScriptData::FromString("0xBA400kLevel2StringKey"));
    auto copy = NewObject<IPellixRuleData>(kPellixRuleFixStoryOversetsBoss);
    copy->SetData("stale", ScriptData::FromInt32(1));
    ASSERT_EQ(corvane::test::ReadImpl(copy, kPellixRuleDataPersistImpl,
                                      corvane::test::WriteImpl(fData, kPellixRuleDataPersistImpl)),
              kSuccess);
    EXPECT_TRUE(copy->IsEqual(fData));
}

TEST_F(PersistentRuleDataTest, ARepeatedKeyKeepsItsFirstValue) {
    // The stream holds a count followed by key/value pairs. The count is 2, but both pairs use the
    // same key.
    auto bytes = corvane::test::StreamBuilder()
                     .Int32(2)
                     .String("line_count")
                     .Value(ScriptData::FromInt32(3))
                     .String("line_count")
                     .Value(ScriptData::FromInt32(8))
                     .Bytes();
    ASSERT_EQ(corvane::test::ReadImpl(fData, kPellixRuleDataPersistImpl, bytes), kSuccess);
    ScriptData out;
    fData->GetData("line_count", ScriptData(), out, nullptr);
    // The first value, 3, is kept and the later 8 is dropped, leaving one key.
    EXPECT_EQ(out, ScriptData::FromInt32(3));
    EXPECT_EQ(Keys(fData).size(), 1u);
}

TEST_F(PersistentRuleDataTest, TruncatedOrOverlongStreamIsRefused) {
    fData->SetData("line_count", ScriptData::FromInt32(4));
    fData->SetData("max_distance_to_bottom", ScriptData::FromReal(12));
    const auto whole = corvane::test::WriteImpl(fData, kPellixRuleDataPersistImpl);
    // Each cut made by Truncations from the valid stream must be refused as corrupt.
    for (const auto& cut : corvane::test::Truncations(whole)) {
        auto copy = NewObject<IPellixRuleData>(kPellixRuleFixStoryOversetsBoss);
        EXPECT_EQ(corvane::test::ReadImpl(copy, kPellixRuleDataPersistImpl, cut), kCorruptDataError) << cut.size();
    }
    // The count claims 1000000 entries, but only one pair follows, so the read runs out of data.
    auto overlong = corvane::test::StreamBuilder().Int32(1000000).String("a").Value(ScriptData()).Bytes();
    EXPECT_EQ(corvane::test::ReadImpl(fData, kPellixRuleDataPersistImpl, overlong), kCorruptDataError);
    // A refused read leaves fData empty; its two earlier keys are gone too.
    EXPECT_TRUE(Keys(fData).empty());
}

// Numbers that are not finite, alone or in a list, as a road might try to write them.
std::vector<std::pair<const char*, ScriptData>> NotFinite() {
    // Five values are built: NaN, positive and negative infinity as reals, a float NaN, and a list
    // whose second element is infinite. The check therefore has to reach float values and list
    // elements as well.
    const double inf = std::numeric_limits<double>::infinity();
    ScriptData list;
    list.SetList({ScriptData::FromReal(1), ScriptData::FromReal(inf)});
    ScriptData single;
    single.SetFloat(std::numeric_limits<float>::quiet_NaN());
    return {{"NaN", ScriptData::FromReal(std::nan(""))},
            {"Infinity", ScriptData::FromReal(inf)},
            {"-Infinity", ScriptData::FromReal(-inf)},
            {"a float NaN", single},
            {"a list holding Infinity", list}};
}

// No store takes a number that is not finite: the option keeps what it held, a missing one stays missing;
// a copy leaves such an entry out.
TEST_F(PersistentRuleDataTest, NumbersThatAreNotFiniteAreNotStored) {
    // Each value is tried on three stores of different kinds.
    for (const auto& [what, value] : NotFinite()) {
        // A rule's own, a command's, and a rule placeholder's (the dialogs' and copies' road).
        const auto command = MemoryStore();
        const auto placeholder = CreateInMemory<IPellixRuleData>(kPellixRuleDataHolderBoss);
        for (IPellixRuleData* store : {static_cast<IPellixRuleData*>(fData), command.get(), placeholder.get()}) {
            // A finite 6 is stored first. The refused value must leave it in place, and
            // line_count, which was never set, must stay missing.
            store->SetData("runts_characters", ScriptData::FromReal(6));
            store->SetData("runts_characters", value);
            store->SetData("line_count", value);
            ScriptData out;
            store->GetData("runts_characters", ScriptData(), out, nullptr);
            EXPECT_EQ(out, ScriptData::FromReal(6)) << what;
            EXPECT_FALSE(store->KeyExists("line_count")) << what;
            // A copy of the store equals it, so copying carries nothing that the store refused.
            auto copy = MemoryStore();
            copy->CopyFrom(store);
            EXPECT_TRUE(copy->IsEqual(store)) << what;
        }
        // IsStorableOptionValue gives the same decision on its own: the finite 7 passes and the
        // value under test fails.
        EXPECT_TRUE(IsStorableOptionValue(ScriptData::FromReal(7))) << what;
        EXPECT_FALSE(IsStorableOptionValue(value)) << what;
    }
}

// A document saved before such numbers were refused opens: the option that holds one is left out when read,
// the others are kept.
TEST_F(PersistentRuleDataTest, AStoredNumberThatIsNotFiniteIsLeftOutWhenRead) {
    for (const auto& [what, value] : NotFinite()) {
        // The entry that is not finite sits between two finite ones. The read still succeeds, and
        // the other two keys stay in order.
        auto bytes = corvane::test::StreamBuilder()
                         .Int32(3)
                         .String("line_count")
                         .Value(ScriptData::FromInt32(3))
                         .String("runts_characters")
                         .Value(value)
                         .String("runts_line_length")
                         .Value(ScriptData::FromReal(15))
                         .Bytes();
        ASSERT_EQ(corvane::test::ReadImpl(fData, kPellixRuleDataPersistImpl, bytes), kSuccess) << what;
        EXPECT_EQ(Keys(fData), (std::vector<std::string>{"line_count", "runts_line_length"})) << what;
    }
}

}  // namespace
