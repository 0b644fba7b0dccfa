/*
 * Tests the rule model: settings, equality, attribute-record comparison and the stream a rule is
 * written to and read from. RuleTest makes one fitting style in the test database and, through
 * NewRule, rules of any kind preset with two records, no all-styles flag and that style as owner.
 * Stream tests either write a rule with WriteImpl and read it back, or build the bytes by hand
 * with StreamBuilder to reach repairs, fallbacks and refusals on read. LegacyRuleStreamTest saves
 * a real document, overwrites one rule's stored bytes and the stored data version, and reopens the
 * file, so that reading depends on that version.
 */
#include "ModelTestSupport.h"
#include "support/CaseName.h"

#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "objmodel/Utils.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include "support/TestObjects.h"

#include <concepts>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {
using Info = IPellixRule::PellixAttributeInfo;

// Each test gets a fresh database from the base fixture, so the style and every rule made here
// live in fDB.
class RuleTest : public corvane::test::ModelDataBaseTest {
protected:
    // Made once per test; rules name it as their owning style, and the read tests write its UID
    // into hand-built streams.
    InterfacePtr<IVessaStyle> fStyle = NewObject<IVessaStyle>(kVessaStyleBoss);
    UIDRef StyleRef() const { return UIDRef(fDB.get(), ::GetUID(fStyle)); }

    // Presets a rule so that two rules from this helper are equal: FontSize with 10, -2, 2 and
    // Tracking with 10, -50, 50, all-styles off, owned by fStyle. Equality cases then change one
    // setting of one of them.
    InterfacePtr<IPellixRule> NewRule(ClassID kind) {
        auto rule = NewObject<IPellixRule>(kind);
        rule->SetAttributesToAdjust({Info{IPellixRule::FontSize, 10, -2, 2}, Info{IPellixRule::Tracking, 10, -50, 50}});
        rule->SetAllParaSelected(kFalse);
        rule->SetPellixStyle(StyleRef());
        return rule;
    }
};

// Uses NewObject rather than NewRule so that no setter has run: the records are empty, the style
// list is empty but already bound to fDB, the line count reads -1 and the owning style is a null
// reference.
TEST_F(RuleTest, NewRuleStartsEmpty) {
    auto rule = NewObject<IPellixRule>(kPellixRuleFixStoryOversetsBoss);
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->GetAttributesToAdjust().empty());
    EXPECT_TRUE(rule->GetStyles().IsEmpty());
    EXPECT_EQ(rule->GetStyles().GetDataBase(), fDB.get());
    EXPECT_EQ(rule->GetLineCount_Obsolete(), -1);
    EXPECT_EQ(rule->GetPellixStyle(), UIDRef());
}

TEST_F(RuleTest, RuleKindsAnswerTheirCategory) {
    // One row per rule boss and the category its GetCategory must answer; a boss missing here is
    // simply not checked.
    const std::pair<ClassID, IPellixRule::RuleCategory> kinds[] = {
        {kPellixRuleFixStoryOversetsBoss, IPellixRule::kStoryRule},
        {kPellixRuleAdjustLastColumnBoss, IPellixRule::kStoryRule},
        {kPellixRuleFixKeepViolationsBoss, IPellixRule::kColumnRule},
        {kPellixRuleBalanceColumnsBoss, IPellixRule::kColumnRule},
        {kPellixRuleFillColumnHolesBoss, IPellixRule::kColumnRule},
        {kPellixRuleFixParagraphWidowsBoss, IPellixRule::kParagraphRule},
        {kPellixRuleFitParagraphToExactLineCountBoss, IPellixRule::kParagraphRule},
        {kPellixRuleFixTocWidowsOrphansBoss, IPellixRule::kParagraphRule}};
    // The kind is streamed into the failure message so that a wrong category names its boss.
    for (const auto& [kind, category] : kinds) EXPECT_EQ(NewRule(kind)->GetCategory(), category) << kind;
}

