// Parcels and wax answer every question totally; the layout hierarchy and the layout utilities.
#include "LayoutTestSupport.h"

#include "font/Face.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"

namespace {

// Two frames of two columns on two pages, with more text than they hold, and a second story.
const char* kOverset = R"({"page": {"width": 300, "height": 150, "margins": 20}, "pages": 2,
    "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
    "masters": [{"name": "A", "frames": [{"bounds": [20, 0, 260, 15]}]}],
    "frames": [{"pages": [1, 2], "columns": 2, "story": "s"}, {"page": 2, "bounds": [20, 120, 100, 20], "story": "t"}],
    "stories": {"s": [{"text": "A line of text that wraps.", "repeat": 40}], "t": ["Other."]}})";

}  // namespace

// kOverset threads story "s" through one two-column frame on each of two pages, which gives four
// parcels; its 40 repeated sentences exceed them, so "s" is overset.
TEST_F(LayoutTest, OversetStartIsTheFirstCharacterNoParcelHolds) {
    Load(kOverset);
    InterfacePtr<ITextParcelList> list = Parcels();
    InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
    ASSERT_EQ(parcels->GetParcelCount(), 4);
    // A parcel index of -1 resolves to the last parcel, the same key as index 3.
    const ParcelKey last = parcels->GetParcelKey(-1);
    EXPECT_EQ(last, parcels->GetParcelKey(3));
    const RangeData held = list->GetParcelTextRange(last);
    EXPECT_TRUE(list->IsOverset());
    // The overset text begins exactly where the last parcel's held range ends.
    EXPECT_EQ(list->GetOversetTextStart(), held.End());
    // The last held character belongs to the last parcel, and the first overset one belongs to
    // none.
    EXPECT_EQ(list->GetParcelContaining(held.End() - 1), last);
    EXPECT_FALSE(list->GetParcelContaining(held.End()).IsValid());
    Utils<ICompositionUtils> utils;
    EXPECT_TRUE(utils->IsStoryOverset(Model()));
    EXPECT_FALSE(utils->IsStoryOverset(Model("t")));
    // Story "t" fits in its small frame, so its list reports -1 instead of an overset index.
    EXPECT_EQ(Parcels("t")->GetOversetTextStart(), -1);
    // Parcels cover the text held without gaps, in order.
    TextIndex next = 0;
    // Walking the keys forward, each parcel must start where the previous one's span ended. The
    // sum then lands on the overset start, so no text is skipped or counted twice.
    for (ParcelKey k = list->GetFirstParcelKey(); k.IsValid(); k = list->GetNextParcelKey(k)) {
        EXPECT_EQ(list->GetParcelTextStart(k), next);
        next += list->GetParcelTextSpan(k);
    }
    EXPECT_EQ(next, list->GetOversetTextStart());
}

