// The paragraph widow and orphan rule on real composition: what it reports, how its repair tightens and
// loosens, and the whole road through the document's runner: find in every scope, fix in sequences,
// navigate and notify.
#include "RunnerTestSupport.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace corvane::test;
using Range = Host::TextRange;

constexpr ClassID kRule = kPellixRuleFixParagraphWidowsOrphansBoss;
constexpr const char* kWidowed = "0xBA400kFixParagraphWidowedLineViolationStringKey";
constexpr const char* kOrphaned = "0xBA400kFixParagraphOrphenedLineViolationStringKey";
// Across a page break the texts say so, and how many lines stand alone.
constexpr const char* kWidowedOnPage = "0xBA400kFixParagraphWidowedLineOnPageViolationStringKey";
constexpr const char* kWidowedTwo = "0xBA400kFixParagraphWidowedTwoLinesViolationStringKey";
constexpr const char* kOrphanedOnPage = "0xBA400kFixParagraphOrphanedLineOnPageViolationStringKey";
constexpr const char* kOrphanedTwo = "0xBA400kFixParagraphOrphanedTwoLinesViolationStringKey";

// "lorem ipsum dolor sit" fills one line; a paragraph of n lines has 22 n characters with its mark.
std::string Lines(int32 n) {
    std::string s;
    for (int32 i = 0; i < n; ++i) s += (i ? " " : "") + std::string("lorem ipsum dolor sit");
    return s;
}

