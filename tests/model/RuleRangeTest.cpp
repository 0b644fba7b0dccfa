/*
 * Builds a one-frame story whose text runs past its frame, then checks the range test of an
 * in-memory paragraph-widows rule. A short range at the story's start passes, while ranges in
 * overset text, with a negative start, past the story's end or with no model fail.
 */
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixRule.h"

#include "desc/DocumentDescription.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

namespace {

// A story that does not fit its one frame.
class RuleRangeTest : public corvane::test::ModelSessionTest {
protected:
    void SetUp() override {
        std::string long_text;
        // Forty copies of this 48-character sentence give 1,920 characters, far more than a 200 by
        // 120 page with margins of 20 holds, so the story's end is overset.
        for (int i = 0; i < 40; ++i) long_text += "Words that fill the frame and run past its end. ";
        const std::string json = R"({"page": {"width": 200, "height": 120, "margins": 20},
            "frames": [{"story": "s"}], "stories": {"s": [")" +
                                 long_text + R"("]}})";
        std::string message;
        ASSERT_EQ(host::desc::Read(json, &fBuilt, &message), kSuccess) << message;
        fModel = InterfacePtr<ITextModel>(fBuilt.document.GetDataBase(), fBuilt.Story("s"), UseDefaultIID());
        ASSERT_TRUE(fModel);
        fRule = corvane::test::CreateInMemory<IPellixRule>(kPellixRuleFixParagraphWidowsBoss);
    }

    host::desc::Built fBuilt;
    InterfacePtr<ITextModel> fModel;
    InterfacePtr<IPellixRule> fRule;
};

// The default range test accepts text that a frame column holds, and nothing else.
TEST_F(RuleRangeTest, OnlyTextInAFrameColumnIsValid) {
    // The span counts the whole primary thread, overset part included, so length - 2 lands in text
    // no column shows, while length + 10 lies beyond the story.
    const int32 length = fModel->GetPrimaryStoryThreadSpan();
    EXPECT_TRUE(fRule->IsRangeValid(Host::TextRange(fModel, 0, 5)));
    EXPECT_FALSE(fRule->IsRangeValid(Host::TextRange(fModel, length - 2, 1)));  // overset
    EXPECT_FALSE(fRule->IsRangeValid(Host::TextRange(fModel, RangeData(-1, 3))));
    EXPECT_FALSE(fRule->IsRangeValid(Host::TextRange(fModel, length + 10, 1)));
    EXPECT_FALSE(fRule->IsRangeValid(Host::TextRange()));
}

}  // namespace