// -1, past the end, in overset text, a key of 0 and a key of another story's list all answer "none".
TEST_F(LayoutTest, EveryIndexQueryIsTotal) {
    Load(kOverset);
    InterfacePtr<ITextModel> model = Model();
    InterfacePtr<ITextParcelList> list = Parcels();
    // The overset start and total - 1 both lie in text that no parcel holds, because story "s"
    // overflows.
    const TextIndex overset = list->GetOversetTextStart();
    const TextIndex total = model->TotalLength();
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(model));
    // The probes are negative indices, indices at and beyond the story's end, the first overset
    // character and the last character. Every lookup below must answer "none" for each of them.
    for (TextIndex index : {TextIndex(-1), TextIndex(-2), total, total + 100, overset, total - 1}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(list->GetParcelContaining(index).IsValid());
        EXPECT_FALSE(InterfacePtr<IParcel>(LayoutUtils::QueryParcelContaining(model, index)));
        EXPECT_FALSE(InterfacePtr<IWaxLine>(wax->QueryWaxLine(index)));
        auto it = wax->NewWaxIterator();
        // Starting the iterator at an index that has no line gives null, and stepping on from
        // there also gives null.
        EXPECT_EQ(it->GetFirstWaxLine(index), nullptr);
        EXPECT_EQ(it->GetNextWaxLine(), nullptr);
        EXPECT_EQ(frames->GetFrameIndexContaining(index), -1);
    }
    InterfacePtr<ITextParcelList> other = Parcels("t");
    InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
    // The probes are a default key, a key from story "t"'s own list, and a large key that names no
    // parcel.
    for (ParcelKey key : {ParcelKey(), other->GetFirstParcelKey(), ParcelKey(0xFFFFFFF0)}) {
        SCOPED_TRACE(key);
        // For a key the list does not own, every query gives the empty result: an empty range,
        // start -1, span 0, no neighbours, not damaged, no parcel and index -1.
        EXPECT_EQ(list->GetParcelTextRange(key), RangeData());
        EXPECT_EQ(list->GetParcelTextStart(key), -1);
        EXPECT_EQ(list->GetParcelTextSpan(key), 0);
        EXPECT_FALSE(list->GetNextParcelKey(key).IsValid());
        EXPECT_FALSE(list->GetPreviousParcelKey(key).IsValid());
        EXPECT_FALSE(list->IsDamaged(key));
        EXPECT_FALSE(InterfacePtr<IParcel>(parcels->QueryParcel(key)));
        EXPECT_EQ(parcels->GetParcelIndex(key), -1);
    }
    // With four parcels, index 4 is past the end. Only -1 is accepted as an alias for the last
    // parcel, so -2 finds nothing.
    EXPECT_FALSE(parcels->GetParcelKey(4).IsValid());
    EXPECT_FALSE(parcels->GetParcelKey(-2).IsValid());
    // Text indices outside the story give no parcel list.
    EXPECT_FALSE(InterfacePtr<ITextParcelList>(LayoutUtils::QueryTextParcelList(model, -1)));
    EXPECT_FALSE(InterfacePtr<ITextParcelList>(LayoutUtils::QueryTextParcelList(model, total)));
}

TEST_F(LayoutTest, ColumnParcelsKnowTheirFrameAndPage) {
    Load(kOverset);
    InterfacePtr<ITextModel> model = Model();
    InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(model));
    ASSERT_EQ(frames->GetFrameCount(), 2);
    Utils<ILayoutUtils> layout;
    Utils<IPageItemTypeUtils> types;
    UID firstPage;
    // Story "s" has two frames, one per page. The frame of story "t" is not in this frame list.
    for (int32 f = 0; f < 2; ++f) {
        InterfacePtr<IMultiColumnTextFrame> frame(frames->QueryNthFrame(f));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetFrameIndex(), f);
        EXPECT_EQ(frame->GetTextModelUID(), fBuilt.Story("s"));
        // The frame's first character maps back to the frame's own index.
        EXPECT_EQ(frames->GetFrameIndexContaining(frame->TextStart()), f);
        InterfacePtr<IHierarchy> h(frame, UseDefaultIID());
        ASSERT_EQ(h->GetChildCount(), 2);
        for (int32 c = 0; c < 2; ++c) {
            // Each hierarchy child of the multi-column frame is a column parcel, looked up by its
            // UID in the database.
            InterfacePtr<IParcel> parcel(fDB, h->GetChildUID(c), UseDefaultIID());
            ASSERT_TRUE(parcel);
            EXPECT_EQ(GetClass(parcel), kFrameItemBoss);
            EXPECT_EQ(parcel->GetFrameUID(), ::GetUID(frame));
            EXPECT_TRUE(parcel->GetParcelKey().IsValid());
            InterfacePtr<ITextFrameColumn> column(parcel->QueryFrame());
            EXPECT_EQ(column->GetColumnIndex(), c);
            EXPECT_EQ(column->GetTextModelUID(), fBuilt.Story("s"));
            InterfacePtr<IParcelContainer> container(parcel->QueryParcelContainer());
            // A parcel's index in its container matches its column order c, and its tiler bounds
            // equal that column's bounds.
            EXPECT_EQ(container->GetParcelIndex(parcel->GetParcelKey()), c);
            EXPECT_EQ(container->GetBandValue(c), 0);
            InterfacePtr<ITextTiler> tiler(parcel, UseDefaultIID());
            EXPECT_EQ(tiler->GetBounds(), frame->GetColumnBounds(c));
        }
        // The spline holding the frame is a text frame; its page is the page it stands on.
        InterfacePtr<IHierarchy> spline(h->QueryParent());
        // The type utilities take a UIDRef, so one is built from the spline's UID.
        const UIDRef splineRef(fDB, ::GetUID(spline));
        EXPECT_EQ(types->GetPageItemType(splineRef), IPageItemTypeUtils::kTextFrame);
        EXPECT_FALSE(types->IsGroup(splineRef));
        // These frames stand on document pages, not master pages.
        EXPECT_FALSE(types->IsOnMasterPage(h));
        const UID page = layout->GetOwnerPageUID(h);
        EXPECT_TRUE(page.IsValid());
        // The first frame's page is kept. The second frame must be on a different page, since "s"
        // runs over pages 1 and 2.
        if (f == 0)
            firstPage = page;
        else
            EXPECT_NE(page, firstPage);
    }
}