// One story "s" in frames of `columns` columns (nine lines each, as wide as a column of two) on pages 1 to
// `pages`; paragraphs by line count, in `bodyStyle` (10 on 12 pt by default).
std::string Doc(const std::vector<int32>& paragraphs, int32 pages = 1, int32 columns = 2,
                const std::string& bodyStyle = R"({"size": 10, "leading": 12})") {
    std::string list;
    for (int32 lines : paragraphs) list += std::string(list.empty() ? "" : ",") + "\"" + Lines(lines) + "\"";
    return R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": )" + std::to_string(pages) +
           R"(, "paragraphStyles": {"Body": )" + bodyStyle + R"(}, "defaultStyle": "Body",
           "frames": [{"pages": [1, )" +
           std::to_string(pages) + R"(], "columns": )" + std::to_string(columns) +
           (columns == 1 ? R"(, "bounds": [20, 20, 95, 110])" : "") + R"(, "gutter": 10, "story": "s"}],
           "stories": {"s": [)" +
           list + "]}}";
}

TextIndex At(const std::vector<int32>& paragraphs, size_t n) {
    return 22 * std::accumulate(paragraphs.begin(), paragraphs.begin() + static_cast<long>(n), 0);
}

class WidowOrphanRuleTest : public RunnerTest {
public:
    // The rule of a style of the document, adjusting `records`.
    InterfacePtr<IPellixRule> Rule(const std::vector<AttributeInfo>& records = {}) {
        fStyle = NewStyle({kRule}, records);
        return InterfacePtr<IPellixRule>(fStyle->QueryNthPellixRule(0));
    }
    // What the rule reports about paragraph n: empty when it holds.
    std::string Verdict(IPellixRule* rule, const std::vector<int32>& paragraphs, size_t n) {
        PMString found("unchanged"), recommended;
        if (rule->IsFixed(ParagraphRange(At(paragraphs, n)), &found, &recommended, nullptr)) return "";
        EXPECT_EQ(recommended.GetKey(), "0xBA400kRecommendedFixWidowsOrOrphansViolationStringKey");
        return found.GetKey();
    }

    InterfacePtr<IVessaStyle> fStyle;
};

// ---- What the rule reports ----

struct VerdictCase {
    const char* name;
    std::vector<int32> paragraphs;
    int32 pages, columns;
    size_t paragraph;
    const char* expected;  // "" when the paragraph holds
    friend void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }
};

class Verdicts : public WidowOrphanRuleTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdicts, OfOneParagraph) {
    const VerdictCase& c = GetParam();
    Load(Doc(c.paragraphs, c.pages, c.columns));
    EXPECT_EQ(Verdict(Rule(), c.paragraphs, c.paragraph), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WidowOrphanRule, Verdicts,
    ::testing::Values(VerdictCase{"last_line_alone_at_the_top_of_a_column", {7, 3, 4}, 1, 2, 1, kWidowed},
                      VerdictCase{"first_line_alone_at_the_bottom_of_a_column", {8, 3, 3}, 1, 2, 1, kOrphaned},
                      VerdictCase{"both_alone_reports_the_orphan", {8, 2, 3}, 1, 2, 1, kOrphaned},
                      VerdictCase{"two_lines_each_side_of_a_column_break", {7, 4, 3}, 1, 2, 1, ""},
                      // One column a page: each break is a page break.
                      VerdictCase{"two_lines_each_side_of_a_page_break", {7, 4, 3}, 2, 1, 1, kOrphanedTwo},
                      VerdictCase{"last_two_lines_alone_at_the_top_of_a_page", {6, 5, 3}, 2, 1, 1, kWidowedTwo},
                      VerdictCase{"first_line_alone_at_the_bottom_of_a_page", {8, 3, 3}, 2, 1, 1, kOrphanedOnPage},
                      VerdictCase{"last_line_alone_at_the_top_of_a_page", {6, 4, 3}, 2, 1, 1, kWidowedOnPage},
                      VerdictCase{"a_paragraph_in_one_column", {3, 3, 3}, 1, 2, 1, ""},
                      VerdictCase{"the_paragraph_before_a_split_one", {7, 3, 4}, 1, 2, 0, ""},
                      // Over three columns, a whole column of the paragraph between its ends.
                      VerdictCase{"first_line_alone_over_three_columns", {8, 13, 2}, 2, 2, 1, kOrphaned},
                      VerdictCase{"last_line_alone_over_three_columns", {7, 12, 3}, 2, 2, 1, kWidowedOnPage},
                      VerdictCase{"two_lines_before_a_page_over_three_columns", {16, 14}, 2, 2, 1, kOrphanedTwo},
                      VerdictCase{"two_lines_before_a_column_over_three_columns", {7, 14, 2}, 2, 2, 1, ""}),
    CaseName());

TEST_F(WidowOrphanRuleTest, TwoLinesAcrossAPageAreNotReportedWhileTheStoryIsOverset) {
    Load(Doc({7, 4, 9, 3}, 2, 1));
    EXPECT_EQ(Verdict(Rule(), {7, 4, 9, 3}, 1), "");
}

TEST_F(WidowOrphanRuleTest, ThePreferencesSwitchItOff) {
    Load(Doc({7, 3, 4}));
    auto rule = Rule();
    Preferences()->SetWidowsAndOrphansParagraphsEnabled(kFalse);
    EXPECT_EQ(Verdict(rule, {7, 3, 4}, 1), "");
    Preferences()->SetWidowsAndOrphansParagraphsEnabled(kTrue);
    Preferences()->SetWidowsAndOrphansEnabled(kFalse);
    PMString found("unchanged"), recommended("unchanged");
    EXPECT_TRUE(rule->IsFixed(ParagraphRange(66), &found, &recommended, nullptr));
    EXPECT_EQ(found, PMString("unchanged")) << "nothing is written when the check is off";
}

TEST_F(WidowOrphanRuleTest, AGeneratedTableOfContentsIsLeftToItsOwnRule) {
    // The eighth entry of the contents is three lines long and leaves its last line alone.
    std::string heads;
    for (int32 i = 0; i < 7; ++i) heads += R"({"style": "Head", "text": "Head )" + std::to_string(i) + R"("},)";
    Load(R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": 2,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Head": {"basedOn": "Body"}},
             "defaultStyle": "Body",
             "frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "toc"}, {"page": 2, "story": "s"}],
             "contents": {"name": "Main", "story": "toc", "entries": [{"style": "Head", "level": 1}]},
             "stories": {"s": [)" +
         heads + R"({"style": "Head", "text": ")" + Lines(3) + R"("}]}})");
    auto rule = Rule();
    auto toc = Model("toc");
    const TextIndex eighth = 7 * 8;  // seven entries "Head n<tab>2"
    ASSERT_GT(toc->TotalLength(), eighth);
    InterfacePtr<ITextParcelList> parcels(LayoutUtils::QueryTextParcelList(toc, eighth));
    ASSERT_NE(parcels->GetParcelContaining(eighth), parcels->GetParcelContaining(toc->TotalLength() - 2))
        << "the entry is split by the column break";
    EXPECT_TRUE(rule->IsFixed(Range(toc, RangeData(eighth, toc->TotalLength())), nullptr, nullptr, nullptr));
}

TEST_F(WidowOrphanRuleTest, ARememberedParcelOfAnotherStoryOrAnEarlierLayoutIsAnsweredSafely) {
    // Story s leaves paragraph 1's last line alone at the top of its second column; story t, one line
    // shorter at the start, keeps it whole.
    const std::vector<int32> s{7, 3, 4}, t{6, 3, 4};
    auto text = [](const std::vector<int32>& paragraphs) {
        std::string list;
        for (int32 lines : paragraphs) list += std::string(list.empty() ? "" : ",") + "\"" + Lines(lines) + "\"";
        return "[" + list + "]";
    };
    Load(R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": 2,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "s"},
                        {"page": 2, "columns": 2, "gutter": 10, "story": "t"}],
             "stories": {"s": )" +
         text(s) + R"(, "t": )" + text(t) + "}}");
    auto rule = Rule();
    auto verdict = [&](const std::string& story, TextIndex at) {
        PMString found;
        return rule->IsFixed(ParagraphRange(at, story), &found, nullptr, nullptr) ? std::string() : found.GetKey();
    };
    // The parcel remembered from one story is not one of the other's.
    EXPECT_EQ(verdict("s", At(s, 1)), kWidowed);
    EXPECT_EQ(verdict("t", At(t, 1)), "");
    EXPECT_EQ(verdict("s", At(s, 1)), kWidowed);
    // A tighter first paragraph takes paragraph 1 whole into the first column: the remembered parcel is
    // damaged now, asked about from the other story and from its own.
    ASSERT_EQ(ApplyTracked({Change(kTextAttrLeadingBoss, kCharAttrStrandBoss, 10)}, kCharAttrStrandBoss, 0, At(s, 1)),
              kSuccess);
    EXPECT_EQ(verdict("t", At(t, 1)), "");
    EXPECT_EQ(verdict("s", At(s, 1)), "");
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(verdict("s", At(s, 1)), kWidowed) << "the composition of the undone change is read, not the old one";
    // Positions the story does not hold are never reported.
    const TextIndex end = Model("s")->TotalLength();
    for (const Host::TextRange& outside : {Span(end + 10, end + 20), Span(-5, -1), Host::TextRange()})
        EXPECT_TRUE(rule->IsFixed(outside, nullptr, nullptr, nullptr));
}

// ---- The repair ----

TEST_F(WidowOrphanRuleTest, TighteningMovesEveryRunFromItsOwnValueAndIsTracked) {
    // A heading of 16 pt leading before the body, auto leading in the body (12 pt at 10 pt).
    Load(R"({"page": {"width": 240, "height": 150, "margins": 20},
             "paragraphStyles": {"Body": {"size": 10, "leading": "auto", "autoLeading": 1.2},
                                 "Head": {"size": 10, "leading": 16}},
             "defaultStyle": "Body",
             "frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "s"}],
             "stories": {"s": [{"style": "Head", "text": "Head"}, ")" +
         Lines(6) + R"(", ")" + Lines(3) + R"("]}})");
    auto rule = Rule({Record(IPellixRule::Leading, 10, -2, 2)});
    const Range widow = ParagraphRange(22 * 6 + 5);
    PMString found;
    ASSERT_FALSE(rule->IsFixed(widow, &found, nullptr, nullptr));
    bool16 fixed = kFalse;
    ASSERT_EQ(rule->Execute(widow, fixed), kSuccess);
    ASSERT_TRUE(fixed);
    EXPECT_TRUE(rule->IsFixed(widow, nullptr, nullptr, nullptr));
    const double heading = Value(0, kTextAttrLeadingBoss), body = Value(10, kTextAttrLeadingBoss);
    EXPECT_LT(heading, 16);
    EXPECT_NEAR(16 - heading, 12 - body, 1e-9) << "both moved by the same steps from their own values";
    EXPECT_TRUE(SameEntries(Tracked(10, kCharAttrStrandBoss, kRuleFix),
                            {{kTextAttrLeadingBoss.Get(), body - 12}, {kPellixAutoLeadingAttr.Get(), 12}}));
}

