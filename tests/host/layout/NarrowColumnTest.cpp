// Columns narrower than a glyph: no line reaches past its column; what cannot be set there is overset.
#include "LayoutTestSupport.h"

#include "layout/IParcel.h"

namespace {

// Each case gives a frame width and whether the whole story should end up overset. The text is set
// at 24 points, so widths of 6 and 15 expect no line at all, while 30 and 60 expect lines that
// still stay inside the column.
struct NarrowCase {
    double width;  // of the frame
    bool allOverset;
};

TEST_F(LayoutTest, LinesNeverReachPastANarrowColumn) {
    for (const NarrowCase& c :
         {NarrowCase{6, true}, NarrowCase{15, true}, NarrowCase{30, false}, NarrowCase{60, false}}) {
        SCOPED_TRACE(c.width);
        // The width becomes the third bounds value, so the frame starts at 20,20 and is c.width
        // wide and 360 high.
        Load(R"({"page": {"width": 200, "height": 400, "margins": 20},
                 "paragraphStyles": {"Body": {"size": 24, "leading": 26, "hyphenate": true}}, "defaultStyle": "Body",
                 "frames": [{"bounds": [20, 20, )" +
             std::to_string(c.width) + R"(, 360], "story": "s"}],
                 "stories": {"s": ["Wide words overflow"]}})");
        InterfacePtr<ITextModel> model = Model();
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
        auto it = wax->NewWaxIterator();
        int32 lines = 0;
        // The loop counts every wax line from index 0 and checks that none ends right of the
        // width, with 1e-3 of slack.
        for (IWaxLine* l = it->GetFirstWaxLine(0); l; l = it->GetNextWaxLine(), ++lines) {
            InterfacePtr<IWaxLineShape> shape(l, UseDefaultIID());
            EXPECT_LE(shape->GetBounds().Right(), c.width + 1e-3) << "line at " << l->TextOrigin();
        }
        const TextIndex overset = Parcels()->GetOversetTextStart();
        // When nothing fits, the overset text starts at 0 and no wax line exists; when something
        // fits, both are false.
        EXPECT_EQ(overset == 0, c.allOverset) << "overset from " << overset;
        EXPECT_EQ(lines == 0, c.allOverset);
    }
}

}  // namespace