// document -> spreads -> layers (0: pages) -> page items -> multi-column item -> columns; master items.
TEST_F(LayoutTest, HierarchyLeadsFromSpreadsToColumns) {
    Load(kOverset);
    InterfacePtr<ISpreadList> spreads(fDB, fDB->GetRootUID(), UseDefaultIID());
    InterfacePtr<ILayerList> layers(fDB, fDB->GetRootUID(), UseDefaultIID());
    // Two pages with one page per spread give two spreads. There are two layers, and layer 1 holds
    // the page items.
    ASSERT_EQ(spreads->GetSpreadCount(), 2);
    ASSERT_EQ(layers->GetCount(), 2);
    Utils<IPageItemTypeUtils> types;
    int32 textFrames = 0;
    for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
        InterfacePtr<IHierarchy> spread(fDB, spreads->GetNthSpreadUID(s), UseDefaultIID());
        InterfacePtr<ISpread> sp(spread, UseDefaultIID());
        ASSERT_EQ(spread->GetChildCount(), 2);
        // Child 1 of a spread is that spread's layer for document layer 1.
        EXPECT_EQ(sp->QueryLayerUID(layers->GetNthLayerUID(1)), spread->GetChildUID(1));
        EXPECT_EQ(sp->GetNumPages(), 1);
        InterfacePtr<IPage> page(fDB, sp->GetNthPageUID(0), UseDefaultIID());
        ASSERT_TRUE(page);
        // Every page in kOverset uses master "A".
        InterfacePtr<IMasterSpread> master(fDB, page->GetMasterSpreadUID(), UseDefaultIID());
        ASSERT_TRUE(master);
        EXPECT_EQ(master->GetName(), PMString("A"));
        InterfacePtr<IHierarchy> layer(spread->QueryChild(1));
        // Items on layer 1 must report the spread and layer they sit in. Items that are not text
        // frames are skipped before the column checks.
        for (int32 i = 0; i < layer->GetChildCount(); ++i) {
            InterfacePtr<IHierarchy> item(layer->QueryChild(i));
            EXPECT_EQ(item->GetSpreadUID(), ::GetUID(spread));
            EXPECT_EQ(item->GetLayerUID(), ::GetUID(layer));
            if (types->GetPageItemType(UIDRef(fDB, ::GetUID(item))) != IPageItemTypeUtils::kTextFrame) continue;
            ++textFrames;
            // A text frame's first child is the multi-column item, and that item's first child is
            // a column tied to a story.
            InterfacePtr<IHierarchy> mc(item->QueryChild(0));
            EXPECT_EQ(GetClass(mc), kMultiColumnItemBoss);
            InterfacePtr<IHierarchy> column(mc->QueryChild(0));
            InterfacePtr<ITextFrameColumn> tfc(column, UseDefaultIID());
            EXPECT_TRUE(tfc && tfc->GetTextModelUID().IsValid());
        }
    }
    // Three text frames: story "s"'s frame on each of the two spreads, plus the frame of story "t"
    // on page 2.
    EXPECT_EQ(textFrames, 3);
    // The master's frame lies on a master page.
    InterfacePtr<IMasterSpreadList> masters(fDB, fDB->GetRootUID(), UseDefaultIID());
    // Master spread 0 is "A". Its layer 1 holds the one master frame from kOverset.
    InterfacePtr<IHierarchy> master(fDB, masters->GetNthMasterSpreadUID(0), UseDefaultIID());
    InterfacePtr<IHierarchy> masterLayer(master->QueryChild(1));
    InterfacePtr<IHierarchy> masterItem(masterLayer->QueryChild(0));
    EXPECT_TRUE(types->IsOnMasterPage(masterItem));
    // The master item's spread UID resolves to a master spread, not a document spread.
    EXPECT_TRUE(InterfacePtr<IMasterSpread>(fDB, masterItem->GetSpreadUID(), UseDefaultIID()));
}