// Text of automatic leading next to text of another automatic leading (another size or factor, in the
// next paragraph or within it) is tightened from its own automatic leading: the change each stretch records
// is the change its leading really made, inside the style's limits, and removing the changes gives back
// automatic leading everywhere.
TEST_F(WidowOrphanRuleTest, EachStretchOfAutoLeadingIsSteppedFromItsOwnAndTrackedAsItMoved) {
    struct Probe {
        TextIndex at;
        double automatic;  // the leading its automatic leading gives
    };
    struct Case {
        const char* name;
        std::string big;    // the style "Big"
        std::string first;  // paragraph 0, of one line; the widowed paragraph 1 follows it
        std::string second;
        std::vector<Probe> probes;
    };
    const auto body = [](int32 lines) { return "\"" + Lines(lines) + "\""; };
    const auto big = [](int32 lines) { return R"({"style": "Big", "text": ")" + Lines(lines) + "\"}"; };
    const std::string larger = R"({"basedOn": "Body", "size": 14})";
    const Case cases[] = {
        {"a_larger_paragraph_after", larger, body(1), big(4), {{0, 12}, {22, 16.8}}},
        {"a_smaller_paragraph_after", larger, big(1), body(7), {{0, 16.8}, {22, 12}}},
        {"another_factor", R"({"basedOn": "Body", "autoLeading": 1.6})", body(1), big(7), {{0, 12}, {22, 16}}},
        {"a_larger_word",
         R"({"basedOn": "Body"})",
         body(1),
         R"({"runs": ["lorem ", {"text": "ipsum", "attrs": {"size": 14}}, " dolor sit )" + Lines(6) + "\"]}",
         {{0, 12}, {22, 12}, {28, 16.8}, {40, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(R"({"page": {"width": 240, "height": 150, "margins": 20},
                 "paragraphStyles": {"Body": {"size": 10, "leading": "auto", "autoLeading": 1.2}, "Big": )" +
             c.big + R"(}, "defaultStyle": "Body",
                 "frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "s"}],
                 "stories": {"s": [)" +
             c.first + ", " + c.second + ", \"" + Lines(2) + "\"]}}");
        const std::string before = OverrideBytes();
        auto rule = Rule({Record(IPellixRule::Leading, 10, -2, 2)});
        const Range widow = ParagraphRange(22);
        ASSERT_FALSE(rule->IsFixed(widow, nullptr, nullptr, nullptr));
        bool16 fixed = kFalse;
        ASSERT_EQ(rule->Execute(widow, fixed), kSuccess);
        ASSERT_TRUE(fixed);
        const double moved = Value(0, kTextAttrLeadingBoss) - c.probes.front().automatic;
        EXPECT_LT(moved, 0) << "tightened";
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(probe.at);
            const double leading = Value(probe.at, kTextAttrLeadingBoss);
            EXPECT_NEAR(leading - probe.automatic, moved, 1e-9) << "moved by the same steps from its own value";
            EXPECT_TRUE(SameEntries(Tracked(probe.at, kCharAttrStrandBoss, kRuleFix),
                                    {{kTextAttrLeadingBoss.Get(), leading - probe.automatic},
                                     {kPellixAutoLeadingAttr.Get(), probe.automatic}}));
        }
        EXPECT_TRUE(OutsideLimits(fStyle).empty());
        InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
        ASSERT_EQ(Utils<IPellixPrivateUtils>()->RemovePellixChangesFromDoc(document), kSuccess);
        EXPECT_EQ(OverrideBytes(), before);
        for (const Probe& probe : c.probes) EXPECT_EQ(Value(probe.at, kTextAttrLeadingBoss), -1) << probe.at;
    }
}

// A widow on the second page is repaired in the columns that hold the paragraph: the text of the first
// page stays as it was.
TEST_F(WidowOrphanRuleTest, TheRepairChangesOnlyTheColumnsOfItsParagraph) {
    const std::vector<int32> book{9, 9, 7, 3, 4};
    Load(Doc(book, 2, 2));
    auto rule = Rule({Record(IPellixRule::Leading, 10, -2, 2)});
    const Range widow = ParagraphRange(At(book, 3));
    ASSERT_EQ(Verdict(rule, book, 3), kWidowed);
    bool16 fixed = kFalse;
    ASSERT_EQ(rule->Execute(widow, fixed), kSuccess);
    ASSERT_TRUE(fixed);
    for (size_t n : {0, 1}) {
        EXPECT_TRUE(Tracked(At(book, n) + 1, kCharAttrStrandBoss, kRuleFix).empty()) << n;
        EXPECT_EQ(Value(At(book, n) + 1, kTextAttrLeadingBoss), 12) << n;
    }
    EXPECT_FALSE(Tracked(At(book, 2) + 1, kCharAttrStrandBoss, kRuleFix).empty()) << "the column that gives room";
}

TEST_F(WidowOrphanRuleTest, AKeepRecordSetsItsValuesItIsNotStepped) {
    Load(Doc({7, 3, 4}));
    AttributeInfo keep;
    keep.kind = IPellixRule::KeepOptions;
    keep.steps = 2;
    keep.keepOptionsValue = 2;
    keep.keepOptionsFirst = kTrue;
    keep.keepOptionsSecond = kTrue;
    auto rule = Rule({keep, Record(IPellixRule::Leading, 10, -2, 2)});
    bool16 fixed = kFalse;
    ASSERT_EQ(rule->Execute(ParagraphRange(At({7, 3, 4}, 1)), fixed), kSuccess);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(Value(0, kTextAttrKeepWithNextBoss), 2);
    EXPECT_EQ(Value(0, kTextAttrKeepBoss), 1);
}

TEST_F(WidowOrphanRuleTest, LooseningIsTriedWhenTighteningFails) {
    // Tightening the tracking by up to 0.05 em breaks no line differently; loosening as much lengthens
    // paragraph 0 so that paragraph 1 moves whole into the second column.
    Load(Doc({7, 3, 4}));
    auto rule = Rule({Record(IPellixRule::Tracking, 10, -50, 50)});
    bool16 fixed = kFalse;
    ASSERT_EQ(rule->Execute(ParagraphRange(At({7, 3, 4}, 1)), fixed), kSuccess);
    ASSERT_TRUE(fixed);
    EXPECT_GT(Value(0, kTextAttrTrackingBoss), 0) << "loosened";
}

TEST_F(WidowOrphanRuleTest, AnAttemptThatDoesNotFixLeavesNothingBehind) {
    Load(Doc({7, 3, 4}));
    const std::string before = Runs();
    for (const std::vector<AttributeInfo>& records :
         {std::vector<AttributeInfo>{}, std::vector<AttributeInfo>{Record(IPellixRule::FontSize, 10, -0.01, 0.01)}}) {
        auto rule = Rule(records);
        bool16 fixed = kTrue;
        ASSERT_EQ(rule->Execute(ParagraphRange(At({7, 3, 4}, 1)), fixed), kSuccess);
        EXPECT_FALSE(fixed);
        EXPECT_EQ(Runs(), before) << "values and trackers as they were";
    }
}

// ---- The main road: a document's runner finds, fixes and steps through widows and orphans ----

// Four columns on two pages: paragraph 1 leaves its last line alone at the top of column 2 (a widow),
// paragraph 5 its first line alone at the bottom of column 3 (an orphan).
const std::vector<int32> kBook{7, 3, 6, 2, 8, 3, 2};

class MainRoad : public WidowOrphanRuleTest {
public:
    void SetUp() override {
        Load(Doc(kBook, 2, 2));
        fStyle = NewStyle({kRule}, {Record(IPellixRule::Leading, 10, -2, 2)});
    }
    ErrorCode Find(Range& range, Runner::Direction direction, Runner::Scope scope) {
        return GetRunner()->FindNextRuleViolation(range, fStyle, direction, scope);
    }
    Range Para(size_t n) { return ParagraphRange(At(kBook, n)); }
};

TEST_F(MainRoad, FindsTheWidowAndTheOrphanInEveryScopeAndDirection) {
    auto& observer = Observe();
    struct Step {
        Runner::Scope scope;
        Runner::Direction direction;
        Range from;
        std::vector<size_t> found;
    };
    const TextIndex end = Model()->TotalLength();
    for (const Step& step : {Step{Runner::kStoryScope, Runner::kForward, Span(0, 0), {1, 5}},
                             Step{Runner::kStoryScope, Runner::kBackward, Span(end, end), {5, 1}},
                             Step{Runner::kDocumentScope, Runner::kForward, Span(0, 0), {1, 5}},
                             Step{Runner::kDocumentScope, Runner::kBackward, Span(end, end), {5, 1}},
                             Step{Runner::kEndOfStoryScope, Runner::kForward, Span(At(kBook, 3), At(kBook, 3)), {5}},
                             Step{Runner::kSelectionScope, Runner::kForward, Span(0, At(kBook, 2)), {1}}}) {
        GetRunner()->SelectionChanged(Range());
        observer.heard = 0;
        Range range = step.from;
        std::vector<size_t> found;
        for (ErrorCode result = Find(range, step.direction, step.scope); result == kSuccess;
             result = Find(range, step.direction, step.scope))
            for (size_t n = 0; n < kBook.size(); ++n)
                if (range == Para(n)) found.push_back(n);
        EXPECT_EQ(found, step.found) << "scope " << step.scope << " direction " << step.direction;
        EXPECT_EQ(observer.heard, static_cast<int32>(step.found.size()) + 1) << "once per search";
    }
}

TEST_F(MainRoad, FixingRepairsEachViolationInItsOwnSequenceAndTracksTheChange) {
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(fStyle, kFalse), kSuccess);
    ASSERT_EQ(runner->GetAllRuleViolationCount(), 2);
    const int32 depth = CmdUtils::GetUndoDepth();
    Range range = Span(0, 0);
    ASSERT_EQ(Find(range, Runner::kForward, Runner::kStoryScope), kSuccess);
    EXPECT_EQ(range, Para(1));
    EXPECT_EQ(runner->FixAndFindNext(range, fStyle, Runner::kForward, Runner::kStoryScope), kSuccess);
    EXPECT_NE(FixResult(0).fixed, 0);
    EXPECT_EQ(FixResult(0).kind, kRule);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
    EXPECT_EQ(CmdUtils::GetUndoName(), "0xBA400kFixPellixRuleViolationsStringKey");
    // The working range runs from the story's start: every run of it carries the delta.
    const Entries tracked = Tracked(0, kCharAttrStrandBoss, kRuleFix);
    ASSERT_EQ(tracked.count(kTextAttrLeadingBoss.Get()), 1u);
    EXPECT_LT(tracked.at(kTextAttrLeadingBoss.Get()), 0);
    EXPECT_TRUE(Tracked(At(kBook, 6), kCharAttrStrandBoss, kRuleFix).empty()) << "past the widow nothing moved";
    // Undo takes the fix back whole.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_TRUE(Tracked(0, kCharAttrStrandBoss, kRuleFix).empty());
}

