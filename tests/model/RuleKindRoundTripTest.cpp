// Every kind that finds something, on a small composed document that shows its violation: the test finds
// it, the repair changes the composition until the test passes, and removing the tracked changes restores
// the text and its composition exactly.
// Where the repair steps tracking, the tighter tracking must change line breaks; where it sets a keep, the
// keep must move text on to the next column. The picture holds the frames' bounds and the tables' row keep
// values as well, since repairs change them too.
#include "RuleKindTestSupport.h"

#include "support/CaseName.h"

#include "model/interfaces/ICorvaneFacade.h"

#include "layout/IHierarchy.h"
#include "layout/ITableModel.h"
#include "objmodel/Utils.h"
#include "text/IStrand.h"
#include "text/ITOCStyles.h"

#include <functional>
#include <sstream>

namespace {

using namespace corvane::test;

// Paragraphs of one word or line each.
std::string Paragraphs(int32 count, const char* text = "line") {
    std::string out;
    for (int32 i = 0; i < count; ++i) out += std::string(i ? ", " : "") + "\"" + text + "\"";
    return out;
}

// One frame of 61 x 160 pt (thirteen lines of ten characters) holding `paragraphs`, on a page 200 pt high
// (unless told otherwise).
std::string OneFrame(const std::string& paragraphs, double pageHeight = 200) {
    return MonoBook(
        R"("frames": [{"page": 1, "bounds": [20, 20, 61, 160], "story": "s"}], "stories": {"s": [)" + paragraphs + "]}",
        101, pageHeight);
}

// Two columns of 61 x 160 pt on two pages.
std::string TwoPages(const std::string& paragraphs) {
    return MonoBook(R"("pages": 2, "frames": [{"pages": [1, 2], "story": "s"}], "stories": {"s": [)" + paragraphs +
                    "]}");
}

// Where the runner asks the rule.
struct Where {
    enum { kParagraph, kColumn, kStory } what;
    int32 n = 0;  // paragraph or column number
    const char* story = "s";
};

struct RoundTripCase {
    const char* name;
    ClassID kind;
    std::string description;
    Records records;
    Where where;
    std::vector<std::pair<const char*, ScriptData>> options = {};
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class RuleKindRoundTrip : public RuleKindTest, public ::testing::WithParamInterface<RoundTripCase> {
protected:
    Host::TextRange At(const Where& where) const {
        switch (where.what) {
        case Where::kParagraph: return ParagraphRange(ParagraphStart(where.n, where.story), where.story);
        case Where::kColumn: return ColumnRange(where.n, where.story);
        case Where::kStory: break;
        }
        return Range(0, Model(where.story)->GetPrimaryStoryThreadSpan(), where.story);
    }

    // Every adjustable attribute in effect at each character, and where each composed line starts.
    std::string Picture(const std::string& story) const {
        static const ClassID kClasses[] = {kTextAttrSpaceBeforeBoss,
                                           kTextAttrSpaceAfterBoss,
                                           kTextAttrLeadingBoss,
                                           kTextAttrPointSizeBoss,
                                           kTextAttrTrackingBoss,
                                           kTextAttrWordSpaceDesiredBoss,
                                           kTextAttrLetterSpaceDesiredBoss,
                                           kTextAttrXGlyphScaleBoss,
                                           kTextAttrYGlyphScaleBoss,
                                           kTextAttrSpaceBetweenParasBoss,
                                           kTextAttrKeepLinesTogetherBoss,
                                           kTextAttrKeepFirstLinesBoss,
                                           kTextAttrKeepLastLinesBoss,
                                           kTextAttrKeepBoss,
                                           kTextAttrKeepWithNextBoss,
                                           kTextAttrKeepRowsTogetherBoss};
        std::ostringstream os;
        for (TextIndex at = 0; at < Model(story)->TotalLength(); ++at) {
            os << at << ":";
            for (ClassID cls : kClasses) os << Value(at, cls, story) << ",";
            os << " ";
        }
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model(story)));
        auto lines = wax->NewWaxIterator();
        os << "| lines";
        for (IWaxLine* l = lines->GetFirstWaxLine(0); l; l = lines->GetNextWaxLine())
            os << " " << l->TextOrigin() << "@" << l->GetParcelKey().Get();
        os << " | frames";
        for (UID frame : fBuilt.frames) {
            InterfacePtr<IHierarchy> column(fDB, frame, UseDefaultIID());
            InterfacePtr<IGeometry> spline(fDB, column ? column->GetParentUID() : kInvalidUID, UseDefaultIID());
            const PMRect b = spline ? spline->GetBounds() : PMRect();
            os << " " << b.Left().Get() << "," << b.Top().Get() << "," << b.Right().Get() << "," << b.Bottom().Get();
        }
        os << " | kept rows" << RowKeeps(story);
        return os.str();
    }

