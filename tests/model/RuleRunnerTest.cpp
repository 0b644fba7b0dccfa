// The rule runner driven by probe rules that report violations where a test says: the step search in every
// scope and direction, the column and story steps, the batch searches, fixing in sequences, navigation,
// reading order and the notification.
#include "RunnerTestSupport.h"

#include "larchmoss/TextAttributeHelper.h"
#include "objmodel/HostClasses.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "text/IStoryList.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace corvane::test;
using Range = Host::TextRange;

// These are bound to the observer and probe classes by the CREATE_PMINTERFACE registrations at the
// end of the file, and the host classes declared there name them again.
constexpr ImplementationID kRunnerObserverImpl{0x7F050011};
constexpr ImplementationID kProbeRuleImpl{0x7F050012};

// "lorem ipsum dolor sit" fills one line of the columns below; n of them make a paragraph of n lines, 22 n
// characters with its mark.
std::string Lines(int32 n) {
    // Each copy of the phrase is 21 characters, and copies are joined by one space, so n lines
    // give 22 n - 1 characters and the paragraph mark makes 22 n. For n = 2 that is 43 + 1 = 44,
    // which is why paragraph 1 of a {2, 2} story starts at 44 throughout the file.
    std::string s;
    for (int32 i = 0; i < n; ++i) s += (i ? " " : "") + std::string("lorem ipsum dolor sit");
    return s;
}

// A document whose stories each fill a two-column frame (nine lines a column) on a page of their own; a
// story is a list of paragraphs given by their line counts.
std::string Doc(const std::vector<std::pair<std::string, std::vector<int32>>>& stories, const std::string& more = "") {
    // The JSON is assembled by hand: each story gets a two-column frame on the next page, counted
    // from 1, and the page count written afterwards equals the number of stories. `more` is pasted
    // just before the final closing brace, so it must begin with its own comma.
    std::string frames, texts;
    int32 page = 0;
    for (const auto& [name, paragraphs] : stories) {
        ++page;
        frames += std::string(page > 1 ? "," : "") + R"({"page": )" + std::to_string(page) +
                  R"(, "columns": 2, "gutter": 10, "story": ")" + name + R"("})";
        std::string list;
        // The separating comma is added only between entries, so a story with no paragraphs
        // becomes an empty array.
        for (int32 lines : paragraphs) list += std::string(list.empty() ? "" : ",") + "\"" + Lines(lines) + "\"";
        texts += std::string(texts.empty() ? "" : ",") + "\"" + name + "\": [" + list + "]";
    }
    return R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": )" + std::to_string(page) +
           R"(, "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body", "frames": [)" +
           frames + "], \"stories\": {" + texts + "}" + more + "}";
}

// The start of paragraph n of a story made by Doc.
TextIndex At(const std::vector<int32>& paragraphs, size_t n) {
    // Sums the line counts of the paragraphs before n and multiplies by 22 characters a line. For
    // kSix and n = 3 that is 22 * 6 = 132. n may equal the number of paragraphs, which gives the
    // story's full length with its closing mark, 264 for kSix.
    return 22 * std::accumulate(paragraphs.begin(), paragraphs.begin() + static_cast<long>(n), 0);
}

class RuleRunnerTest : public RunnerTest {
public:
    // Two paragraphs of two lines; `rules` probes of the paragraph category report paragraph 1, and a story
    // search from the start has found it.
    InterfacePtr<IVessaStyle> FoundParagraphOne(int32 rules = 1) {
        Load(Doc({{"s", {2, 2}}}));
        // Every probe made here fails at 44, the start of paragraph 1. The story search from the
        // caret at 0 therefore stops there, and the runner holds that one violation for the fix
        // and reset tests that call this helper.
        auto style =
            ProbeStyle(std::vector<IPellixRule::RuleCategory>(static_cast<size_t>(rules), IPellixRule::kParagraphRule));
        for (int32 i = 0; i < rules; ++i) Probe(static_cast<size_t>(i)).failing = {44};
        Range range = Span(0, 0);
        EXPECT_EQ(GetRunner()->FindNextRuleViolation(range, style, Runner::kForward, Runner::kStoryScope), kSuccess);
        return style;
    }

    // The paragraph holding `at` as the runner reports it: without the mark that ends its story.
    Range Reported(TextIndex at, const std::string& story = "s") const {
        const Range paragraph = ParagraphRange(at, story);
        // Only the story's last paragraph ends at the primary thread span, and its end is pulled
        // back by one. In a {2, 2} story paragraph 1 is [44, 88) and is reported as [44, 87),
        // while paragraph 0 keeps its mark as [0, 44).
        const bool last = paragraph.End() == Model(story)->GetPrimaryStoryThreadSpan();
        return Span(paragraph.Start(), paragraph.End() - (last ? 1 : 0), story);
    }

    // Searches from `range` until the scope ends; the starts of what was found, in order.
    std::vector<TextIndex> Walk(IVessaStyle* style, Range range, Runner::Direction direction, Runner::Scope scope,
                                ErrorCode* finished = nullptr) {
        std::vector<TextIndex> found;
        // The runner rewrites `range` with each find, and the next call searches on from it. The
        // cap of 50 turns a search that never reports an end into a test failure instead of a
        // hang.
        for (int32 guard = 0; guard < 50; ++guard) {
            const ErrorCode result = GetRunner()->FindNextRuleViolation(range, style, direction, scope);
            // The first code other than kSuccess is the end of the scope or an error; it goes back
            // through `finished` only when the caller asked for it.
            if (result != kSuccess) {
                if (finished) *finished = result;
                return found;
            }
            found.push_back(range.Start());
        }
        ADD_FAILURE() << "the search did not end";
        return found;
    }
};

TEST_F(RuleRunnerTest, ANewRunnerHoldsNothing) {
    // A runner on a freshly loaded document has searched nothing, so every count and the index are
    // zero and neither the selected nor the last checked range is valid.
    Load(Doc({{"s", {3}}}));
    auto runner = GetRunner();
    ASSERT_TRUE(runner);
    EXPECT_EQ(runner->GetRuleViolationCount(), 0);
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 0);
    EXPECT_EQ(runner->GetViewedRuleViolationCount(), 0);
    EXPECT_EQ(runner->GetFixResultCount(), 0);
    EXPECT_FALSE(runner->HasRuleViolations());
    EXPECT_EQ(runner->GetViolationIndex(), 0);
    EXPECT_FALSE(runner->GetSelectedRange().IsValid());
    EXPECT_FALSE(runner->GetLastCheckedRange().IsValid());
}

// ---- The step search in each scope and direction ----

