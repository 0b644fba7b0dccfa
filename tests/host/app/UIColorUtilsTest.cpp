// The UI colour utility: UI colours become swatches of a workspace once, and any swatch gives its components.
#include "app/IUIColorUtils.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "support/HostSession.h"
#include "text/IStyles.h"
#include "text/ISwatchList.h"

#include <gtest/gtest.h>

namespace {

// Runs the same checks against a document's database and the session's database.
TEST(UIColorUtils, MakesEachUIColorASwatchOnceInDocumentsAndTheSession) {
    HostSession session;
    Utils<IUIColorUtils> colors;
    ASSERT_TRUE(colors);
    const UIDRef doc = session.NewDocument();
    for (IDataBase* db : {doc.GetDataBase(), session.SessionDataBase()}) {
        for (int32 index : {0, 9, 14, 23}) {
            SCOPED_TRACE(index);
            // The first request makes the swatch in that database.
            const UID swatch = colors->GetUIColorSwatchUID(index, db);
            ASSERT_TRUE(swatch.IsValid());
            // A second request must find the swatch made by the first, not add another.
            EXPECT_EQ(colors->GetUIColorSwatchUID(index, db), swatch) << "made once";
            EXPECT_EQ(colors->GetUIColorIndex(swatch, db), index);
            K2Vector<PMReal> rgb;
            // The swatch list's own components for the index are the reference the swatch is
            // compared with.
            ASSERT_TRUE(ISwatchList::GetUIColor(index, nullptr, &rgb));
            EXPECT_EQ(colors->GetRGBComponents(swatch, db), rgb);
        }
    }
}

TEST(UIColorUtils, AnswersNoneForWhatIsNoUIColor) {
    HostSession session;
    Utils<IUIColorUtils> colors;
    IDataBase* db = session.NewDocument().GetDataBase();
    // -1 and kUIColorCount lie just outside the valid range on either side, and 1000 lies far
    // beyond it.
    for (int32 index : {-1, ISwatchList::kUIColorCount, 1000})
        EXPECT_FALSE(colors->GetUIColorSwatchUID(index, db).IsValid());
    EXPECT_FALSE(colors->GetUIColorSwatchUID(0, nullptr).IsValid());

    // A swatch of the user's own is no UI colour, but has components.
    const UID own = db->NewUID(kSwatchBoss);
    InterfacePtr<ISwatchInfo> info(db, own, UseDefaultIID());
    info->Set(PMString("Paper White"), K2Vector<PMReal>{1.0, 0.98, 0.9});
    EXPECT_EQ(colors->GetUIColorIndex(own, db), -1);
    EXPECT_EQ(colors->GetRGBComponents(own, db), (K2Vector<PMReal>{1.0, 0.98, 0.9}));

    // An invalid UID, a UID never allocated and the root, which exists but is no swatch, all
    // answer -1 and empty components.
    for (UID none : {kInvalidUID, UID(999999), db->GetRootUID()}) {
        EXPECT_EQ(colors->GetUIColorIndex(none, db), -1);
        EXPECT_TRUE(colors->GetRGBComponents(none, db).empty());
    }
    EXPECT_TRUE(colors->GetRGBComponents(own, nullptr).empty());
}

}  // namespace
