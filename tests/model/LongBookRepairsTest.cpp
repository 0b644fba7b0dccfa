// Repairs on a generated book of a few dozen pages (two columns, footnotes, tables, headings kept with what
// follows, quotations kept whole): each widow, orphan and keep repair changes only the text of the columns
// its violation touches; after a fix-all no paragraph's summed change of an attribute leaves its style's
// limits, whatever rules contributed; removing every change gives back every run's overrides.
#include "RuleKindTestSupport.h"
#include "support/GeneratedDocument.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaStyle.h"

#include "objmodel/Utils.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace corvane::test;

constexpr int32 kPages = 30;

class LongBookRepairs : public RuleKindTest {
protected:
    // Seed 5 makes widows, orphans, kept tables and quotations kept whole that run past a column.
    void SetUp() override { Load(GeneratedDocument(5, kPages).Description()); }

    // A style with one rule of each kind in `kinds`, each stepping tracking, word and letter spacing, glyph
    // scaling and leading by records wider than the style's own limits (which are the defaults: word spacing
    // -10 % to +10 %, letter spacing -2 % to +2 %, glyph scaling -2 % to +3 %), in steps larger than those
    // limits, so that only the style keeps each step and their sum in bounds.
    InterfacePtr<IVessaStyle> Style(const std::vector<ClassID>& kinds) {
        const UIDRef uid(fDB, fDB->NewUID(kVessaStyleBoss));
        InterfacePtr<IVessaStyle> style(uid, UseDefaultIID());
        const Records records = {Record(IPellixRule::Tracking, 4, -60, 60),
                                 Record(IPellixRule::WordSpacing, 2, -16, 16),
                                 Record(IPellixRule::LetterSpacing, 2, -4, 4),
                                 Record(IPellixRule::GlyphScaling, 2, -5, 5),
                                 Record(IPellixRule::Leading, 4, -1, 1)};
        for (ClassID kind : kinds) {
            InterfacePtr<IPellixRule> rule(fDB, fDB->NewUID(kind), UseDefaultIID());
            rule->SetAttributesToAdjust(records);
            rule->SetAllParaSelected(kTrue);
            rule->SetPellixStyle(uid);
            EXPECT_EQ(style->AddPellixRule(rule), kSuccess);
        }
        return style;
    }
    InterfacePtr<IPellixRule> RuleOfKind(const IVessaStyle* style, ClassID kind) const {
        for (int32 i = 0; i < style->GetPellixRuleCount(); ++i) {
            InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(i));
            if (rule && ::GetClass(rule) == kind) return rule;
        }
        return {};
    }
    InterfacePtr<IPellixRuleRunner> Runner() const {
        return InterfacePtr<IPellixRuleRunner>(fBuilt.document, UseDefaultIID());
    }

    // A violation where a check finds it, by its story, start and kind.
    using Place = std::tuple<UID, TextIndex, ClassID>;
    static Place PlaceOf(ClassID kind, const Host::TextRange& range) {
        return Place{::GetUID(range.GetModel()), range.Start(), kind};
    }
    // The runner's fix results.
    struct Result {
        Place place;
        bool fixed;
        std::string violation;
    };
    std::vector<Result> FixResults() const {
        std::vector<Result> results;
        for (int32 i = 0; i < Runner()->GetFixResultCount(); ++i) {
            ClassID kind;
            PMString violation, recommendation;
            Host::TextRange range;
            int16 done = 0;
            Runner()->GetFixResultInfo(i, kind, violation, recommendation, range, done);
            results.push_back({PlaceOf(kind, range), done != 0, violation.GetPlatformString()});
        }
        return results;
    }
    // Expects that no fix result is fixed (a second fix-all after one that did all it could).
    void ExpectNothingFixed() const {
        for (const Result& result : FixResults()) {
            EXPECT_FALSE(result.fixed) << "a second fix-all fixed " << std::hex << std::get<2>(result.place).Get()
                                       << std::dec << " at " << std::get<1>(result.place) << ": " << result.violation;
        }
    }

    // The text whose overrides differ between two pictures, from the first to the last changed character;
    // an empty range when none does.
    static RangeData Changed(const std::vector<StrandRuns>& before, const std::vector<StrandRuns>& after) {
        TextIndex first = std::numeric_limits<TextIndex>::max(), last = 0;
        for (size_t s = 0; s < before.size(); ++s) {
            const StrandRuns &a = before[s], &b = after[s];
            TextIndex at = 0;
            for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
                const TextIndex end = std::min(a[i].end, b[j].end);
                if (a[i].bytes != b[j].bytes) {
                    first = std::min(first, at);
                    last = std::max(last, end);
                }
                at = end;
                i += a[i].end == end ? 1 : 0;
                j += b[j].end == end ? 1 : 0;
            }
        }
        return first > last ? RangeData(0, 0) : RangeData(first, last);
    }
    // The start of the paragraph holding the start of the column `columnsBefore` columns before the one
    // holding `at` (paragraph attributes change whole paragraphs).
    TextIndex ColumnStart(TextIndex at, int32 columnsBefore) const {
        InterfacePtr<ITextParcelList> list = Parcels("s", at);
        ParcelKey column = list->GetParcelContaining(at);
        for (int32 i = 0; i < columnsBefore && list->GetPreviousParcelKey(column).IsValid(); ++i)
            column = list->GetPreviousParcelKey(column);
        return column.IsValid() ? Paragraph(list->GetParcelTextRange(column).Start()).first : 0;
    }
};