// With pages side by side, a master has two pages as the spreads do, and a frame on its second page lies there,
// whether "pagesPerSpread" comes before or after the masters in the description.
TEST_F(LayoutTest, AMasterOfFacingPagesHasAPageForEachSide) {
    // The same description is loaded twice, with the "pagesPerSpread" key placed before the
    // masters and then after them.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "pagesPerSpread first" : "masters first");
        const std::string spread = R"("pagesPerSpread": 2,)";
        Load("{" + (first ? spread : "") + R"("masters": [{"name": "A", "frames": [{"page": 2, "story": "head"}]}],)" +
             (first ? "" : spread) + R"("pages": 2, "frames": [{"pages": [1, 2], "story": "s"}],
             "stories": {"s": ["Body."], "head": ["Head."]}})");
        InterfacePtr<IMasterSpreadList> masters(fDB, fDB->GetRootUID(), UseDefaultIID());
        InterfacePtr<ISpread> master(fDB, masters->GetNthMasterSpreadUID(0), UseDefaultIID());
        ASSERT_TRUE(master);
        // With two pages per spread, the master also gets two pages, whichever key is read first.
        ASSERT_EQ(master->GetNumPages(), 2);
        // Story "head" is set only in the master frame, so the parcel holding its index 0 is that
        // frame's column.
        InterfacePtr<IParcel> parcel(LayoutUtils::QueryParcelContaining(Model("head"), 0));
        ASSERT_TRUE(parcel);
        Utils<ILayoutUtils> layout;
        // The frame's owner page is the master's page at index 1, which matches the 1-based
        // "page": 2.
        EXPECT_EQ(layout->GetOwnerPageRef(UIDRef(fDB, parcel->GetFrameUID())).GetUID(), master->GetNthPageUID(1));
    }
}

