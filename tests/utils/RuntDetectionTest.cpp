// Runt detection: a paragraph's last line too short by characters or by its share of the column width, with
// one definition of "too short" for both tests, and the walk to the next runt of a story.
#include "utils/BrqWidowUtils.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IWaxStrand.h"
#include "support/CaseName.h"
#include "support/DescribedDocumentTest.h"

#include <gtest/gtest.h>

namespace {

// Paragraph 0 fills one line of a 95 pt column and leaves "abcd" alone on its second (4 characters and the
// mark); paragraph 1 is one line; paragraph 2 is two full lines.
constexpr const char* kDoc = R"({"page": {"width": 240, "height": 150, "margins": 20},
    "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
    "frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "s"}],
    "stories": {"s": ["lorem ipsum dolor sit abcd", "abcd", "lorem ipsum dolor sit lorem ipsum dolor sit"]}})";
// Paragraph 0 is 26 characters plus its mark, so paragraph 1 starts at 27; "abcd" plus its mark is
// 5, so paragraph 2 starts at 32.
constexpr TextIndex kRunt = 0, kOneLine = 27, kFull = 32;

// Each test starts from kDoc with no plug-ins; a test may load another document over it.
class RuntDetection : public DescribedDocumentTest<HostSession::kNoPlugIns> {
public:
    void SetUp() override { Load(kDoc); }
    // kTrue makes the call count characters against `minimum`, with the percent left at 0; the
    // range outputs are caught here and dropped.
    bool ByCharacters(TextIndex at, int32 minimum, PMReal* measured = nullptr) {
        PMReal value = -1;
        int32 length = 0, start = 0, end = 0;
        const bool runt =
            BrqWidowUtils::IsContainWidowInLine(at, Model(), kTrue, 0, minimum, &length, &start, &end, value);
        if (measured) *measured = value;
        return runt;
    }
    // kFalse makes the call compare the last line's share of the column width with `percent`; it
    // passes null for the range outputs.
    bool ByPercent(TextIndex at, double percent, PMReal* measured = nullptr) {
        PMReal value = -1;
        const bool runt =
            BrqWidowUtils::IsContainWidowInLine(at, Model(), kFalse, percent, 0, nullptr, nullptr, nullptr, value);
        if (measured) *measured = value;
        return runt;
    }
    // The second runt test, which reports no range here.
    bool HasWidow(TextIndex at, int32 minimum) {
        return BrqWidowUtils::DoesParagraphHaveWidow(at, Model(), minimum, nullptr, nullptr, nullptr, nullptr);
    }
};

struct CharacterCase {
    const char* name;
    TextIndex paragraph;
    int32 minimum;
    bool runt;
    // Lets gtest name a failing case by its `name`.
    friend void PrintTo(const CharacterCase& c, std::ostream* os) { *os << c.name; }
};

class ByCharacters : public RuntDetection, public ::testing::WithParamInterface<CharacterCase> {};

// Both tests count a runt below the minimum, never at it.
TEST_P(ByCharacters, BothTestsAgree) {
    const CharacterCase& c = GetParam();
    EXPECT_EQ(RuntDetection::ByCharacters(c.paragraph, c.minimum), c.runt);
    EXPECT_EQ(HasWidow(c.paragraph, c.minimum), c.runt);
}

// "abcd" has 4 characters, so minimums 6 and 5 make it a runt and 4 does not; a one-line paragraph
// is no runt even at 60, and neither is a full last line.
INSTANTIATE_TEST_SUITE_P(RuntDetection, ByCharacters,
                         ::testing::Values(CharacterCase{"four_below_six", kRunt, 6, true},
                                           CharacterCase{"four_below_five", kRunt, 5, true},
                                           CharacterCase{"four_is_not_below_four", kRunt, 4, false},
                                           CharacterCase{"a_one_line_paragraph", kOneLine, 60, false},
                                           CharacterCase{"a_full_last_line", kFull, 6, false}),
                         CaseName());