struct WalkCase {
    const char* name;
    Runner::Scope scope;
    Runner::Direction direction;
    TextIndex from, to;            // the starting range (a caret when equal)
    std::vector<size_t> expected;  // paragraphs found, in order
    // The code the final search returns once the scope holds no more failures, one of the
    // kPellixFinishedSearching values.
    ErrorCode finished;
    friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class StepSearch : public RuleRunnerTest, public ::testing::WithParamInterface<WalkCase> {};

// Paragraphs 1, 3 and 4 of six fail.
const std::vector<int32> kSix{2, 2, 2, 2, 2, 2};

TEST_P(StepSearch, FindsTheFailingParagraphsInOrderThenEnds) {
    const WalkCase& c = GetParam();
    // kSix paragraphs are 44 characters each, starting at 0, 44, 88, 132, 176 and 220. The story
    // is 264 long, or 263 without its closing mark, which is where the backward story case places
    // its caret.
    Load(Doc({{"s", kSix}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    // These are the starts 44, 132 and 176.
    Probe().failing = {At(kSix, 1), At(kSix, 3), At(kSix, 4)};
    auto& observer = Observe();
    ErrorCode finished = kSuccess;
    const std::vector<TextIndex> found = Walk(style, Span(c.from, c.to), c.direction, c.scope, &finished);
    std::vector<TextIndex> expected;
    for (size_t n : c.expected) expected.push_back(At(kSix, n));
    EXPECT_EQ(found, expected);
    EXPECT_EQ(finished, c.finished);
    // Each successful step notifies once, and so does the last search that ends the scope, so
    // three finds give four notifications.
    EXPECT_EQ(observer.heard, static_cast<int32>(expected.size()) + 1) << "one notification per search";
}

// Worked numbers for the cases: 100 lies in paragraph 2 (88 to 132), so forward steps find 3 and
// 4. The selection 50 to 170 reaches from paragraph 1 into paragraph 3 and finds 1 and 3. The
// selection 44 to 132 stops exactly where paragraph 3 starts, so only 1 is found. The selection 10
// to 40 stays inside paragraph 0, which passes.
INSTANTIATE_TEST_SUITE_P(RuleRunner, StepSearch,
                         ::testing::Values(WalkCase{"story_forward_from_the_start",
                                                    Runner::kStoryScope,
                                                    Runner::kForward,
                                                    0,
                                                    0,
                                                    {1, 3, 4},
                                                    kPellixFinishedSearchingStory},
                                           WalkCase{"story_backward_from_the_end",
                                                    Runner::kStoryScope,
                                                    Runner::kBackward,
                                                    263,
                                                    263,
                                                    {4, 3, 1},
                                                    kPellixFinishedSearchingStory},
                                           WalkCase{"story_forward_from_the_middle",
                                                    Runner::kStoryScope,
                                                    Runner::kForward,
                                                    100,
                                                    100,
                                                    {3, 4},
                                                    kPellixFinishedSearchingStory},
                                           WalkCase{"document_forward",
                                                    Runner::kDocumentScope,
                                                    Runner::kForward,
                                                    0,
                                                    0,
                                                    {1, 3, 4},
                                                    kPellixFinishedSearchingDocument},
                                           WalkCase{"end_of_story_from_a_caret",
                                                    Runner::kEndOfStoryScope,
                                                    Runner::kForward,
                                                    100,
                                                    100,
                                                    {3, 4},
                                                    kPellixFinishedSearchingEndOfStory},
                                           WalkCase{"selection_of_paragraphs_one_to_three",
                                                    Runner::kSelectionScope,
                                                    Runner::kForward,
                                                    50,
                                                    170,
                                                    {1, 3},
                                                    kPellixFinishedSearchingSelection},
                                           WalkCase{"selection_backward_from_its_end",
                                                    Runner::kSelectionScope,
                                                    Runner::kBackward,
                                                    50,
                                                    170,
                                                    {3, 1},
                                                    kPellixFinishedSearchingSelection},
                                           WalkCase{"selection_ending_where_a_paragraph_starts",
                                                    Runner::kSelectionScope,
                                                    Runner::kForward,
                                                    44,
                                                    132,
                                                    {1},
                                                    kPellixFinishedSearchingSelection},
                                           WalkCase{"selection_ending_where_a_paragraph_starts_backward",
                                                    Runner::kSelectionScope,
                                                    Runner::kBackward,
                                                    44,
                                                    132,
                                                    {1},
                                                    kPellixFinishedSearchingSelection},
                                           WalkCase{"selection_without_failures",
                                                    Runner::kSelectionScope,
                                                    Runner::kForward,
                                                    10,
                                                    40,
                                                    {},
                                                    kPellixFinishedSearchingSelection}),
                         CaseName());

TEST_F(RuleRunnerTest, DocumentScopeGoesOnInTheNextStoryBothWays) {
    // Both stories are {2, 2}, so paragraph 1 starts at 44 in each and the one failing start
    // stands for both stories.
    const std::vector<int32> a{2, 2}, b{2, 2};
    Load(Doc({{"a", a}, {"b", b}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {At(b, 1), At(a, 1)};  // paragraph 1 of each story
    Range range = Span(0, 0, "a");
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindNextRuleViolation(range, style, Runner::kForward, Runner::kDocumentScope), kSuccess);
    // The first step stays in story a. The second finds nothing more in a and moves on into b, and
    // the backward step from b crosses back into a.
    EXPECT_EQ(range, Reported(At(a, 1), "a"));
    ASSERT_EQ(runner->FindNextRuleViolation(range, style, Runner::kForward, Runner::kDocumentScope), kSuccess);
    EXPECT_EQ(range, Reported(At(b, 1), "b"));
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 2) << "the refresh lists the whole document";
    ASSERT_EQ(runner->FindNextRuleViolation(range, style, Runner::kBackward, Runner::kDocumentScope), kSuccess);
    EXPECT_EQ(range, Reported(At(a, 1), "a"));
}

TEST_F(RuleRunnerTest, ASearchFromWhatWasFoundGoesOnPastIt) {
    Load(Doc({{"s", kSix}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {At(kSix, 2)};
    auto runner = GetRunner();
    Range range = Span(0, 0);
    ASSERT_EQ(runner->FindNextRuleViolation(range, style, Runner::kForward, Runner::kStoryScope), kSuccess);
    // Paragraph 2 is not the story's last, so the found range keeps its mark and equals the whole
    // paragraph. The runner also keeps it as the last checked range.
    EXPECT_EQ(range, ParagraphRange(At(kSix, 2)));
    EXPECT_EQ(runner->GetLastCheckedRange(), range);
    const Range found = range;
    // Searching forward from the found range skips it and leaves nothing in the story, so `range`
    // becomes invalid and the refresh that follows has no story to list.
    EXPECT_EQ(runner->FindNextRuleViolation(range, style, Runner::kForward, Runner::kStoryScope),
              kPellixFinishedSearchingStory);
    EXPECT_FALSE(range.IsValid());
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 0) << "the refresh of an ended story scope finds no story";
    // Going backward from the same range also ends, because paragraphs 0 and 1 pass.
    range = found;
    EXPECT_EQ(runner->FindNextRuleViolation(range, style, Runner::kBackward, Runner::kStoryScope),
              kPellixFinishedSearchingStory);
}

TEST_F(RuleRunnerTest, ColumnRulesAreAskedWhenTheWalkLeavesTheColumn) {
    // Two columns of nine lines: paragraph 1 (lines 8 to 10) leaves column 1.
    const std::vector<int32> story{7, 3, 4};
    // At 22 characters a line, column 1 holds nine lines, characters 0 to 198. Paragraph 1 starts
    // at 154 (7 lines in), so its third line falls into column 2.
    Load(Doc({{"s", story}}));
    auto style = ProbeStyle({IPellixRule::kColumnRule});
    // The column probe fails for a column starting at 0. Column 1 ends at 198, inside paragraph 1,
    // so the range reported for it cuts that paragraph.
    Probe().failing = {0};
    Range range = Span(0, 0);
    ASSERT_EQ(GetRunner()->FindNextRuleViolation(range, style, Runner::kForward, Runner::kStoryScope), kSuccess);
    EXPECT_EQ(range, Span(0, 198)) << "the column's text";
    ASSERT_FALSE(Probe().asked.empty());
    EXPECT_EQ(Probe().asked.front(), Span(0, 198)) << "asked first when paragraph 1 left the column";
}

TEST_F(RuleRunnerTest, StoryRulesAreAskedAtTheEndOfTheVisibleText) {
    // Six lines fit in column 1. The story is 132 characters, and leaving out its closing mark
    // gives the 131 the rule is shown.
    const std::vector<int32> story{3, 3};
    Load(Doc({{"s", story}}));
    auto style = ProbeStyle({IPellixRule::kStoryRule});
    Probe().failing = {0};
    Range range = Span(0, 0);
    ASSERT_EQ(GetRunner()->FindNextRuleViolation(range, style, Runner::kForward, Runner::kStoryScope), kSuccess);
    EXPECT_EQ(range, Span(0, 131)) << "the visible part of the thread, without the story's closing mark";
    EXPECT_EQ(Probe().asked, (std::vector<Range>{Span(0, 131), Span(0, 131)}))
        << "asked when the walk reached the end, then by the refresh of the list";
}

// What the step search finds is what the all-violations list it refills holds, range for range: a column, the
// story's last paragraph and its last column, and the story itself, none with the mark that ends the story;
// whole columns and the whole story also where the search starts within them, and with a story that does not
// fit.
TEST_F(RuleRunnerTest, TheStepSearchAndTheListItRefillsGiveAViolationOneRange) {
    // Each case is a story, a scope and a caret at the start of one paragraph. The three probes
    // fail for paragraph 2, for both columns (starts 0 and 198) and for the story as a whole.
    struct Case {
        const char* name;
        std::vector<int32> story;  // two columns of nine lines
        Runner::Scope scope;
        size_t from;  // the paragraph whose start holds the caret
    };
    for (const Case& c : {Case{"fitting", {7, 3, 4}, Runner::kStoryScope, 0},
                          Case{"to_its_end_from_within_a_column", {7, 3, 4}, Runner::kEndOfStoryScope, 1},
                          Case{"in_the_document", {7, 3, 4}, Runner::kDocumentScope, 1},
                          Case{"overset", {7, 3, 10}, Runner::kStoryScope, 0},
                          Case{"overset_to_its_end", {7, 3, 10}, Runner::kEndOfStoryScope, 1}}) {
        SCOPED_TRACE(c.name);
        Load(Doc({{"s", c.story}}));
        auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kColumnRule, IPellixRule::kStoryRule});
        Probe(0).failing = {At(c.story, 2)};
        Probe(1).failing = {0, 198};
        Probe(2).failing = {0};
        auto runner = GetRunner();
        std::vector<Range> found;
        const TextIndex caret = At(c.story, c.from);
        Range range = Span(caret, caret);
        // Every find must already be in the list the search refilled, entry for entry. The cap of
        // ten ends a search that keeps finding.
        while (runner->FindNextRuleViolation(range, style, Runner::kForward, c.scope) == kSuccess &&
               found.size() < 10) {
            found.push_back(range);
            std::vector<Range> listed;
            for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i) listed.push_back(Violation(i).range);
            EXPECT_NE(std::find(listed.begin(), listed.end(), range), listed.end())
                << "found " << range.Start() << " to " << range.End() << " is not listed";
        }
        const TextIndex end = At(c.story, 3) - 1;  // the mark that ends the story
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front(), Span(0, 198)) << "the first column, whole";
        EXPECT_EQ(found.back(), Span(0, end)) << "the story, overset text included";
        EXPECT_EQ(Probe(2).asked.back(), Span(0, end)) << "story rules judge the whole story, as a batch asks them";
        // Only the fitting story is checked entry by entry: column 1, paragraph 2 from 220, column
        // 2 from 198, then the story, each range that reaches the end stopping at 307. For the
        // overset story only the first and last finds are checked.
        if (c.story.back() == 4) {
            EXPECT_EQ(found, (std::vector<Range>{Span(0, 198), Span(At(c.story, 2), end), Span(198, end), Span(0, end)}));
        }
    }
}

TEST_F(RuleRunnerTest, ScopesOutsideOneToFourAreRefused) {
    // A {2, 2} story with one violation at 44 is listed first, so any refused call that touched
    // the list would change the count checked at the end.
    Load(Doc({{"s", {2, 2}}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {44};
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    // These values lie outside the accepted scopes, and each one must make all four entry points
    // return kFailure.
    for (Runner::Scope scope : {0, 5, -1}) {
        Range range = Span(0, 0);
        EXPECT_EQ(runner->FindNextRuleViolation(range, style, Runner::kForward, scope), kFailure) << scope;
        EXPECT_EQ(runner->FixAndFindNext(range, style, Runner::kForward, scope), kFailure) << scope;
        EXPECT_EQ(runner->SetTextSelectionForViolations(scope, range, Runner::kForward), kFailure) << scope;
        EXPECT_EQ(runner->FindRuleViolationsInRange(style, scope, range), kFailure) << scope;
    }
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 1) << "nothing changed";
}

TEST_F(RuleRunnerTest, AStyleWithoutRulesOrNoStyle) {
    Load(Doc({{"s", {2}}}));
    // A style with no rules is told apart from no style: the first gets
    // kPellixStyleContainsNoRules and a null style plain kFailure, in the step search and in both
    // batch searches. None of these calls notifies the observer.
    auto empty = ProbeStyle({});
    auto& observer = Observe();
    Range range = Span(0, 0);
    auto runner = GetRunner();
    EXPECT_EQ(runner->FindNextRuleViolation(range, empty, Runner::kForward, Runner::kStoryScope),
              kPellixStyleContainsNoRules);
    EXPECT_EQ(runner->FindNextRuleViolation(range, nullptr, Runner::kForward, Runner::kStoryScope), kFailure);
    EXPECT_EQ(runner->FindAllRuleViolationsInRange(range, empty, kTrue), kPellixStyleContainsNoRules);
    EXPECT_EQ(runner->FindAllRuleViolationsInDocument(nullptr, kTrue), kFailure);
    EXPECT_EQ(observer.heard, 0);
}

// ---- Where the walk goes and where it does not ----

TEST_F(RuleRunnerTest, OversetParagraphsAreNeverReported) {
    // Eighteen lines fit; paragraph 2 starts in overset text.
    const std::vector<int32> story{9, 9, 3};
    // Eighteen lines at 22 characters make 396, exactly where paragraph 2 starts, so its failure
    // is never found. Backward from 440, a caret inside that overset paragraph, the walk still
    // reaches paragraph 0.
    Load(Doc({{"s", story}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {At(story, 2), At(story, 0)};
    EXPECT_EQ(Walk(style, Span(0, 0), Runner::kForward, Runner::kStoryScope), std::vector<TextIndex>{0});
    EXPECT_EQ(Walk(style, Span(440, 440), Runner::kBackward, Runner::kStoryScope), std::vector<TextIndex>{0});
}

// Stories that give a walk little to stand on: every search, batch and fix ends, and the step search reports
// nothing that is not composed.
TEST_F(RuleRunnerTest, EveryWalkEndsOnStoriesThatAreEmptyOversetOrShownNowhere) {
    struct Case {
        const char* name;
        const char* stories;  // the stories of a document whose frame shows "s" (bounds [20, 20, 100, h])
        int32 height;
        bool reports;  // whether anything composed is there to report
    };
    // A height of 4 leaves no room for a line, so that case's only paragraph is overset and
    // nothing composed can be reported. The other cases keep composed text, even if it is empty.
    for (const Case& c :
         {Case{"an_empty_story", R"("s": [""])", 110, true},
          Case{"a_story_wholly_overset", R"("s": ["lorem ipsum dolor sit"])", 4, false},
          Case{"a_story_no_frame_shows", R"("s": [""], "u": ["lorem", "ipsum"])", 110, true},
          Case{"a_note_and_a_table",
               R"("s": [{"runs": ["Text", {"footnote": [""]}]}, {"table": {"rows": [["", "b"]]}}])", 110, true}}) {
        SCOPED_TRACE(c.name);
        Load(R"({"page": {"width": 240, "height": 150, "margins": 20}, "frames": [{"page": 1, "story": "s",
                 "bounds": [20, 20, 100, )" +
             std::to_string(c.height) + R"(]}], "stories": {)" + c.stories + "}}");
        auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kColumnRule, IPellixRule::kStoryRule});
        // All three probes fail at any range starting at 0 and never fix, so every fix attempt
        // below must leave the text as it was.
        for (size_t n = 0; n < 3; ++n) {
            Probe(n).failing = {0};
            Probe(n).fixes = false;
        }
        auto runner = GetRunner();
        for (Runner::Scope scope :
             {Runner::kStoryScope, Runner::kDocumentScope, Runner::kEndOfStoryScope, Runner::kSelectionScope})
            for (Runner::Direction direction : {Runner::kForward, Runner::kBackward}) {
                // Clearing the selection before each walk starts it without the previous walk's
                // results, because a selection the runner did not make resets them.
                runner->SelectionChanged(Range());
                const std::vector<TextIndex> found = Walk(style, Span(0, 0), direction, scope);
                EXPECT_TRUE(c.reports || found.empty()) << "scope " << scope << " direction " << direction;
            }
        // These are the text's runs before the batch fix, for comparison after it.
        const std::string before = Runs();
        EXPECT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kTrue), kSuccess);
        EXPECT_EQ(runner->GetFixResultCount(), runner->GetAllRuleViolationCount()) << "one attempt per violation";
        for (int32 i = 0; i < runner->GetFixResultCount(); ++i) EXPECT_EQ(FixResult(i).fixed, 0);
        EXPECT_EQ(Runs(), before) << "attempts that fix nothing are rolled back";
    }
}

// A story that no frame shows, and one that cannot be read at all, are passed over by the document searches,
// which go on with the stories after them both ways; the batch search fails for the story it could not read.
TEST_F(RuleRunnerTest, DocumentSearchesGoOnPastStoriesNoFrameShowsOrThatCannotBeRead) {
    // Story u appears in no frame. Every paragraph is three letters plus a mark, so each story's
    // second paragraph starts at 4 and b's text ends at 7.
    Load(R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": 2,
             "frames": [{"page": 1, "story": "a"}, {"page": 2, "story": "b"}],
             "stories": {"a": ["one", "two"], "u": ["six", "ten"], "b": ["red", "tan"]}})");
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {4};  // every story's second paragraph
    auto runner = GetRunner();
    // Steps through the document scope until it ends, collecting the story of each find, then
    // clears the selection so the next walk starts afresh.
    auto walk = [&](const Range& from, Runner::Direction direction) {
        std::vector<UID> stories;
        Range range = from;
        ErrorCode result = kSuccess;
        while ((result = runner->FindNextRuleViolation(range, style, direction, Runner::kDocumentScope)) == kSuccess &&
               stories.size() < 10)
            stories.push_back(::GetUID(range.GetModel()));
        EXPECT_EQ(result, kPellixFinishedSearchingDocument);
        runner->SelectionChanged(Range());
        return stories;
    };
    const UID a = fBuilt.Story("a"), b = fBuilt.Story("b");
    EXPECT_EQ(walk(Span(0, 0, "a"), Runner::kForward), (std::vector<UID>{a, b})) << "u is passed over";
    EXPECT_EQ(walk(Span(7, 7, "b"), Runner::kBackward), (std::vector<UID>{b, a}));

    // A story list naming an object that is no story before b.
    InterfacePtr<IStoryList> list(fBuilt.document, UseDefaultIID());
    ASSERT_TRUE(list->RemoveStory(b));
    // The database root is not a story. It is placed just before b so that walks in both
    // directions must cross it.
    list->AppendStory(fDB->GetRootUID());
    list->AppendStory(b);
    EXPECT_EQ(walk(Span(0, 0, "a"), Runner::kForward), (std::vector<UID>{a, b}));
    EXPECT_EQ(walk(Span(7, 7, "b"), Runner::kBackward), (std::vector<UID>{b, a}));
    // The batch search reads a, u and b but returns kFailure for the entry it cannot read. Unlike
    // the step search, it lists u even though no frame shows it.
    EXPECT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kFailure) << "the search is incomplete";
    std::set<UID> listed;
    for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i) listed.insert(::GetUID(Violation(i).range.GetModel()));
    EXPECT_EQ(listed, (std::set<UID>{a, fBuilt.Story("u"), b})) << "every story it can read is searched";
    // The probe's violations are keyed by their start alone, so a fix in one story would clear the other
    // stories' too: here they stay, so that each story's attempt is reported.
    Probe().removes = false;
    // The batch fix fails as a whole, yet each readable story's attempt is still reported.
    EXPECT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kFailure);
    EXPECT_EQ(runner->GetFixResultCount(), 3) << "every story it can read is tried";
}