TEST_F(MainRoad, AViolationNoRuleFixesIsRolledBackWholly) {
    fStyle = NewStyle({kRule}, {Record(IPellixRule::FontSize, 2, -0.01, 0.01)});
    auto runner = GetRunner();
    const std::string before = Runs();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(fStyle, kFalse), kSuccess);
    ASSERT_EQ(runner->GetFixResultCount(), 2);
    for (int32 i = 0; i < 2; ++i) EXPECT_EQ(FixResult(i).fixed, 0);
    EXPECT_EQ(Runs(), before);
}

TEST_F(MainRoad, NavigationStepsThroughTheViolationsAndWraps) {
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(fStyle, kFalse), kSuccess);
    auto& observer = Observe();
    Range range = Span(0, 0);
    std::vector<TextIndex> steps;
    ErrorCode result = kSuccess;
    for (int32 i = 0; i < 3; ++i) {
        result = runner->SetTextSelectionForViolations(Runner::kDocumentScope, range, Runner::kForward);
        if (result != kSuccess) break;
        steps.push_back(runner->GetLastCheckedRange().Start());
    }
    EXPECT_EQ(steps, (std::vector<TextIndex>{At(kBook, 1), At(kBook, 5)}));
    EXPECT_EQ(result, kPellixFinishedSearchingDocument);
    EXPECT_EQ(range.Start(), At(kBook, 1)) << "wrapped to the first";
    EXPECT_EQ(observer.heard, 3);
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> selection(selectionUtils->QueryActiveSelection());
    InterfacePtr<ITextTarget> text(selection->QueryConcreteSelection(kTextSelectionBoss), UseDefaultIID());
    EXPECT_EQ(text->GetRange(), Para(5).GetRange()) << "the last step selected the orphan";
}