TEST_F(RuntDetection, ReportsTheParagraphAndWhatWasMeasured) {
    PMReal measured;
    int32 length = 0, start = 0, end = 0, characters = 0;
    // measured is 4 characters; length 27 and start 0 cover the whole paragraph, and end 26 is its
    // mark.
    ASSERT_TRUE(BrqWidowUtils::IsContainWidowInLine(kRunt, Model(), kTrue, 0, 6, &length, &start, &end, measured));
    EXPECT_EQ(measured.Get(), 4);
    EXPECT_EQ(length, 27);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 26) << "the paragraph mark";
    // This test gives the character count through its own last output instead of a PMReal.
    ASSERT_TRUE(BrqWidowUtils::DoesParagraphHaveWidow(kRunt, Model(), 6, &length, &start, &end, &characters));
    EXPECT_EQ(characters, 4);
}

// The column is 95 pt: 240 less 2×20 margins is 200, less the 10 pt gutter is 190, halved.
TEST_F(RuntDetection, ByPercentOfTheColumnWidth) {
    PMReal measured;
    ASSERT_TRUE(ByPercent(kRunt, 50, &measured));
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    // Index 25 is the "d" of "abcd" (22 to 25), so this is the short last line.
    InterfacePtr<IWaxLine> line(wax->QueryWaxLine(25));
    EXPECT_NEAR(measured.Get(), line->GetWidth().Get() / 95 * 100, 1e-6);
    // A percent just above the measured share makes a runt, and one just below does not.
    EXPECT_TRUE(ByPercent(kRunt, measured.Get() + 0.01));
    EXPECT_FALSE(ByPercent(kRunt, measured.Get() - 0.01));
    EXPECT_FALSE(ByPercent(kOneLine, 100));
}

// A search from 0 or from inside paragraph 0 finds paragraph 0. A search from paragraph 1 finds
// nothing and sets both ends to -1. An invalid story fails. A start past the end still succeeds
// with -1.
TEST_F(RuntDetection, FindsTheNextRuntOfAStory) {
    const UIDRef story(fDB, fBuilt.Story("s"));
    int32 start = 0, end = 0;
    ASSERT_EQ(BrqWidowUtils::FindNextWidow(story, 0, 6, &start, &end), kSuccess);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 26);
    ASSERT_EQ(BrqWidowUtils::FindNextWidow(story, 5, 6, &start, &end), kSuccess);
    EXPECT_EQ(start, 0) << "a position inside a paragraph stands for the paragraph";
    ASSERT_EQ(BrqWidowUtils::FindNextWidow(story, kOneLine, 6, &start, &end), kSuccess);
    EXPECT_EQ(start, -1) << "no runt behind the first";
    EXPECT_EQ(end, -1);
    EXPECT_EQ(BrqWidowUtils::FindNextWidow(UIDRef(fDB, kInvalidUID), 0, 6, &start, &end), kFailure);
    EXPECT_EQ(BrqWidowUtils::FindNextWidow(story, 1000, 6, &start, &end), kSuccess);
    EXPECT_EQ(start, -1);
}

// The frame is too short for all five paragraphs, so the end of the story is overset.
TEST_F(RuntDetection, TextThatIsNotComposedHasNoParcel) {
    Load(R"({"page": {"width": 240, "height": 60, "margins": 20}, "frames": [{"page": 1, "story": "s"}],
             "stories": {"s": ["one", "two", "three", "four", "five"]}})");
    InterfacePtr<IParcel> first(BrqWidowUtils::QueryParcelContaining(Model(), 0));
    InterfacePtr<IParcel> overset(BrqWidowUtils::QueryParcelContaining(Model(), Model()->TotalLength() - 1));
    EXPECT_TRUE(first);
    EXPECT_FALSE(overset);
    // A position in the overset text has no parcel, and it is not reported as a runt even with a
    // minimum of 60.
    EXPECT_FALSE(ByCharacters(Model()->TotalLength() - 2, 60));
}

}  // namespace