// A document with nothing to search is searched successfully: without stories, and with master-page stories
// only when master pages are not searched.
TEST_F(RuleRunnerTest, ADocumentWithNothingToSearchIsSearchedSuccessfully) {
    // The first description has no stories at all. The second has only a story on master page A,
    // which the preference set below keeps out.
    for (const char* doc : {R"({"page": {"width": 240, "height": 150, "margins": 20}})",
                            R"({"page": {"width": 240, "height": 150, "margins": 20},
                                "masters": [{"name": "A", "frames": [{"page": 1, "bounds": [0, 0, 100, 20],
                                                                     "story": "m"}]}],
                                "pages": {"count": 1, "master": "A"}, "stories": {"m": ["running head"]}})"}) {
        SCOPED_TRACE(doc);
        Load(doc);
        Preferences()->setIncludeMasterPages(1);  // stores "do not include"
        auto style = ProbeStyle({IPellixRule::kParagraphRule});
        Probe().failing = {0};
        auto runner = GetRunner();
        EXPECT_EQ(runner->FindAllRuleViolationsInDocument(style, kTrue), kSuccess);
        EXPECT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kTrue), kSuccess);
        EXPECT_EQ(runner->GetAllRuleViolationCount(), 0);
    }
}

TEST_F(RuleRunnerTest, MasterPageStoriesArePassedOverNotTheEndOfTheDocument) {
    // Story m sits on master A, which both pages use. With master pages left out, the step search
    // passes over m in both directions rather than ending there. The batch count then goes from 2
    // to 3 once master pages are included.
    Load(R"({"page": {"width": 240, "height": 150, "margins": 20},
             "masters": [{"name": "A", "frames": [{"page": 1, "bounds": [0, 0, 100, 20], "story": "m"}]}],
             "pages": {"count": 2, "master": "A"},
             "frames": [{"page": 1, "story": "a"}, {"page": 2, "story": "b"}],
             "stories": {"a": ["one"], "m": ["running head"], "b": ["two"]}})");
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {0};
    Preferences()->setIncludeMasterPages(1);  // stores "do not include"
    auto runner = GetRunner();
    std::vector<UID> stories;
    Range range = Span(0, 0, "a");
    while (runner->FindNextRuleViolation(range, style, Runner::kForward, Runner::kDocumentScope) == kSuccess)
        stories.push_back(::GetUID(range.GetModel()));
    EXPECT_EQ(stories, (std::vector<UID>{fBuilt.Story("a"), fBuilt.Story("b")})) << "m is passed over";
    stories.clear();
    runner->SelectionChanged(Range());
    range = Span(3, 3, "b");
    while (runner->FindNextRuleViolation(range, style, Runner::kBackward, Runner::kDocumentScope) == kSuccess)
        stories.push_back(::GetUID(range.GetModel()));
    EXPECT_EQ(stories, (std::vector<UID>{fBuilt.Story("b"), fBuilt.Story("a")})) << "backward as well";
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 2);
    Preferences()->setIncludeMasterPages(0);  // stores "include"
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 3);
}