// Every setter of a streamed setting marks the rule changed, the all-styles flag too.
TEST_F(RuleTest, SettersMarkTheRuleChanged) {
    // The preset values differ from what each lambda sets (records emptied, all-styles turned on,
    // owner cleared), so every call is a real change of a streamed setting.
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss);
    for (auto change : std::vector<std::function<void()>>{
             [&] { rule->SetAttributesToAdjust({}); }, [&] { rule->SetStyles(UIDList(fDB.get())); },
             [&] { rule->SetAllParaSelected(kTrue); }, [&] { rule->SetPellixStyle(UIDRef()); }}) {
        // Cleared before each change so that IsModified afterwards can only come from that one
        // setter.
        fDB->SetModified(kFalse);
        change();
        EXPECT_TRUE(fDB->IsModified());
    }
}

using RuleChange = std::function<void(IPellixRule*, RuleTest*)>;
// One equality case: `change` is applied to the second of two preset rules, and `equal` is what
// IsEqual must answer both ways.
struct EqualityCase {
    const char* name;
    RuleChange change;
    bool equal;
    // Lets gtest print the case by its name instead of its bytes.
    friend void PrintTo(const EqualityCase& c, std::ostream* os) { *os << c.name; }
};

class RuleEqualityTest : public RuleTest, public ::testing::WithParamInterface<EqualityCase> {};