// A graphic frame with a rectangular wrap below the text shortens the column; one covering half the column
// narrows the lines beside it.
TEST_F(LayoutTest, TextWrapShortensAndNarrowsColumns) {
    // A 240-point page with 20-point margins gives a single 200-point-wide column, filled by 30
    // repetitions of a sentence.
    const std::string base = R"({"page": {"width": 240, "height": 300, "margins": 20},
        "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
        "frames": [{"story": "s"}],
        "stories": {"s": [{"text": "Words that fill the column from top to bottom.", "repeat": 30}]})";
    Load(base + "}");
    const auto plain = Lines();
    // This is the number of lines the first parcel holds when nothing wraps.
    const int32 held = LinesPerParcel().at(0);
    // The graphic spans the page's width from page y 200 down, with a wrap offset of 0.
    Load(base + R"(, "graphics": [{"bounds": [0, 200, 240, 100], "wrap": 0}]})");
    const int32 shortened = LinesPerParcel().at(0);
    EXPECT_LT(shortened, held);
    for (const auto& l : Lines()) EXPECT_LT(l.y, 180 + 1e-6);  // above the picture (frame top 20, picture at 200)
    InterfacePtr<IParcel> parcel(LayoutUtils::QueryParcelContaining(Model(), 0));
    InterfacePtr<IMultiColumnTextFrame> frame(fDB, parcel->GetFrameUID(), UseDefaultIID());
    InterfacePtr<ITextWrapRefs> wraps(frame, UseDefaultIID());
    UIDList refs(fDB);
    // The graphic counts as exactly one wrap reference among spread items.
    EXPECT_EQ(wraps->GetWrapRefs(parcel->GetParcelKey(), ITextWrapRefs::kSpreadItems, &refs), 1);
    // The wrap top is given in frame coordinates: page y 200 minus frame top 20 gives 180.
    EXPECT_NEAR(wraps->GetWrapTop(refs[0], parcel->GetParcelKey()), 180, 1e-9);
    // No master items wrap this column. The refs list is reused here.
    EXPECT_EQ(wraps->GetWrapRefs(parcel->GetParcelKey(), ITextWrapRefs::kMasterItems, &refs), 0);

    // This graphic sits at page x 120, y 60 and is 120 by 60, with an offset of 6. It covers the
    // column's right half from frame x 100, over frame y 40 to 100.
    Load(base + R"(, "graphics": [{"bounds": [120, 60, 120, 60], "wrap": 6}]})");
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    auto it = wax->NewWaxIterator();
    int32 narrowed = 0;
    for (IWaxLine* l = it->GetFirstWaxLine(0); l; l = it->GetNextWaxLine()) {
        const PMRect b = InterfacePtr<IWaxLineShape>(l, UseDefaultIID())->GetBounds();
        // Frame y 40 comes from page y 60 minus the frame top of 20. Frame y 100 comes from page y
        // 120 minus 20. The offset of 6 widens this band on both sides.
        const bool beside = b.Bottom() > 40 - 6 && b.Top() < 100 + 6;  // the wrap area in frame coordinates
        if (beside) {
            ++narrowed;
            // Beside the graphic, the room left is frame x 100 minus the offset of 6, so 94
            // points.
            EXPECT_LE(l->GetWidth(IWaxLine::kAvailableWidth), 100 - 6 + 1e-6);
        } else {
            // Lines away from the graphic keep the full 200-point column width.
            EXPECT_NEAR(l->GetWidth(IWaxLine::kAvailableWidth), 200, 1e-9);
        }
    }
    // The widened band spans 72 points, room for several lines at 12-point leading.
    EXPECT_GT(narrowed, 3);
    // Narrowing only part of the column takes away no more lines than the full-width wrap at the
    // bottom did.
    EXPECT_GE(LinesPerParcel().at(0), shortened);
}