TEST_F(RuleRunnerTest, TheSelectionScopeStaysInTheSelection) {
    // One paragraph holds a footnote and a second paragraph follows. The footnote's text lies
    // beyond the primary thread span.
    Load(R"({"page": {"width": 240, "height": 300, "margins": 20},
             "frames": [{"page": 1, "story": "s"}],
             "stories": {"s": [{"runs": ["Text with a note", {"footnote": ["The note."]}, "."]}, "After."]}})");
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    const TextIndex primary = Model()->GetPrimaryStoryThreadSpan();
    // The probe has no failing starts, so the selection 0 to 5 finishes at once. Even so, every
    // range the probe is asked about must start inside the primary thread.
    Range range = Span(0, 5);
    EXPECT_EQ(GetRunner()->FindNextRuleViolation(range, style, Runner::kForward, Runner::kSelectionScope),
              kPellixFinishedSearchingSelection);
    for (const Range& asked : Probe().asked) EXPECT_LT(asked.Start(), primary) << "never the footnote's text";
    // The story scope does go on into the footnote.
    Probe().asked.clear();
    range = Span(0, 0);
    (void)GetRunner()->FindNextRuleViolation(range, style, Runner::kForward, Runner::kStoryScope);
    EXPECT_TRUE(
        std::any_of(Probe().asked.begin(), Probe().asked.end(), [&](const Range& r) { return r.Start() >= primary; }));
}

// A story of three paragraphs, the first with a footnote, the second a table of one row of two cells.
constexpr const char* kNoteAndCell = R"({"page": {"width": 240, "height": 300, "margins": 20},
    "frames": [{"page": 1, "story": "s"}],
    "stories": {"s": [{"runs": ["Text", {"footnote": ["The note."]}, "."]}, {"table": {"rows": [["a", "b"]]}},
                      "After."]}})";