// Both rules are of one line-count kind, so that the "Options" case has a rule data entry to
// change.
TEST_P(RuleEqualityTest, ComparesKindSettingsAndOptionsButNotLimits) {
    auto a = NewRule(kPellixRuleFitParagraphToMinLineCountBoss);
    auto b = NewRule(kPellixRuleFitParagraphToMinLineCountBoss);
    GetParam().change(b, this);
    // Checked in both directions, so a comparison that looks at one side's settings only fails
    // here.
    EXPECT_EQ(bool(a->IsEqual(b)), GetParam().equal);
    EXPECT_EQ(bool(b->IsEqual(a)), GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleEqualityTest,
    ::testing::Values(
        EqualityCase{"Same", [](IPellixRule*, RuleTest*) {}, true},
        EqualityCase{"OtherLimits",
                     [](IPellixRule* r, RuleTest*) {
                         // Same kinds in the same order with other limits still compares equal: a
                         // rule's equality takes the record kinds only.
                         r->SetAttributesToAdjust({Info{IPellixRule::FontSize, 3, -9, 9}, Info{IPellixRule::Tracking}});
                     },
                     true},
        EqualityCase{"KindsInAnotherOrder",
                     [](IPellixRule* r, RuleTest*) {
                         // The same two kinds reversed are unequal, so record order is part of a
                         // rule's equality.
                         r->SetAttributesToAdjust({Info{IPellixRule::Tracking}, Info{IPellixRule::FontSize}});
                     },
                     false},
        EqualityCase{"AllParagraphStyles", [](IPellixRule* r, RuleTest*) { r->SetAllParaSelected(kTrue); }, false},
        EqualityCase{"ParagraphStyles",
                     [](IPellixRule* r, RuleTest* t) { r->SetStyles(UIDList(r->GetStyles().GetDataBase(), UID(99))); },
                     false},
        EqualityCase{"OwningStyle", [](IPellixRule* r, RuleTest*) { r->SetPellixStyle(UIDRef()); }, false},
        EqualityCase{"Options",
                     [](IPellixRule* r, RuleTest*) {
                         // A rule option set through the rule data interface takes part in
                         // equality as well.
                         InterfacePtr<IPellixRuleData> d(r, UseDefaultIID());
                         d->SetData("line_count", ScriptData::FromInt32(3));
                     },
                     false}),
    CaseName());

// Records are the same attribute when their kinds are (a rule's equality); their limits and keep values take
// part only in HasSameValues. Records have no == that would hide which of the two is meant.
TEST(AttributeRecord, SameKindOrSameValues) {
    // Two WordSpacing records with other numbers and keep fields; `limits` is later compared with
    // an exact copy of itself.
    Info limits{IPellixRule::WordSpacing, 10, -2, 2};
    Info other{IPellixRule::WordSpacing, 3, -1, 9};
    other.keepLinesStart = 5;
    other.keepRowsSecond = kTrue;
    EXPECT_TRUE(limits.IsSameKind(other));
    EXPECT_FALSE(limits.HasSameValues(other));
    EXPECT_TRUE(limits.HasSameValues(Info{IPellixRule::WordSpacing, 10, -2, 2}));
    EXPECT_FALSE(limits.IsSameKind(Info{IPellixRule::LetterSpacing, 10, -2, 2}));
    // The list forms compare record by record; lists of different lengths differ even when every
    // record matches (the last two checks).
    EXPECT_TRUE(IPellixRule::SameKinds({limits}, {other}));
    EXPECT_FALSE(IPellixRule::SameValues({limits}, {other}));
    EXPECT_FALSE(IPellixRule::SameKinds({limits}, {limits, other}));
    EXPECT_FALSE(IPellixRule::SameValues({limits}, {limits, limits}));
    // Proves at compile time that Info has no ==, so every comparison must choose IsSameKind or
    // HasSameValues.
    static_assert(!std::equality_comparable<Info>);
}

// An edited copy in memory may name its styles without a database: a stored rule takes them as its own
// database's, and rules naming the same styles in the same order are equal whichever database their lists name.
TEST_F(RuleTest, StylesAreTheRulesOwnDatabasesAndCompareByWhatTheyName) {
    auto rule = NewRule(kPellixRuleFixParagraphWidowsBoss);
    // inMemory and reversed are built without a database, inDocument with fDB; all three hold UIDs
    // 7 and 9, reversed in the other order.
    UIDList inMemory, inDocument(fDB.get()), reversed;
    for (UID uid : {UID(7), UID(9)}) {
        (void)inMemory.Append(uid);
        (void)inDocument.Append(uid);
    }
    (void)reversed.Append(UID(9));
    (void)reversed.Append(UID(7));
    // A list without a database is stored as one of the rule's own database: GetStyles answers fDB
    // with the same UIDs.
    rule->SetStyles(inMemory);
    EXPECT_EQ(rule->GetStyles().GetDataBase(), fDB.get());
    EXPECT_EQ(rule->GetStyles().GetUIDs(), inMemory.GetUIDs());

    // Builds an unstored copy through the private utils, with the rule's kind, owner, records and
    // all-styles flag and the given style list; the records are copied into a vector because the
    // holder takes one by value.
    const auto copy = [&](const UIDList& styles) {
        const auto& adjusted = rule->GetAttributesToAdjust();
        return InterfacePtr<IPellixRule>(Utils<IPellixPrivateUtils>()->CreatePellixRuleDataHolder(
            kPellixRuleFixParagraphWidowsBoss, rule->GetPellixStyle(),
            std::vector<Info>(adjusted.begin(), adjusted.end()), styles, rule->IsAllParaSelected(), rule.get()));
    };
    // Unlike a stored rule, the data holder keeps the list's null database as given.
    EXPECT_EQ(copy(inMemory)->GetStyles().GetDataBase(), nullptr);
    // The copies compare by the UIDs their lists name, in order: a null and a real database
    // compare equal, a reversed order does not.
    EXPECT_TRUE(copy(inMemory)->IsEqual(copy(inDocument)));
    EXPECT_FALSE(copy(inMemory)->IsEqual(copy(reversed)));
}

TEST_F(RuleTest, OtherKindsAndNilAreNotEqual) {
    auto a = NewRule(kPellixRuleFitParagraphToMinLineCountBoss);
    EXPECT_FALSE(a->IsEqual(nullptr));
    // Both kinds share a category, so this shows that the kind itself, not only its category,
    // decides equality.
    EXPECT_FALSE(a->IsEqual(NewRule(kPellixRuleFitParagraphToMaxLineCountBoss)));  // same category, other kind
    EXPECT_FALSE(a->IsEqual(NewRule(kPellixRuleFixStoryOversetsBoss)));
}

// Writes one record of every attribute kind and reads it back into a fresh rule of the same boss.
TEST_F(RuleTest, StreamRoundTripsEveryRecordKind) {
    auto rule = NewRule(kPellixRuleFixWidowsOrOrphansBoss);
    IPellixRule::AttributeList attrs;
    for (int32 kind = 0; kind < IPellixRule::kPellixAttributeCount; ++kind)
        attrs.push_back(Info{kind, 4.0 + kind, -1.0 - kind, 1.0 + kind});
    // Records sit at the index of their kind, so these assignments replace the generic records of
    // the three keep kinds with records that set their extra positional fields.
    attrs[IPellixRule::KeepLinesTogether] = Info{IPellixRule::KeepLinesTogether, 0, 0, 0, 3, 4};
    attrs[IPellixRule::KeepOptions] = Info{IPellixRule::KeepOptions, 0, 0, 0, 0, 0, 5, kTrue, kFalse};
    attrs[IPellixRule::KeepRowsTogether] =
        Info{IPellixRule::KeepRowsTogether, 0, 0, 0, 0, 0, 0, kFalse, kFalse, kTrue, 7, kFalse, 9};
    rule->SetAttributesToAdjust(attrs);
    rule->SetAllParaSelected(kTrue);
    const auto bytes = corvane::test::WriteImpl(rule, kPellixRuleFixWidowsOrOrphansImpl);
    // Writing sets the line count to the format just written, 5110.
    EXPECT_EQ(rule->GetLineCount_Obsolete(), 5110);

    auto copy = NewObject<IPellixRule>(kPellixRuleFixWidowsOrOrphansBoss);
    ASSERT_EQ(corvane::test::ReadImpl(copy, kPellixRuleFixWidowsOrOrphansImpl, bytes), kSuccess);
    // Fields compares every field of every record, keep fields included, since Info has no ==.
    EXPECT_EQ(corvane::test::Fields(copy->GetAttributesToAdjust()), corvane::test::Fields(attrs));
    EXPECT_EQ(copy->GetPellixStyle(), StyleRef());
    EXPECT_TRUE(copy->IsAllParaSelected());
    EXPECT_EQ(copy->GetLineCount_Obsolete(), 5110);
}

// Bytes in order: a style count of 2 with UIDs 0 and the fitting style's own, the all-styles flag
// off, format 5110, the owning style, one record of kind KeepLinesTogether with 0 and 3. Neither
// UID survives the read, and both keep-lines values come back as 2.
TEST_F(RuleTest, ReadingRepairsKeepLinesAndDropsStylesThatNameNothing) {
    // One paragraph-style UID that is no style, then a keep-lines record of 0 and 3.
    auto bytes = corvane::test::StreamBuilder()
                     .Int32(2)
                     .Int32(0)
                     .Int32(int32(::GetUID(fStyle).Get()))
                     .Bool(kFalse)
                     .Int32(5110)
                     .Int32(int32(::GetUID(fStyle).Get()))
                     .Int32(1)
                     .Int32(IPellixRule::KeepLinesTogether)
                     .Int32(0)
                     .Int32(3)
                     .Bytes();
    // A fresh rule, so everything checked below comes from the bytes.
    auto rule = NewObject<IPellixRule>(kPellixRuleFixParagraphWidowsOrphansBoss);
    ASSERT_EQ(corvane::test::ReadImpl(rule, kPellixRuleFixParagraphsWidowsOrphansImpl, bytes), kSuccess);
    EXPECT_TRUE(rule->GetStyles().IsEmpty());
    ASSERT_EQ(rule->GetAttributesToAdjust().size(), 1u);
    EXPECT_EQ(rule->GetAttributesToAdjust()[0].keepLinesStart, 2);
    EXPECT_EQ(rule->GetAttributesToAdjust()[0].keepLinesEnd, 2);
}

// The style gets WordSpacing steps 6 and maximum 15; the stream then holds one WordSpacing record
// of three zeros.
TEST_F(RuleTest, LimitsMissingFromARecordComeFromTheOwningStyle) {
    fStyle->SetStepsWordSpacingAdjustment(6);
    fStyle->SetMaximumWordSpacingAdjustment(15);
    auto bytes = corvane::test::StreamBuilder()
                     .Int32(0)
                     .Bool(kTrue)
                     .Int32(5110)
                     .Int32(int32(::GetUID(fStyle).Get()))
                     .Int32(1)
                     .Int32(IPellixRule::WordSpacing)
                     .Real(0)
                     .Real(0)
                     .Real(0)
                     .Bytes();
    auto rule = NewObject<IPellixRule>(kPellixRuleFixStoryOversetsBoss);
    ASSERT_EQ(corvane::test::ReadImpl(rule, kPellixRuleFixStoryOversetsImpl, bytes), kSuccess);
    ASSERT_EQ(rule->GetAttributesToAdjust().size(), 1u);
    const Info& a = rule->GetAttributesToAdjust()[0];
    // Steps and maximum come from the owning style; the minimum of -10 is not set on the style by
    // this test.
    EXPECT_EQ(a.steps, 6);
    EXPECT_EQ(a.minimum, -10);
    EXPECT_EQ(a.maximum, 15);
}

// Owner UID 4242 names nothing in fDB: the read still succeeds, keeps both records as stored and
// keeps the owner reference to that UID.
TEST_F(RuleTest, WithoutItsOwningStyleTheRecordsAreKept) {
    auto bytes = corvane::test::StreamBuilder()
                     .Int32(0)
                     .Bool(kTrue)
                     .Int32(5110)
                     .Int32(4242)
                     .Int32(2)
                     .Int32(IPellixRule::FontSize)
                     .Real(10)
                     .Real(-2)
                     .Real(2)
                     .Int32(IPellixRule::Leading)
                     .Real(4)
                     .Real(-1)
                     .Real(1)
                     .Bytes();
    auto rule = NewObject<IPellixRule>(kPellixRuleFixStoryOversetsBoss);
    EXPECT_EQ(corvane::test::ReadImpl(rule, kPellixRuleFixStoryOversetsImpl, bytes), kSuccess);
    EXPECT_EQ(corvane::test::Fields(rule->GetAttributesToAdjust()),
              corvane::test::Fields(IPellixRule::AttributeList{Info{IPellixRule::FontSize, 10, -2, 2},
                                                               Info{IPellixRule::Leading, 4, -1, 1}}));
    EXPECT_EQ(rule->GetPellixStyle(), UIDRef(fDB.get(), UID(4242)));
}

// Format 549 with an empty style list and the all-styles flag off in the bytes: the read turns the
// flag on and keeps 549 as the line count.
TEST_F(RuleTest, OldFormatWithoutStylesAppliesToAllParagraphStyles) {
    auto bytes = corvane::test::StreamBuilder()
                     .Int32(0)
                     .Bool(kFalse)
                     .Int32(549)
                     .Int32(int32(::GetUID(fStyle).Get()))
                     .Int32(0)
                     .Bytes();
    auto rule = NewObject<IPellixRule>(kPellixRuleFixStoryOversetsBoss);
    ASSERT_EQ(corvane::test::ReadImpl(rule, kPellixRuleFixStoryOversetsImpl, bytes), kSuccess);
    EXPECT_TRUE(rule->IsAllParaSelected());
    EXPECT_EQ(rule->GetLineCount_Obsolete(), 549);
}

// A written rule with a FontSize and a KeepOptions record: every truncation that Truncations
// yields must be refused as corrupt, not read as a shorter rule.
TEST_F(RuleTest, TruncatedOrOverlongStreamIsRefused) {
    auto rule = NewRule(kPellixRuleFixStoryOversetsBoss);
    rule->SetAttributesToAdjust(
        {Info{IPellixRule::FontSize, 10, -2, 2}, Info{IPellixRule::KeepOptions, 0, 0, 0, 0, 0, 2, 1, 1}});
    const auto whole = corvane::test::WriteImpl(rule, kPellixRuleFixStoryOversetsImpl);
    for (const auto& cut : corvane::test::Truncations(whole)) {
        auto copy = NewObject<IPellixRule>(kPellixRuleFixStoryOversetsBoss);
        EXPECT_EQ(corvane::test::ReadImpl(copy, kPellixRuleFixStoryOversetsImpl, cut), kCorruptDataError) << cut.size();
    }
    // The first Int32 is the style count; a count far beyond the bytes that follow and a negative
    // one are both refused.
    for (int32 huge : {0x7FFFFFFF, -5}) {
        auto bytes = corvane::test::StreamBuilder().Int32(huge).Int32(1).Bytes();
        auto copy = NewObject<IPellixRule>(kPellixRuleFixStoryOversetsBoss);
        EXPECT_EQ(corvane::test::ReadImpl(copy, kPellixRuleFixStoryOversetsImpl, bytes), kCorruptDataError);
    }
}

// ---- Records of older plug-in versions --------------------------------------------------------------------

struct LegacyCase {
    // One legacy case: the stored data version, the stored format, one record's kind and the reals
    // after it, and the record a read must make of them.
    const char* name;
    std::optional<std::pair<int32, int32>> version;  // the model's stored data version; none: not stored
    int32 format;
    int32 kind;
    std::vector<double> reals;  // stored after the record's kind
    Info expected;
    friend void PrintTo(const LegacyCase& c, std::ostream* os) { *os << c.name; }
};

// A document saved by an older version, holding a style (FontSize limits 5, -1, 3) and one rule whose
// stream is made by hand; the document is opened as a file, so that its stored data version counts.
class LegacyRuleStreamTest : public corvane::test::ModelSessionTest, public ::testing::WithParamInterface<LegacyCase> {
protected:
    // The document is saved under a temporary path per test, so it is removed after each one.
    void TearDown() override { std::filesystem::remove(fPath); }

    // Writes a single record: the case's kind followed by its reals, possibly none.
    InterfacePtr<IPellixRule> OpenWithRule(const LegacyCase& c) {
        return OpenWithStream(c.version, c.format, 1, [&](corvane::test::StreamBuilder& b, UID) {
            b.Int32(c.kind);
            for (double r : c.reals) b.Real(r);
        });
    }

    // A rule of `count` records that `records` writes (given the style's UID), after the owning style.
    InterfacePtr<IPellixRule> OpenWithStream(std::optional<std::pair<int32, int32>> version, int32 format, int32 count,
                                             const std::function<void(corvane::test::StreamBuilder&, UID)>& records) {
        // The inner scope closes the first database before its file is read and rewritten.
        UID style, rule;
        {
            host::db::DataBase db("legacy");
            // A style with FontSize limits 5, -1, 3, the values the legacy cases expect when a
            // record takes its limits from its owner.
            style = db.CreateRoot(kVessaStyleBoss);
            InterfacePtr<IVessaStyle> s(&db, style, UseDefaultIID());
            s->SetStepsFontSizeAdjustment(5);
            s->SetMinimumFontSizeAdjustment(-1);
            s->SetMaximumFontSizeAdjustment(3);
            // The rule gets only a UID here; its stored bytes are replaced below with the
            // hand-built stream.
            rule = db.NewUID(kPellixRuleFixStoryOversetsBoss);
            EXPECT_EQ(db.SaveAs(fPath), kSuccess);
        }
        corvane::test::SavedFile file = corvane::test::SavedFile::Read(fPath);
        // With a version the model's entry is set to it; without one the entry is removed, so the
        // file stores no version for the model.
        if (version)
            file.versions[kCorvaneModelPluginID.Get()] = *version;
        else
            file.versions.erase(kCorvaneModelPluginID.Get());
        corvane::test::StreamBuilder b;
        // Header in the layout the rule reads: no styles, all-styles off, the format, the owning
        // style's UID, then the record count.
        b.Int32(0).Bool(kFalse).Int32(format).Int32(int32(style.Get())).Int32(count);
        records(b, style);
        // Points at the stored bytes of the rule's implementation in the saved file; without it
        // the stream could not be replaced.
        std::vector<uint8>* data = file.Frame(rule, kPellixRuleFixStoryOversetsImpl);
        EXPECT_TRUE(data);
        if (data) *data = b.Bytes();
        file.Write(fPath);

        ErrorCode error = kSuccess;
        std::string message;
        // Kept in fOpened so that the reopened database outlives the returned rule pointer.
        fOpened = host::db::DataBase::Open(fPath, &error, &message);
        EXPECT_TRUE(fOpened) << message;
        // An open that failed gives a null rule, which each test asserts against.
        return fOpened ? InterfacePtr<IPellixRule>(fOpened.get(), rule, UseDefaultIID()) : InterfacePtr<IPellixRule>();
    }

    std::string fPath = corvane::test::TempPath("model-legacy-rule");
    std::unique_ptr<host::db::DataBase> fOpened;
};

TEST_P(LegacyRuleStreamTest, RecordsGetTheirLimitsAsTheirVersionStoredThem) {
    const LegacyCase& c = GetParam();
    auto rule = OpenWithRule(c);
    ASSERT_TRUE(rule);
    ASSERT_EQ(rule->GetAttributesToAdjust().size(), 1u);
    EXPECT_EQ(corvane::test::Fields(rule->GetAttributesToAdjust()), corvane::test::Fields({c.expected}));
    // The old line count stays readable until the rule is written again, with the present format.
    EXPECT_EQ(rule->GetLineCount_Obsolete(), c.format);
    corvane::test::WriteImpl(rule, kPellixRuleFixStoryOversetsImpl);
    EXPECT_EQ(rule->GetLineCount_Obsolete(), 5110);
}

// The first change of a rule read from old data records its before-image: the old line count survives the
// change, its undo and an aborted sequence.
TEST_F(LegacyRuleStreamTest, ChangesKeepTheOldLineCount) {
    // Format 4, stored at version 2.15, with no reals: this test only needs the rule read, so the
    // expected record is left empty.
    auto rule = OpenWithRule(LegacyCase{"Version215Format4", std::pair{2, 15}, 4, IPellixRule::FontSize, {}, Info{}});
    ASSERT_TRUE(rule);
    ASSERT_TRUE(rule->IsAllParaSelected());  // a format of 549 or less without styles applies to all
    const UIDRef ref(fOpened.get(), ::GetUID(rule));
    // The change runs inside an abortable sequence so that aborting it can be checked too.
    ICommandSequence* sequence = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(TestObjects::RunCommand(ref, [&](const UIDList&) { rule->SetAllParaSelected(kFalse); }), kSuccess);
    // The first change keeps the old line count instead of the one a write would give.
    EXPECT_EQ(rule->GetLineCount_Obsolete(), 4);
    CmdUtils::AbortCommandSequence(sequence);
    EXPECT_EQ(rule->GetLineCount_Obsolete(), 4);
    ASSERT_EQ(TestObjects::RunCommand(ref, [&](const UIDList&) { rule->SetAllParaSelected(kFalse); }), kSuccess);
    // After the second change is undone, both the line count and the all-styles flag read as they
    // were on opening.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(rule->GetLineCount_Obsolete(), 4);
    EXPECT_TRUE(rule->IsAllParaSelected());
}

// Unknown-version records hold one set of limits: a kind whose defaults have no steps reads no second set,
// and the record after it is read as it was stored.
TEST_F(LegacyRuleStreamTest, LegacyRecordsNeverReadPastThemselves) {
    // No stored version and format -1: a VerticalScale record of zeros, then a FontSize record of
    // 2, -1, 1, which must be read as the second record.
    auto rule = OpenWithStream(std::nullopt, -1, 2, [](corvane::test::StreamBuilder& b, UID) {
        b.Int32(IPellixRule::VerticalScale).Real(0).Real(0).Real(0);
        b.Int32(IPellixRule::FontSize).Real(2).Real(-1).Real(1);
    });
    ASSERT_TRUE(rule);
    EXPECT_EQ(corvane::test::Fields(rule->GetAttributesToAdjust()),
              corvane::test::Fields(IPellixRule::AttributeList{Info{IPellixRule::VerticalScale, 0, 0, 0},
                                                               Info{IPellixRule::FontSize, 2, -1, 1}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyRuleStreamTest,
    ::testing::Values(
        // Before 2.16 records of formats below 510 held no limits: the owning style's limits stand in.
        LegacyCase{
            "Version215Format4", std::pair{2, 15}, 4, IPellixRule::FontSize, {}, Info{IPellixRule::FontSize, 5, -1, 3}},
        LegacyCase{"Version216Format4",
                   std::pair{2, 16},
                   4,
                   IPellixRule::FontSize,
                   {3, -0.5, 0.5},
                   Info{IPellixRule::FontSize, 3, -0.5, 0.5}},
        LegacyCase{"Version215Format510",
                   std::pair{2, 15},
                   510,
                   IPellixRule::FontSize,
                   {3, -0.5, 0.5},
                   Info{IPellixRule::FontSize, 3, -0.5, 0.5}},
        // Data of no known version still hold their limits when the format says nothing.
        LegacyCase{"UnknownVersion",
                   std::nullopt,
                   -1,
                   IPellixRule::FontSize,
                   {2, -1, 1},
                   Info{IPellixRule::FontSize, 2, -1, 1}},
        LegacyCase{"UnknownVersionWithoutSteps",
                   std::nullopt,
                   -1,
                   IPellixRule::FontSize,
                   {0, 0, 0},
                   Info{IPellixRule::FontSize, 5, -1, 3}},
        // A kind whose defaults have no steps either keeps the one set it holds.
        LegacyCase{"UnknownVersionWithoutStepsOrDefaults",
                   std::nullopt,
                   -1,
                   IPellixRule::VerticalScale,
                   {0, 0, 0},
                   Info{IPellixRule::VerticalScale, 0, 0, 0}}),
    CaseName());

}  // namespace