// A master's wrapping graphic keeps the text of every page the master is applied to off its area, as the same
// graphic on each of those pages would: on spreads of two pages, the graphic of the master's right-hand page
// wraps the document's right-hand pages only, and the column's wrap references name it, placed on the page.
TEST_F(LayoutTest, AMastersWrapActsOnThePagesItIsAppliedTo) {
    // This is a spread of two 200-point pages, with story "s" threaded through frames on pages 1
    // to 4.
    const std::string base = R"({"page": {"width": 200, "height": 200, "margins": 20}, "pagesPerSpread": 2,
        "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
        "frames": [{"pages": [1, 4], "story": "s"}],
        "stories": {"s": [{"text": "Words that fill the column from top to bottom.", "repeat": 40}]}, )";
    // In page coordinates the graphic is at x 20, y 110, 160 wide and 70 high, and it wraps text.
    const std::string graphic = R"("bounds": [20, 110, 160, 70], "wrap": true)";
    // The graphic is on the master's page 2, its right-hand page, and master "A" is applied to all
    // four pages.
    Load(base + R"("masters": [{"name": "A", "graphics": [{"page": 2, )" + graphic + R"(}]}],
                   "pages": {"count": 4, "master": "A"}})");
    const std::vector<int32> fromMaster = LinesPerParcel();
    // For comparison, the same graphic is placed directly on document pages 2 and 4, the
    // right-hand pages.
    Load(base + R"("pages": 4, "graphics": [{"page": 2, )" + graphic + R"(}, {"page": 4, )" + graphic + "}]}");
    // Each parcel must hold the same number of lines in both layouts.
    EXPECT_EQ(fromMaster, LinesPerParcel());
    ASSERT_EQ(fromMaster.size(), 4u);
    EXPECT_LT(fromMaster[1], fromMaster[0]) << "the right-hand page is wrapped, the left-hand one is not";
    // Page 3 is a left-hand page, so it holds as many lines as page 1.
    EXPECT_EQ(fromMaster[2], fromMaster[0]);

    // The master layout is loaded again, because the previous Load replaced it.
    Load(base + R"("masters": [{"name": "A", "graphics": [{"page": 2, )" + graphic + R"(}]}],
                   "pages": {"count": 4, "master": "A"}})");
    // Parcel 0 is on left-hand page 1 and parcel 1 on right-hand page 2, so the expected number of
    // master wrap references equals the index.
    for (int32 index : {0, 1}) {
        InterfacePtr<ITextParcelList> list = Parcels();
        InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
        InterfacePtr<IParcel> parcel(parcels->QueryParcel(parcels->GetParcelKey(index)));
        InterfacePtr<IMultiColumnTextFrame> frame(fDB, parcel->GetFrameUID(), UseDefaultIID());
        InterfacePtr<ITextWrapRefs> wraps(frame, UseDefaultIID());
        UIDList refs(fDB);
        // The graphic exists only on the master, so no spread item wraps the column.
        EXPECT_EQ(wraps->GetWrapRefs(parcel->GetParcelKey(), ITextWrapRefs::kSpreadItems, &refs), 0);
        EXPECT_EQ(wraps->GetWrapRefs(parcel->GetParcelKey(), ITextWrapRefs::kMasterItems, &refs), index);
        if (index == 0) continue;
        EXPECT_NEAR(wraps->GetWrapTop(refs[0], parcel->GetParcelKey()), 90, 1e-9);  // page y 110, frame top 20
        PMMatrix move;
        // The wrap matrix places the master's graphic on the document page. The test checks that
        // this keeps the graphic's top at the same y.
        ASSERT_TRUE(wraps->GetWrapMatrix(refs[0], parcel->GetParcelKey(), &move));
        InterfacePtr<IWrapBounds> onMaster(fDB, refs[0], UseDefaultIID());
        EXPECT_NEAR(move.Transform(onMaster->GetWrapBounds()).Top(), onMaster->GetWrapBounds().Top(), 1e-9);
    }
}

// However many wrap areas stand in the column, a line is never set inside one: it goes below them all.
TEST_F(LayoutTest, ALineGoesBelowEveryWrapAreaItMeets) {
    std::string stripes;
    for (int i = 0; i < 10; ++i)  // 1-point stripes across the column, 10 points apart, from the frame's top
        stripes += std::string(i ? ", " : "") + R"({"bounds": [20, )" + std::to_string(20 + 10 * i) +
                   R"(, 260, 1], "wrap": true})";
    // Each stripe spans page x 20 to 280, the width inside the margins, so every column position
    // is covered.
    Load(R"({"page": {"width": 300, "height": 200, "margins": 20}, "graphics": [)" + stripes +
         R"(], "frames": [{"story": "s"}], "stories": {"s": ["one two three four five six"]}})");
    const auto lines = Lines();
    // The short text fits on one line and is not overset, so that line found room below all ten
    // stripes.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(Parcels()->IsOverset());
    // The last stripe ends 91 points below the frame's top; the line's baseline lies below it by its ascent.
    EXPECT_GT(lines[0].y, 91 + 5);
}