// Story rules judge a story by its primary text: the step search, which walks on into the story's footnote and
// table cell, asks them about the story once, never about a note or a cell.
TEST_F(RuleRunnerTest, TheStepSearchAsksStoryRulesAboutTheStoryAlone) {
    // Every character index is a failing start, so any range a story rule is asked about fails.
    Load(kNoteAndCell);
    auto style = ProbeStyle({IPellixRule::kStoryRule});
    const TextIndex primary = Model()->GetPrimaryStoryThreadSpan();
    std::vector<TextIndex> starts;
    for (TextIndex at = 0; at < Model()->TotalLength(); ++at) starts.push_back(at);
    Probe().failing = {starts.begin(), starts.end()};
    std::vector<Range> found;
    Range range = Span(0, 0);
    while (GetRunner()->FindNextRuleViolation(range, style, Runner::kForward, Runner::kStoryScope) == kSuccess &&
           found.size() < 10)
        found.push_back(range);
    // There is exactly one find: the primary text without its closing mark.
    EXPECT_EQ(found, std::vector<Range>{Span(0, primary - 1)});
    for (const Range& asked : Probe().asked) EXPECT_LT(asked.Start(), primary) << "never a note's or a cell's text";
}

TEST_F(RuleRunnerTest, FootnotesAndTablesAreSearchedAsThePreferencesSay) {
    Load(kNoteAndCell);
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    const TextIndex primary = Model()->GetPrimaryStoryThreadSpan();
    // The set counts distinct starts beyond the primary span. The footnote is one thread and the
    // table's two cells are two more, which gives 3, 2, 1 and 0 for the four settings.
    struct Include {
        bool16 footnotes, tables;
        int32 threads;  // footnote and cell threads asked about
    };
    for (const Include& include :
         {Include{kTrue, kTrue, 3}, Include{kFalse, kTrue, 2}, Include{kTrue, kFalse, 1}, Include{kFalse, kFalse, 0}}) {
        // The setters store the inverse of what they are given.
        Preferences()->setIncludeFootNotes(include.footnotes ? 0 : 1);
        Preferences()->setIsIncludeTables(include.tables ? 0 : 1);
        Probe().asked.clear();
        ASSERT_EQ(GetRunner()->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
        std::set<TextIndex> threads;
        for (const Range& r : Probe().asked)
            if (r.Start() >= primary) threads.insert(r.Start());
        EXPECT_EQ(static_cast<int32>(threads.size()), include.threads)
            << "footnotes " << include.footnotes << " tables " << include.tables;
    }
}

// A document is searched by its own find options, also while another document, opened after it, is in front
// (a script that works on several documents).
TEST_F(RuleRunnerTest, ADocumentIsSearchedByItsOwnFindOptionsWhateverIsInFront) {
    Load(kNoteAndCell);
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    const TextIndex primary = Model()->GetPrimaryStoryThreadSpan();
    // A second document is built from the same description after the loaded one. In each pass it
    // is given the opposite footnote and table options.
    host::desc::Built front;
    std::string message;
    ASSERT_EQ(host::desc::Read(kNoteAndCell, &front, &message), kSuccess) << message;
    InterfacePtr<IDocument> frontDocument(front.document, UseDefaultIID());
    InterfacePtr<IPellixPreferences> frontOptions(frontDocument->GetDocWorkSpace(), UseDefaultIID());
    for (const bool16 own : {kFalse, kTrue}) {
        // The setters store the inverse of what they are given.
        Preferences()->setIncludeFootNotes(own ? 0 : 1);
        Preferences()->setIsIncludeTables(own ? 0 : 1);
        frontOptions->setIncludeFootNotes(own ? 1 : 0);
        frontOptions->setIsIncludeTables(own ? 1 : 0);
        Probe().asked.clear();
        ASSERT_EQ(GetRunner()->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
        const bool notesOrCells = std::any_of(Probe().asked.begin(), Probe().asked.end(),
                                              [&](const Range& r) { return r.Start() >= primary; });
        // Notes and cells are searched exactly when the loaded document's own options include
        // them.
        EXPECT_EQ(notesOrCells, own != kFalse) << "footnotes and tables " << (own ? "in" : "out");
    }
}

// ---- Result lists ----

TEST_F(RuleRunnerTest, RulesOfOneKindShareAnEntryAndRepeatedSearchesDoNotGrowIt) {
    Load(Doc({{"s", {2, 2}}}));
    // Two probes of one category fail for the same paragraph. The list holds one entry for both,
    // and three identical searches leave it at one.
    auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kParagraphRule});
    Probe(0).failing = Probe(1).failing = {44};
    auto runner = GetRunner();
    for (int32 i = 0; i < 3; ++i)
        ASSERT_EQ(runner->FindAllRuleViolationsInRange(ParagraphRange(44), style, kFalse), kSuccess);
    ASSERT_EQ(runner->GetAllRuleViolationCount(), 1);
    EXPECT_EQ(Violation(0).kind, kProbeRuleBoss);
    EXPECT_EQ(Violation(0).violation, PMString("probe violation"));
    EXPECT_EQ(Violation(0).range, ParagraphRange(44));
    // Both rules are tried, each once: the first does not fix it.
    Probe(0).fixes = false;
    runner->SetViolationIndex(0);
    runner->FixCurrentViolation();
    EXPECT_EQ(Probe(0).executed.size(), 1u);
    EXPECT_EQ(Probe(1).executed.size(), 1u);
}

TEST_F(RuleRunnerTest, IndicesOutsideTheListsChangeNothing) {
    // There is one violation and one fix result, so index 0 is the only valid index for both
    // lists.
    auto style = FoundParagraphOne();
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    // The out parameters are preset to marker values (class 7, "v", a 1 to 2 span, 9), and each
    // must come back unchanged for -1, 1 and 1000.
    for (int32 index : {-1, 1, 1000}) {
        ClassID kind(7);
        PMString violation("v"), fix("f");
        Range range = Span(1, 2);
        int16 fixed = 9;
        runner->GetRuleViolationInfo(index, kind, violation, fix, range);
        runner->GetFixResultInfo(index, kind, violation, fix, range, fixed);
        EXPECT_EQ(kind, ClassID(7));
        EXPECT_EQ(violation, PMString("v"));
        EXPECT_EQ(range, Span(1, 2));
        EXPECT_EQ(fixed, 9);
    }
}

TEST_F(RuleRunnerTest, ResettingKeepsWhatTheLastStepSearchFound) {
    auto style = FoundParagraphOne();
    auto runner = GetRunner();
    // Index 3 is set first to show that the reset brings the index back to 0.
    runner->SetViolationIndex(3);
    runner->ResetRuleViolationStates();
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 0);
    EXPECT_EQ(runner->GetViolationIndex(), 0);
    EXPECT_FALSE(runner->GetLastCheckedRange().IsValid());
    // The step search's own finding survives the reset and can still be fixed once, after which
    // its count drops to zero.
    EXPECT_EQ(runner->GetRuleViolationCount(), 1);
    ASSERT_EQ(runner->FixFoundRuleViolations(), kSuccess);
    EXPECT_EQ(Probe().executed.size(), 1u);
    EXPECT_EQ(runner->GetRuleViolationCount(), 0);
}