const std::vector<ClassID> kWidowOrphanAndKeepKinds = {
    kPellixRuleFixParagraphWidowsOrphansBoss, kPellixRuleFixWidowsOrOrphansBoss, kPellixRuleFixTableWidowsOrphansBoss,
    kPellixRuleFixKeepViolationsBoss};

// Each violation a check lists, repaired in reading order as the runner repairs it: what the repair changed
// starts no earlier than the column that holds the violation (for a keep violation, the two columns before
// it, where the kept text starts) and ends with the violation's range, both widened to whole paragraphs
// (a paragraph's attributes change all its lines).
TEST_F(LongBookRepairs, EachRepairChangesOnlyTheColumnsOfItsViolation) {
    InterfacePtr<IVessaStyle> style = Style(kWidowOrphanAndKeepKinds);
    ASSERT_EQ(Runner()->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    struct Found {
        ClassID kind;
        Host::TextRange range;
    };
    std::vector<Found> found;
    for (int32 i = 0; i < Runner()->GetAllRuleViolationCount(); ++i) {
        Found f;
        PMString violation, recommendation;
        Runner()->GetRuleViolationInfo(i, f.kind, violation, recommendation, f.range);
        if (InterfacePtr<const ITextModel>(f.range.GetModel(), UseDefaultIID()) == Model()) found.push_back(f);
    }
    ASSERT_GE(found.size(), 5u) << "the book gives the rules something to repair";
    int32 repaired = 0;
    for (const Found& f : found) {
        InterfacePtr<IPellixRule> rule = RuleOfKind(style, f.kind);
        ASSERT_TRUE(rule);
        const TextIndex allowed = ColumnStart(f.range.Start(), f.kind == kPellixRuleFixKeepViolationsBoss ? 2 : 0);
        const TextIndex allowedEnd = Paragraph(std::max(f.range.End() - 1, f.range.Start())).second;
        const auto before = OverrideRuns();
        repaired += Repair(rule, f.range) ? 1 : 0;
        const RangeData changed = Changed(before, OverrideRuns());
        if (changed.Length() == 0) continue;
        EXPECT_GE(changed.Start(), allowed) << "a repair of " << std::hex << f.kind.Get() << std::dec << " at "
                                            << f.range.Start() << " changed text from " << changed.Start();
        EXPECT_LE(changed.End(), allowedEnd) << "a repair at " << f.range.Start() << " changed text to "
                                                << changed.End();
    }
    EXPECT_GT(repaired, 0);
}

// Fix-all with rules that step the same attributes (widows, orphans, keeps, runts, column holes): no run's
// summed change leaves the style's limits; removing every change gives back every run's overrides.
TEST_F(LongBookRepairs, FixAllHoldsEveryRunWithinItsStyleAndRemovalGivesItBack) {
    const std::string before = OverrideBytes();
    std::vector<ClassID> kinds = kWidowOrphanAndKeepKinds;
    kinds.insert(kinds.end(), {kPellixRuleFixParagraphWidowsBoss, kPellixRuleFillColumnHolesBoss});
    InterfacePtr<IVessaStyle> style = Style(kinds);
    ASSERT_EQ(Runner()->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_NE(OverrideBytes(), before) << "the fix-all changed nothing";
    const std::vector<std::string> outside = OutsideLimits(style);
    EXPECT_TRUE(outside.empty()) << outside.size() << " outside, the first " << outside.front();
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    ASSERT_EQ(Utils<IPellixPrivateUtils>()->RemovePellixChangesFromDoc(document), kSuccess);
    EXPECT_EQ(OverrideBytes(), before);
}

// A fix-all with every kind that repairs paragraphs, columns and the story (widows and orphans, keeps, runts,
// column holes, overset) does in one run all that can be done: what it reports as not fixed is exactly what a
// check then finds, and a second fix-all fixes nothing.
TEST_F(LongBookRepairs, OneFixAllLeavesNothingASecondWouldFix) {
    std::vector<ClassID> kinds = kWidowOrphanAndKeepKinds;
    kinds.insert(kinds.end(),
                 {kPellixRuleFixParagraphWidowsBoss, kPellixRuleFillColumnHolesBoss, kPellixRuleFixStoryOversetsBoss});
    InterfacePtr<IVessaStyle> style = Style(kinds);
    ASSERT_EQ(Runner()->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    std::multiset<Place> notFixed;
    int32 fixed = 0;
    for (const Result& result : FixResults()) {
        if (result.fixed)
            ++fixed;
        else
            notFixed.insert(result.place);
    }
    EXPECT_GT(fixed, 5);
    ASSERT_EQ(Runner()->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    std::multiset<Place> left;
    for (int32 i = 0; i < Runner()->GetAllRuleViolationCount(); ++i) {
        ClassID kind;
        PMString violation, recommendation;
        Host::TextRange range;
        Runner()->GetRuleViolationInfo(i, kind, violation, recommendation, range);
        left.insert(PlaceOf(kind, range));
    }
    EXPECT_EQ(left, notFixed);
    EXPECT_GT(left.size(), 0u) << "the book keeps some violations no step removes";

    ASSERT_EQ(Runner()->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    ExpectNothingFixed();
}

// Generated books whose main story holds text for a third more pages than its frames, with a style of every
// repairing kind: one fix-all does all it can, so that a second fix-all of its text fixes nothing.
TEST_F(LongBookRepairs, OnOversetBooksASecondFixAllFixesNothing) {
    std::vector<ClassID> kinds = kWidowOrphanAndKeepKinds;
    kinds.insert(kinds.end(), {kPellixRuleFixParagraphWidowsBoss, kPellixRuleFitParagraphToMaxLineCountBoss,
                               kPellixRuleFillColumnHolesBoss, kPellixRuleAdjustLastColumnBoss,
                               kPellixRuleFixStoryOversetsBoss});
    for (const uint32 seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Load(GeneratedDocument(seed, 12, 16).Description());
        ASSERT_TRUE(Parcels("s", 0)->IsOverset()) << "the book's main story does not fit";
        InterfacePtr<IVessaStyle> style = Style(kinds);
        ASSERT_EQ(Runner()->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        ASSERT_EQ(Runner()->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        ExpectNothingFixed();
    }
}

// A fitting style whose rules trade lines between columns: holes at the foot of a column filled by tracking,
// "Body" paragraphs of at most five lines by tracking and word spacing, widows and orphans by word spacing and
// tracking. Each repair moves the text of the rest of a story that does not fit its frames, so the looks of a
// fix-all go on finding work on text an earlier look had settled.
class LineTradingBooks : public LongBookRepairs {
protected:
    void SetUp() override {}  // each test loads its own book

    // A generated book of `pages` pages holding text for a third more, with the style; the style.
    InterfacePtr<IVessaStyle> LoadOversetBook(uint32 seed, int32 pages) {
        std::string description = GeneratedDocument(seed, pages, pages * 4 / 3).Description();
        description.insert(description.rfind('}'), R"(, "fittingStyles": {"Trading": {"rules": [
            {"kind": "columnHoles", "attributes": ["tracking"]},
            {"kind": "atMostLines", "styles": ["Body"], "options": {"line_count": 5},
             "attributes": ["tracking", "wordSpacing"]},
            {"kind": "widowsOrOrphans", "attributes": ["wordSpacing", "tracking"]}]}})");
        Load(description);
        EXPECT_TRUE(Parcels("s", 0)->IsOverset()) << "the book's main story does not fit";
        InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
        InterfacePtr<IWorkspace> workspace(document->GetDocWorkSpace(), UseDefaultIID());
        return InterfacePtr<IVessaStyle>(Utils<ICorvaneFacade>()->QueryStyleByName(PMString("Trading"), workspace));
    }
    // One fix-all does all it can: a second one, of the text the first left, fixes nothing.
    void ExpectASecondFixAllFixesNothing(uint32 seed, int32 pages) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(pages) + " pages");
        InterfacePtr<IVessaStyle> style = LoadOversetBook(seed, pages);
        ASSERT_TRUE(style);
        ASSERT_EQ(Runner()->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        EXPECT_GT(Runner()->GetFixResultCount(), 0);
        ASSERT_EQ(Runner()->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        ExpectNothingFixed();
    }
};

// Over generated books long enough for the looks of one fix-all to need more than a handful of rounds to settle
// (a long test, a few seconds a book: it runs with CORVANE_LONG_TESTS set).
TEST_F(LineTradingBooks, LongOnGeneratedBooksASecondFixAllFixesNothing) {
    if (!std::getenv("CORVANE_LONG_TESTS")) GTEST_SKIP() << "a long test: set CORVANE_LONG_TESTS to run it";
    for (uint32 seed = 1; seed <= 8; ++seed) ExpectASecondFixAllFixesNothing(seed, 200);
}

}  // namespace