// Wax lines and runs: runs cover their line, one glyph per character, widths and positions in points, the
// font's space glyph, never on a path; the iterator walks both ways.
TEST_F(LayoutTest, WaxRunsDescribeTheirGlyphs) {
    // Two paragraphs are justified at 10 points. The middle run uses a 14-point character style in
    // another face, so the first paragraph wraps into runs of different faces.
    Load(R"({"page": {"width": 240, "height": 300, "margins": 20},
             "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify"}}, "defaultStyle": "Body",
             "characterStyles": {"Big": {"size": 14, "font": "DejaVu Sans"}},
             "frames": [{"story": "s"}],
             "stories": {"s": [{"runs": ["Some words in one face, ", {"text": "others in another", "style": "Big"},
                                         " and more of the first face to fill a second line."]}, "Short."]}})");
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    auto it = wax->NewWaxIterator();
    std::vector<TextIndex> forward;
    // The forward walk records each line's origin for the backward walk to match.
    for (IWaxLine* line = it->GetFirstWaxLine(0); line; line = it->GetNextWaxLine()) {
        forward.push_back(line->TextOrigin());
        TextIndex next = line->TextOrigin();
        double width = 0;
        ASSERT_GT(line->GetRunCount(), 0);
        for (int32 r = 0; r < line->GetRunCount(); ++r) {
            InterfacePtr<IWaxRun> run(line->QueryRun(r));
            // Each run must start where the previous one ended, so a line's runs are contiguous.
            EXPECT_EQ(run->TextOrigin(), next);
            next += run->GetCharCount();
            InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
            InterfacePtr<IWaxRenderData> render(run, UseDefaultIID());
            InterfacePtr<ITextOnPath> path(run, UseDefaultIID());
            InterfacePtr<IGlyphBounds> bounds(run, UseDefaultIID());
            ASSERT_TRUE(glyphs && render && path && bounds);
            EXPECT_EQ(glyphs->GetGlyphCount(), run->GetCharCount());
            EXPECT_FALSE(path->IsOnPath());
            // The run's space glyph at index 0 is its face's space glyph.
            EXPECT_EQ(render->GetSpaceGlyph(0), render->GetFace()->SpaceGlyph());
            EXPECT_EQ(InterfacePtr<IWaxLine>(run->QueryWaxLine()).get(), line);
            // IsLastRun is true only for the line's final run.
            EXPECT_EQ(line->IsLastRun(run) != 0, r == line->GetRunCount() - 1);
            const PMReal* xs = glyphs->GetGlyphXPositions();
            const PMReal* ws = glyphs->GetGlyphWidths();
            // Consecutive glyph x positions differ by the earlier glyph's width, within half a
            // point.
            for (int32 g = 1; g < glyphs->GetGlyphCount(); ++g) EXPECT_NEAR(xs[g] - xs[g - 1], ws[g - 1], 0.5);
            // A run's glyph bounds are exactly as wide as its total glyph width.
            EXPECT_NEAR(bounds->GetBounds().Width(), glyphs->GetTotalWidth(0), 1e-9);
            width += glyphs->GetTotalWidth(0);
        }
        // Together, the runs cover exactly the line's text span.
        EXPECT_EQ(next, line->TextOrigin() + line->GetTextSpan());
        // Trailing spaces hang outside the content width.
        EXPECT_GE(width + 1e-6, line->GetWidth(IWaxLine::kContentWidth));
        InterfacePtr<IWaxLineShape> shape(line, UseDefaultIID());
        // A line shape's bottom lies one descent below the line's baseline y.
        EXPECT_NEAR(shape->GetBounds().Bottom() - line->GetYPosition(), line->GetDescent(), 1e-9);
    }
    // The first paragraph takes at least two lines and "Short." takes one.
    ASSERT_GE(forward.size(), 3u);
    std::vector<TextIndex> backward;
    // The walk goes back from the iterator's current line, putting each origin at the front. It
    // stops at origin 0, so the list rebuilds the forward order.
    for (IWaxLine* line = it->GetCurrentWaxLine(); line; line = it->GetPrevWaxLine()) {
        backward.insert(backward.begin(), line->TextOrigin());
        if (line->TextOrigin() == 0) break;
    }
    EXPECT_EQ(backward, forward);
}