TEST_F(RuleRunnerTest, ReadingOrderPutsStoriesAndColumnsInPlaceAndKeepsWhatCannotBePlaced) {
    // Story a overflows: its paragraph 2 lies in overset text.
    const std::vector<int32> a{9, 9, 2}, b{7, 3};
    // Story a is {9, 9, 2}: its columns hold 0 to 198 and 198 to 396, and paragraph 2 at 396 is
    // overset. Story b's paragraph 1 starts at 154.
    Load(Doc({{"a", a}, {"b", b}}));
    auto style = ProbeStyle({IPellixRule::kStoryRule, IPellixRule::kParagraphRule});
    Probe(0).failing = {0};  // each story, asked about as a whole
    // The paragraph probe fails at 396, 198 and 0 for a and at 154 for b. The caret searches below
    // add them against reading order.
    Probe(1).failing = {At(a, 2), At(a, 1), At(a, 0), At(b, 1)};
    auto runner = GetRunner();
    // Found out of order: story b first, then a's paragraphs from the last.
    for (auto [story, at] : {std::pair{"b", At(b, 1)}, std::pair{"a", At(a, 2)}, std::pair{"a", At(a, 1)}}) {
        Range caret = Span(at, at, story);
        ASSERT_EQ(runner->FindAllRuleViolationsInRange(caret, style, kFalse), kSuccess);
    }
    // The range 0 to 396 covers both of a's columns, which brings in paragraph 0.
    ASSERT_EQ(runner->FindAllRuleViolationsInRange(Span(0, 396, "a"), style, kFalse), kSuccess);
    ASSERT_EQ(runner->ArrangeFoundViolationsOrderly(), kSuccess);
    std::vector<std::pair<UID, TextIndex>> order;
    for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i)
        order.emplace_back(::GetUID(Violation(i).range.GetModel()), Violation(i).range.Start());
    const UID sa = fBuilt.Story("a"), sb = fBuilt.Story("b");
    using Entry = std::pair<UID, TextIndex>;
    EXPECT_EQ(order, (std::vector<Entry>{{sa, At(a, 0)}, {sa, At(a, 1)}, {sa, At(a, 2)}, {sa, 0}, {sb, At(b, 1)}, {sb, 0}}))
        << "columns in order, the overset paragraph after them, the story entry last, then story b";
}

// Stories whose first frames stand at one place come in the order of the story list, and the runner keeps up with
// the list when it changes between searches: a story moved to the end of the list comes last from then on.
TEST_F(RuleRunnerTest, StoriesAtOnePlaceFollowTheStoryListAsItChanges) {
    // All three frames share one set of bounds on page 1, so their position cannot order the
    // stories and the story list decides.
    Load(R"({"page": {"width": 240, "height": 150, "margins": 20},
             "frames": [{"page": 1, "bounds": [20, 20, 200, 50], "story": "a"},
                        {"page": 1, "bounds": [20, 20, 200, 50], "story": "b"},
                        {"page": 1, "bounds": [20, 20, 200, 50], "story": "c"}],
             "stories": {"a": ["one"], "b": ["two"], "c": ["six"]}})");
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {0};  // every story's paragraph
    Probe().removes = false;
    auto runner = GetRunner();
    const UID a = fBuilt.Story("a"), b = fBuilt.Story("b"), c = fBuilt.Story("c");
    // Runs a fresh batch search and returns the story of each listed violation, in list order.
    const auto order = [&] {
        std::vector<UID> stories;
        EXPECT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
        for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i)
            stories.push_back(::GetUID(Violation(i).range.GetModel()));
        return stories;
    };
    EXPECT_EQ(order(), (std::vector<UID>{a, b, c}));
    InterfacePtr<IStoryList> list(fBuilt.document, UseDefaultIID());
    ASSERT_TRUE(list->RemoveStory(a));
    list->AppendStory(a);
    EXPECT_EQ(order(), (std::vector<UID>{b, c, a}));
    ASSERT_TRUE(list->RemoveStory(b));
    EXPECT_EQ(order(), (std::vector<UID>{c, a})) << "a story the list no longer holds is not searched";
}

// A fixed violation leaves the list, and the next step goes on from where it stood: forward to the violation
// after it, backward to the one before it, never to an end of the list while violations remain in between.
TEST_F(RuleRunnerTest, AfterAFixTheStepsGoOnFromWhereTheFixedViolationStood) {
    // Four one-line paragraphs start at 0, 22, 44 and 66, and all fail. The loop runs once per
    // direction, each pass on a freshly refilled list.
    Load(Doc({{"s", {1, 1, 1, 1}}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {0, 22, 44, 66};
    for (Runner::Direction direction : {Runner::kForward, Runner::kBackward}) {
        SCOPED_TRACE(direction);
        auto runner = GetRunner();
        runner->SelectionChanged(Range());
        ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
        Range range = Span(0, 0);
        // Two forward steps from the caret at 0 make the violation at 22 current.
        for (int32 step = 0; step < 2; ++step)
            ASSERT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, range, Runner::kForward), kSuccess);
        ASSERT_EQ(Violation(runner->GetViolationIndex()).range.Start(), 22);
        // The fix removes the entry at 22 and, since the probe clears what it fixes, that failing
        // start too. The starts are restored at the end of each pass.
        runner->FixCurrentViolation();
        ASSERT_EQ(runner->ArrangeFoundViolationsOrderly(), kSuccess);
        EXPECT_EQ(runner->GetAllRuleViolationCount(), 3) << "the fixed violation left the list";
        EXPECT_EQ(runner->GetViewedRuleViolationCount(), 0) << "nothing is shown until the next step";
        ASSERT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, range, direction), kSuccess);
        // The neighbours of the removed 22 are 44 going forward and 0 going backward.
        EXPECT_EQ(Violation(runner->GetViolationIndex()).range.Start(), direction == Runner::kForward ? 44 : 0);
        Probe().failing = {0, 22, 44, 66};
    }
}

// ---- Fixing ----

TEST_F(RuleRunnerTest, AFixThatSucceedsIsOneNamedUndoStepWithTrackedChanges) {
    auto style = FoundParagraphOne();
    auto runner = GetRunner();
    // This is paragraph 1 with its mark, as the step search found it. The fix result records it
    // without the story's closing mark, as [44, 87).
    Range range = ParagraphRange(44);
    const int32 depth = CmdUtils::GetUndoDepth();
    const std::string before = Runs();
    // Nothing fails after paragraph 1, so the search that follows the fix ends the story.
    ASSERT_EQ(runner->FixAndFindNext(range, style, Runner::kForward, Runner::kStoryScope),
              kPellixFinishedSearchingStory);
    EXPECT_EQ(runner->GetFixResultCount(), 1) << "the search keeps the fix results";
    EXPECT_NE(FixResult(0).fixed, 0);
    EXPECT_EQ(FixResult(0).range, Reported(44));
    // Character 50 lies inside paragraph 1, and the fix's tracked change there is a single
    // tracking entry of 0.01.
    EXPECT_TRUE(SameEntries(Tracked(50, kCharAttrStrandBoss, kRuleFix), {{kTextAttrTrackingBoss.Get(), 0.01}}));
    // The fix adds exactly one undo step under its own name, and undoing it restores the runs
    // captured before.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
    EXPECT_EQ(CmdUtils::GetUndoName(), "0xBA400kFixPellixRuleViolationsStringKey");
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Runs(), before);
}

TEST_F(RuleRunnerTest, AViolationNoRuleFixesIsRolledBackWithItsTrackers) {
    (void)FoundParagraphOne(2);
    // Neither probe fixes the violation found at 44.
    Probe(0).fixes = Probe(1).fixes = false;
    auto runner = GetRunner();
    auto& observer = Observe();
    const int32 depth = CmdUtils::GetUndoDepth();
    const std::string before = Runs();
    ASSERT_EQ(runner->FixFoundRuleViolations(), kSuccess);
    EXPECT_EQ(Probe(0).executed.size(), 1u);
    EXPECT_EQ(Probe(1).executed.size(), 1u);
    EXPECT_EQ(Runs(), before) << "both rules' changes are gone";
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth) << "nothing changed, no undo step";
    EXPECT_EQ(FixResult(0).fixed, 0);
    // The one batch fix notifies once even though nothing was fixed.
    EXPECT_EQ(observer.heard, 1);
    // Nothing left to fix: no notification, the fix results emptied.
    ASSERT_EQ(runner->FixFoundRuleViolations(), kSuccess);
    EXPECT_EQ(observer.heard, 1);
    EXPECT_EQ(runner->GetFixResultCount(), 0);
}

TEST_F(RuleRunnerTest, ASecondRuleKeepsWhatTheFirstChangedWhenItFixes) {
    Load(Doc({{"s", {2, 2}}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kParagraphRule});
    Probe(0).failing = Probe(1).failing = {44};
    Probe(0).fixes = false;
    // Probe 0 sets the point size to 11 without fixing. Probe 1 then fixes and, through alsoFixes,
    // ends the violation for probe 0 too, so probe 0's change is kept rather than rolled back.
    Probe(0).attribute = kTextAttrPointSizeBoss;
    Probe(0).value = 11;
    Probe(1).alsoFixes = &Probe(0);  // the violation is gone for both rules
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInRange(ParagraphRange(44), style, kFalse), kSuccess);
    // Both changes stay tracked at 50: the tracking entry, and a point-size entry of 1, the
    // difference between the Body size of 10 and the 11 probe 0 set.
    EXPECT_TRUE(SameEntries(Tracked(50, kCharAttrStrandBoss, kRuleFix),
                            {{kTextAttrTrackingBoss.Get(), 0.01}, {kTextAttrPointSizeBoss.Get(), 1}}));
    EXPECT_EQ(CmdUtils::GetUndoName(), "0xBA400kFixAllPellixRuleViolationsSequenceKey");
}