    // Removes every tracked change of the story, as the user's remove-changes command does.
    void RemoveChanges(const std::string& story) const {
        ASSERT_EQ(fFacade->RemovePellixChanges(Range(0, Model(story)->TotalLength(), story), kRuleFix), kSuccess);
    }

    Utils<ICorvaneFacade> fFacade;
};

TEST_P(RuleKindRoundTrip, FindsRepairsAndRemovesTheRepair) {
    const RoundTripCase& c = GetParam();
    Load(c.description);
    auto rule = NewRule(c.kind, c.records);
    if (c.kind == kPellixRuleFixTocWidowsOrphansBoss) {
        InterfacePtr<ITOCStyleList> contents(Workspace(), UseDefaultIID());
        rule->SetAllParaSelected(kFalse);
        rule->SetStyles(UIDList(fDB, contents->GetNthTOCStyle(0)));
    }
    for (const auto& [key, value] : c.options) SetOption(rule, key, value);
    const std::string story = c.where.story;
    const Host::TextRange range = At(c.where);
    ASSERT_TRUE(rule->IsRangeValid(range));
    ASSERT_FALSE(Ask(rule, range).fixed);
    const std::string before = Picture(story);

    EXPECT_TRUE(Repair(rule, range));
    EXPECT_TRUE(Ask(rule, At(c.where)).fixed);
    EXPECT_NE(Picture(story), before) << "the repair changed nothing";

    RemoveChanges(story);
    EXPECT_EQ(Picture(story), before);
    EXPECT_FALSE(Ask(rule, At(c.where)).fixed);
}

// A keep-rows record that keeps the first `rows` rows of a table together.
Info KeptRows(int32 rows) {
    Info keep = Record(IPellixRule::KeepRowsTogether, 1, 0, 0);
    keep.keepRowsFirst = kTrue;
    keep.keepRowsFirstValue = rows;
    return keep;
}

const char* kRunt = R"("aaaaaaaaa bbbbbbbb cc", "tail")";
// Five words of five characters: one a line at 10 pt, two a line once the tracking is 0.5 pt tighter.
const char* kFiveWords = R"("aaaaa bbbbb ccccc ddddd eeeee", "tail")";