// Stepping to a table's widow or orphan selects the row that stands alone: the last row when it was carried
// over into the next column, the first when it was left behind.
TEST_F(WidowOrphanRuleTest, SteppingToALoneTableRowSelectsIt) {
    struct Case {
        const char* name;
        int32 lines, rows;
        int32 selectedRow;
    };
    for (const Case& c : {Case{"carried_over", 6, 5, 4}, Case{"left_behind", 11, 4, 0}}) {
        SCOPED_TRACE(c.name);
        // Liberation Mono 10 on 12 pt in a 61 x 160 pt column on each of two pages; rows 20 pt high.
        std::string paragraphs, cells;
        for (int32 i = 0; i < c.lines; ++i) paragraphs += R"("line", )";
        for (int32 i = 0; i < c.rows; ++i) cells += std::string(i ? ", " : "") + R"(["r"])";
        Load(R"({"page": {"width": 101, "height": 200, "margins": 20}, "pages": 2,
                 "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}},
                 "defaultStyle": "Mono", "frames": [{"pages": [1, 2], "story": "s"}],
                 "stories": {"s": [)" +
             paragraphs + R"({"table": {"rows": [)" + cells + R"(], "rowHeight": 20}}, "tail"]}})");
        fStyle = NewStyle({kPellixRuleFixTableWidowsOrphansBoss}, {});
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAllRuleViolationsInDocument(fStyle, kFalse), kSuccess);
        ASSERT_EQ(runner->GetAllRuleViolationCount(), 1);
        Range range = Span(0, 0);
        ASSERT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, range, Runner::kForward), kSuccess);
        Utils<ISelectionUtils> selectionUtils;
        InterfacePtr<ISelectionManager> selection(selectionUtils->QueryActiveSelection());
        ASSERT_EQ(selection->GetSelectionKind(), ISelectionManager::kTableSelected);
        InterfacePtr<ITableTarget> table(selection->QueryConcreteSelection(kTableSelectionBoss), UseDefaultIID());
        EXPECT_EQ(table->GetRange().topRow, c.selectedRow);
        EXPECT_EQ(table->GetRange().bottomRow, c.selectedRow + 1);
        EXPECT_EQ(runner->GetSelectedRange(), runner->GetLastCheckedRange()) << "the runner keeps what it selected";
    }
}

}  // namespace