TEST_F(RuleRunnerTest, FindAndFixAllFixesEachParagraphAsItGoes) {
    // Paragraphs 0 and 2 (starts 0 and 88) fail and are fixed as the search reaches them.
    // Paragraph 1 at 44 gets no tracked change.
    const std::vector<int32> story{2, 2, 2};
    Load(Doc({{"s", story}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {At(story, 0), At(story, 2)};
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_EQ(runner->GetFixResultCount(), 2);
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 2);
    EXPECT_TRUE(Tracked(At(story, 1), kCharAttrStrandBoss, kRuleFix).empty());
    EXPECT_FALSE(Tracked(At(story, 2), kCharAttrStrandBoss, kRuleFix).empty());
}

// Document searches tell an observer of their progress how many of their stories are done, and find and fix
// the same with or without one: for a search and a fix, over three stories and over two stories with a
// master-page story the search passes over.
TEST_F(RuleRunnerTest, DocumentSearchesReportEachStoryDoneAndFindTheSameWithAnObserver) {
    const std::vector<int32> story{2, 2};
    // A JSON array of two two-line paragraphs, which gives stories a and b in the master document
    // the same text as the Doc stories.
    const std::string two = "[\"" + Lines(2) + "\", \"" + Lines(2) + "\"]";
    const std::string masters = R"({"page": {"width": 240, "height": 150, "margins": 20},
        "masters": [{"name": "A", "frames": [{"page": 1, "bounds": [0, 0, 100, 20], "story": "m"}]}],
        "pages": {"count": 2, "master": "A"}, "frames": [{"page": 1, "story": "a"}, {"page": 2, "story": "b"}],
        "stories": {"a": )" + two +
                                R"(, "m": ["running head"], "b": )" + two + "}}";
    struct Case {
        const char* name;
        std::string doc;
        bool includeMasters;
        bool fix;
        int32 total;
    };
    using Done = std::vector<std::pair<int32, int32>>;
    using Results = std::vector<std::tuple<UID, TextIndex, TextIndex, int16>>;
    // `total` is how many stories the progress counts: three in the plain document, and two when m
    // is left out.
    for (const Case& c : {Case{"search", Doc({{"a", story}, {"b", story}, {"c", story}}), true, false, 3},
                          Case{"fix", Doc({{"a", story}, {"b", story}, {"c", story}}), true, true, 3},
                          Case{"search_without_masters", masters, false, false, 2},
                          Case{"fix_without_masters", masters, false, true, 2}}) {
        SCOPED_TRACE(c.name);
        // Runs the search on a new document, with an observer when `heard` is given.
        auto run = [&](Done* heard) {
            Load(c.doc);
            Preferences()->setIncludeMasterPages(c.includeMasters ? 0 : 1);  // stores the inverse
            auto style = ProbeStyle({IPellixRule::kParagraphRule});
            // 0 and 44 fail in every story; these are the starts of its two paragraphs.
            Probe().failing = {0, At(story, 1)};
            InterfacePtr<IPellixRunnerProgress> progress(fBuilt.document, UseDefaultIID());
            EXPECT_TRUE(progress);
            if (heard && progress)
                progress->SetObserver([heard](int32 done, int32 total) { heard->emplace_back(done, total); });
            auto runner = GetRunner();
            EXPECT_EQ(c.fix ? runner->FindAndFixAllRuleViolationsInDocument(style, kFalse)
                            : runner->FindAllRuleViolationsInDocument(style, kFalse),
                      kSuccess);
            Results results;
            for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i) {
                const Entry e = Violation(i);
                // Violations carry -1 in place of a fix result, so they cannot be mistaken for fix
                // results in the comparison.
                results.emplace_back(::GetUID(e.range.GetModel()), e.range.Start(), e.range.End(), -1);
            }
            for (int32 i = 0; i < runner->GetFixResultCount(); ++i) {
                const Entry e = FixResult(i);
                results.emplace_back(::GetUID(e.range.GetModel()), e.range.Start(), e.range.End(), e.fixed);
            }
            // Once the observer is removed, a further search must add nothing to `heard`.
            if (progress) progress->SetObserver(nullptr);
            const size_t before = heard ? heard->size() : 0;
            EXPECT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
            if (heard) {
                EXPECT_EQ(heard->size(), before) << "a removed observer hears nothing";
            }
            return results;
        };
        const Results unobserved = run(nullptr);
        Done heard;
        // The observed run must give the same entries as the unobserved one.
        EXPECT_EQ(run(&heard), unobserved);
        EXPECT_FALSE(unobserved.empty());
        Done expected;
        // Progress is reported once before any story and once after each, from 0 of total up to
        // total of total.
        for (int32 done = 0; done <= c.total; ++done) expected.emplace_back(done, c.total);
        EXPECT_EQ(heard, expected);
    }
}

// ---- Navigation ----

TEST_F(RuleRunnerTest, StepsThroughTheViolationsSelectingEachAndWrapsAtTheEnds) {
    const std::vector<int32> story{2, 2, 2};
    Load(Doc({{"s", story}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    // Paragraphs 0 and 2, at 0 and 88, fail. Paragraph 2 is the story's last, so its entry ends at
    // 131.
    Probe().failing = {At(story, 0), At(story, 2)};
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    auto& observer = Observe();
    Range range = Span(0, 0);
    ASSERT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, range, Runner::kForward), kSuccess);
    EXPECT_EQ(runner->GetViolationIndex(), 0);
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> selection(selectionUtils->QueryActiveSelection());
    InterfacePtr<ITextTarget> text(selection->QueryConcreteSelection(kTextSelectionBoss), UseDefaultIID());
    // Paragraph 0 is not the last, so its whole range 0 to 44, mark included, is selected.
    EXPECT_EQ(text->GetRange(), RangeData(0, 44)) << "the violation's text is selected";
    ASSERT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, range, Runner::kForward), kSuccess);
    EXPECT_EQ(runner->GetViolationIndex(), 1);
    EXPECT_EQ(text->GetRange(), RangeData(At(story, 2), At(story, 3) - 1)) << "the entry: the story's mark left out";
    EXPECT_EQ(runner->GetViewedRuleViolationCount(), 2);
    // Past the last entry: the first entry's range and the finished code; the last entry stays the one shown.
    EXPECT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, range, Runner::kForward),
              kPellixFinishedSearchingStory);
    // A step past the end returns the finished code and sets `range` to the first entry without
    // making it current.
    EXPECT_EQ(range, ParagraphRange(0));
    EXPECT_EQ(runner->GetViewedRuleViolationCount(), 2);
    EXPECT_EQ(runner->GetViolationIndex(), 1);
    // Starting again from the first entry's range makes it current.
    ASSERT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, range, Runner::kForward), kSuccess);
    EXPECT_EQ(runner->GetViolationIndex(), 0);
    // Backward past the first entry wraps to the last.
    EXPECT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, range, Runner::kBackward),
              kPellixFinishedSearchingStory);
    EXPECT_EQ(range, Span(At(story, 2), At(story, 3) - 1));
    EXPECT_EQ(observer.heard, 5) << "once per step";
}

TEST_F(RuleRunnerTest, TheFirstStepStartsFromTheInsertionPoint) {
    const std::vector<int32> story{2, 2, 2, 2};
    Load(Doc({{"s", story}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    // The failing starts are 0, 88 and 132. The caret at 47 sits inside paragraph 1, which passes.
    Probe().failing = {At(story, 0), At(story, 2), At(story, 3)};
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    Range caret = Span(At(story, 1) + 3, At(story, 1) + 3);
    ASSERT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, caret, Runner::kForward), kSuccess);
    EXPECT_EQ(runner->GetViolationIndex(), 1) << "the first violation after the caret";
    // A selection the runner did not make clears the results, so the list is searched again before
    // the backward step.
    runner->SelectionChanged(Span(5, 5));
    caret = Span(At(story, 1) + 3, At(story, 1) + 3);
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    ASSERT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, caret, Runner::kBackward), kSuccess);
    EXPECT_EQ(runner->GetViolationIndex(), 0) << "the last violation before the caret";
}