INSTANTIATE_TEST_SUITE_P(
    RuleKinds, RuleKindRoundTrip,
    ::testing::Values(
        // Twelve lines and a paragraph of two that tighter tracking sets on one: the story fits.
        RoundTripCase{"story_overset_by_tracking",
                      kPellixRuleFixStoryOversetsBoss,
                      OneFrame(Paragraphs(12) + R"(, "aaaaa bbbbb")"),
                      {Record(IPellixRule::Tracking, 10, -100, 100)},
                      {Where::kStory}},
        RoundTripCase{"runt_by_tracking",
                      kPellixRuleFixParagraphWidowsBoss,
                      OneFrame(kRunt),
                      {Record(IPellixRule::Tracking, 10, -100, 100)},
                      {Where::kParagraph}},
        RoundTripCase{"at_most_lines_by_tracking",
                      kPellixRuleFitParagraphToMaxLineCountBoss,
                      OneFrame(kFiveWords),
                      {Record(IPellixRule::Tracking, 10, -100, 100)},
                      {Where::kParagraph}},
        RoundTripCase{"exactly_lines_by_tracking",
                      kPellixRuleFitParagraphToExactLineCountBoss,
                      OneFrame(kFiveWords),
                      {Record(IPellixRule::Tracking, 10, -100, 100)},
                      {Where::kParagraph},
                      {{"line_count", ScriptData::FromInt32(3)}}},
        // The last paragraph has one line in the frame and two overset: a taller frame (on a page with room
        // for it) shows all three.
        RoundTripCase{"at_least_lines_by_frame_height",
                      kPellixRuleFitParagraphToMinLineCountBoss,
                      OneFrame(Paragraphs(12) + R"(, "aaaaaaaaa bbbbbbbbb ccccccccc")", 240),
                      {Record(IPellixRule::TextFrameHeight, 10, 0, 60)},
                      {Where::kParagraph, 12},
                      {{"line_count", ScriptData::FromInt32(3)}}},
        RoundTripCase{"at_least_lines_by_size",
                      kPellixRuleFitParagraphToMinLineCountBoss,
                      OneFrame(R"("aaaa bbbb cccc dddd eeee ffff", "tail")"),
                      {Record(IPellixRule::FontSize, 10, -2, 2)},
                      {Where::kParagraph}},
        // Twelve lines, then a paragraph that starts the next column: a hole of 19.7 pt.
        RoundTripCase{"column_hole_by_leading",
                      kPellixRuleFillColumnHolesBoss,
                      TwoPages(Paragraphs(12) + R"(, {"text": "next", "attrs": {"start": "column"}})"),
                      {Record(IPellixRule::Leading, 10, 0, 8)},
                      {Where::kColumn, 0}},
        RoundTripCase{"short_last_column_by_leading",
                      kPellixRuleAdjustLastColumnBoss,
                      MonoBook(R"("frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "s"}],
                                  "stories": {"s": [)" +
                                   Paragraphs(16) + "]}",
                               172),
                      {Record(IPellixRule::Leading, 10, 0, 8)},
                      {Where::kStory}},
        // A heading kept with a paragraph kept whole, which starts in a frame too short for it.
        RoundTripCase{"keep_violation_by_leading",
                      kPellixRuleFixKeepViolationsBoss,
                      MonoBook(R"("pages": 3, "frames": [{"page": 1, "bounds": [20, 20, 61, 160], "story": "s"},
                                  {"page": 2, "bounds": [20, 20, 61, 64], "story": "s"},
                                  {"page": 3, "bounds": [20, 20, 61, 160], "story": "s"}],
                                  "stories": {"s": [)" +
                               Paragraphs(13) + R"(, {"text": "heading", "attrs": {"keepWithNext": 2}},
                                  {"text": "keptlines keptlines keptlines keptlines keptlines keptlines",
                                   "attrs": {"keepLines": "all"}}, "tail"]})"),
                      {Record(IPellixRule::Leading, 2, 0, 12)},
                      {Where::kColumn, 2}},
        // Eleven lines leave room for one row of four at the column's end.
        RoundTripCase{"table_row_by_leading",
                      kPellixRuleFixTableWidowsOrphansBoss,
                      TableBook(11, 4),
                      {Record(IPellixRule::Leading, 10, -4, 4)},
                      {Where::kParagraph, 11}},
        // Keeping the first two rows together moves the lone first row on with the rest of the table.
        RoundTripCase{"table_row_by_kept_rows",
                      kPellixRuleFixTableWidowsOrphansBoss,
                      TableBook(11, 4),
                      {KeptRows(2)},
                      {Where::kParagraph, 11}},
        // The first line of a paragraph of three ends the first column.
        RoundTripCase{"combined_paragraph_line_by_leading",
                      kPellixRuleFixWidowsOrOrphansBoss,
                      TwoPages(Paragraphs(12) + R"(, "aaaaaaaaa bbbbbbbbb ccccccccc", "tail")"),
                      {Record(IPellixRule::Leading, 10, -4, 4)},
                      {Where::kParagraph, 12}},
        RoundTripCase{"contents_entry_by_leading",
                      kPellixRuleFixTocWidowsOrphansBoss,
                      ContentsBook(R"({"style": "Head", "text": "A"}, {"style": "Sub", "text": "B"},
                                      {"style": "Sub", "text": "C"})",
                                   2),
                      {Record(IPellixRule::Leading, 2, -8, 8)},
                      {Where::kParagraph, 1, "toc"}},
        RoundTripCase{"index_entry_by_leading",
                      kPellixRuleFixIndexWidowsOrphansBoss,
                      IndexBook(R"([{"name": "apples", "sub": ["red", "green"]}, "avocado"])", 3),
                      {Record(IPellixRule::Leading, 2, -8, 8)},
                      {Where::kParagraph, 3, "idx"}}),
    CaseName());

}  // namespace