// The first step in document scope from a caret in a later story goes to the nearest violation in the step's
// direction: in the caret's story when it has one there, else in the next story that has one, never back to the
// document's first violation.
TEST_F(RuleRunnerTest, TheFirstStepFromALaterStoryGoesToTheNearestViolation) {
    // Paragraph 1 of each story spans 44 to 88. A caret at At(story, 2) + 2 = 90 lies behind it,
    // in paragraph 2, and a caret at 3 lies before it, in paragraph 0.
    const std::vector<int32> story{2, 2, 1};
    Load(Doc({{"a", story}, {"b", story}, {"c", story}, {"d", story}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {At(story, 1)};  // paragraph 1 of every story
    struct Case {
        const char* name;
        const char* story;
        TextIndex caret;
        Runner::Direction direction;
        const char* found;  // the story of the violation stepped to
    };
    for (const Case& c : {Case{"before_its_violation", "b", 3, Runner::kForward, "b"},
                          Case{"behind_its_violation", "b", At(story, 2) + 2, Runner::kForward, "c"},
                          Case{"behind_its_violation_backward", "c", At(story, 2) + 2, Runner::kBackward, "c"},
                          Case{"before_its_violation_backward", "c", 3, Runner::kBackward, "b"}}) {
        SCOPED_TRACE(c.name);
        auto runner = GetRunner();
        // Each case starts from a cleared selection and a fresh list of the four violations, one
        // per story.
        runner->SelectionChanged(Range());
        ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
        ASSERT_EQ(runner->GetAllRuleViolationCount(), 4);
        Range caret = Span(c.caret, c.caret, c.story);
        ASSERT_EQ(runner->SetTextSelectionForViolations(Runner::kDocumentScope, caret, c.direction), kSuccess);
        EXPECT_EQ(::GetUID(runner->GetLastCheckedRange().GetModel()), fBuilt.Story(c.found));
        EXPECT_EQ(runner->GetLastCheckedRange().Start(), At(story, 1));
    }
}

// Observers hear of a step search once the all-violations list they read is refilled.
TEST_F(RuleRunnerTest, ObserversOfAStepSearchReadTheRefilledList) {
    Load(Doc({{"s", kSix}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    // Two paragraphs fail, so the refilled list holds two entries when the observer reads it, in
    // either scope.
    Probe().failing = {At(kSix, 1), At(kSix, 3)};
    auto& observer = Observe();
    for (Runner::Scope scope : {Runner::kStoryScope, Runner::kDocumentScope}) {
        Range range = Span(0, 0);
        ASSERT_EQ(GetRunner()->FindNextRuleViolation(range, style, Runner::kForward, scope), kSuccess);
    }
    EXPECT_EQ(observer.listed, (std::vector<int32>{2, 2}));
}

// In the end-of-story and selection scopes a step selects the whole paragraph, column or story of a
// violation; that selection, told back to the runner as the selection suite does, keeps the results.
TEST_F(RuleRunnerTest, TheSelectionOfAStepKeepsTheResultsInEveryScope) {
    // A story that fits its two columns, and one whose last paragraph runs on past them.
    for (const std::vector<int32>& story : {std::vector<int32>{7, 3, 4}, std::vector<int32>{7, 3, 10}}) {
        SCOPED_TRACE(story.back());
        Load(Doc({{"s", story}}));
        auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kColumnRule, IPellixRule::kStoryRule});
        Probe(0).failing = {At(story, 2)};
        Probe(1).failing = {198};
        Probe(2).failing = {0};
        auto runner = GetRunner();
        Utils<ISelectionUtils> selectionUtils;
        InterfacePtr<ISelectionManager> selection(selectionUtils->QueryActiveSelection());
        InterfacePtr<ITextTarget> text(selection->QueryConcreteSelection(kTextSelectionBoss), UseDefaultIID());
        for (Runner::Scope scope : {Runner::kStoryScope, Runner::kEndOfStoryScope, Runner::kSelectionScope}) {
            SCOPED_TRACE(scope);
            runner->SelectionChanged(Range());
            // The selection scope gets a selection over the whole story without its closing mark;
            // the other scopes start from a caret at 0.
            Range range = Span(0, scope == Runner::kSelectionScope ? At(story, 3) - 1 : 0);
            ASSERT_EQ(runner->FindNextRuleViolation(range, style, Runner::kForward, scope), kSuccess);
            ASSERT_EQ(runner->GetAllRuleViolationCount(), 3);
            // The search shows the first violation; the steps go on to the other two.
            for (int32 step = 0; step < 2; ++step) {
                ASSERT_EQ(runner->SetTextSelectionForViolations(scope, range, Runner::kForward), kSuccess);
                // The range the step selected is read back from the text selection and told to the
                // runner.
                range = Span(text->GetRange().Start(), text->GetRange().End());
                runner->SelectionChanged(range);
                EXPECT_EQ(runner->GetAllRuleViolationCount(), 3) << "step " << step;
                EXPECT_NE(range.End(), At(story, 3)) << "the story's closing mark is never selected";
            }
        }
    }
}

TEST_F(RuleRunnerTest, AnEmptyListEndsAtOnceAndNotifies) {
    // No search has run, so the list is empty. The first step finishes at once, notifies once, and
    // leaves observer.other at 0.
    Load(Doc({{"s", {2}}}));
    auto& observer = Observe();
    Range range = Span(0, 0);
    EXPECT_EQ(GetRunner()->SetTextSelectionForViolations(Runner::kStoryScope, range, Runner::kForward),
              kPellixFinishedSearchingStory);
    EXPECT_EQ(observer.heard, 1);
    EXPECT_EQ(observer.other, 0);
}

TEST_F(RuleRunnerTest, ASelectionTheRunnerMadeKeepsTheResultsAnyOtherResetsThem) {
    const std::vector<int32> story{2, 2};
    // Story t gives a place for a caret outside s, which is a selection the runner did not make.
    Load(Doc({{"s", story}, {"t", {2}}}));
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Probe().failing = {At(story, 1)};
    auto runner = GetRunner();
    Range range = Span(0, 0);
    ASSERT_EQ(runner->FindNextRuleViolation(range, style, Runner::kForward, Runner::kStoryScope), kSuccess);
    // The runner's own selection: the paragraph without the mark that ends the thread.
    runner->SelectionChanged(Span(At(story, 1), At(story, 2) - 1));
    EXPECT_EQ(runner->GetRuleViolationCount(), 1);
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 1);
    // Moving the selection into story t clears both counts and the index.
    runner->SelectionChanged(Span(0, 0, "t"));
    EXPECT_EQ(runner->GetRuleViolationCount(), 0);
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 0);
    EXPECT_EQ(runner->GetViolationIndex(), 0);
}

}  // namespace

// Registers the observer and probe classes under the implementation IDs above and declares the
// observer boss and the two probe bosses. Both probe bosses serve IID_IPELLIXRULE with the same
// probe implementation.
CREATE_PMINTERFACE(corvane::test::RunnerObserver, kRunnerObserverImpl);
CREATE_PMINTERFACE(corvane::test::ProbeRule, kProbeRuleImpl);
HOST_CLASS({corvane::test::RunnerTest::kRunnerObserverBoss,
            kInvalidClass,
            {{IID_IOBSERVER, kRunnerObserverImpl}},
            "kRunnerObserverBoss"});
HOST_CLASS({corvane::test::kProbeRuleBoss, kInvalidClass, {{IID_IPELLIXRULE, kProbeRuleImpl}}, "kProbeRuleBoss"});
HOST_CLASS(
    {corvane::test::kProbeStoryRuleBoss, kInvalidClass, {{IID_IPELLIXRULE, kProbeRuleImpl}}, "kProbeStoryRuleBoss"});
