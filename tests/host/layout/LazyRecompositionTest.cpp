// Lazy recomposition against composition from scratch: whatever a change leaves composed, reused or shifted, the
// layout equals the one a fresh composition of the same text gives (the table of single edits is in
// DamageTest.cpp). Here: lines held across an edit, a copy-fit step on the sample book, and a seeded random walk
// of inserts, deletes, attribute changes, aborts and undos with partial queries in between.
#include "LayoutTestSupport.h"
#include "support/GeneratedDocument.h"

#include "cmd/CmdIDs.h"
#include "layout/IHierarchy.h"
#include "layout/LayoutInternal.h"
#include "layout/StoryLayout.h"
#include "layout/Wax.h"
#include "text/IStoryThreads.h"

#include <functional>
#include <random>
#include <sstream>

namespace {

using host::layout::GetStoryLayout;
using host::layout::StoryLayout;
using host::layout::ThreadLayout;

const char* kParagraph =
    "Copy fitting nudges tracking and spacing in small steps until a paragraph loses its last short line, "
    "and composition must answer each step at once.";

// Justified paragraphs in two-column frames on `pages` pages; `notes` puts a footnote in every fifth.
std::string Columns(int32 pages, int32 paragraphs, bool notes = false) {
    std::string paras;
    for (int32 i = 0; i < paragraphs; ++i) {
        if (notes && i % 5 == 2)
            paras += std::string(R"({"runs": [")") + kParagraph + R"(", {"footnote": "A note at the foot."}]},)";
        else
            paras += std::string("\"") + kParagraph + "\",";
    }
    paras.pop_back();
    return R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": )" + std::to_string(pages) + R"(,
               "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify", "spaceAfter": 3}},
               "defaultStyle": "Body", "frames": [{"pages": [1, )" +
           std::to_string(pages) + R"(], "columns": 2, "story": "s"}],
               "stories": {"s": [)" +
           paras + "]}}";
}

// Every line of a story's composition, thread by thread, with its parcel named by its place (the n-th column
// of the primary text; footnotes and cells by the column they sit in), so that two compositions compare.
std::string Snapshot(StoryLayout& layout) {
    std::ostringstream out;
    ThreadLayout* primary = layout.Primary();
    layout.ComposeEverything();
    ITextModel* model = layout.Model();
    if (!model || !primary) return "no story";
    std::map<UID, size_t> columnIndex;
    for (size_t i = 0; i < primary->parcels.size(); ++i) columnIndex[primary->parcels[i]->area.column] = i;
    auto line = [&](const host::layout::WaxLine& l) {
        out << " " << l.TextOrigin() << "+" << l.GetTextSpan() << "@" << l.GetXPosition().Get() << ","
            << l.GetYPosition().Get() << "w" << l.GetWidth(IWaxLine::kContentWidth).Get()
            << (l.GetKeepsViolated() ? "kv" : "") << (l.IsFirstLineOfParagraph() ? "f" : "")
            << (l.IsLastLineOfParagraph() ? "l" : "");
    };
    for (size_t i = 0; i < primary->parcels.size(); ++i) {
        const auto& p = primary->parcels[i];
        out << "column " << i << " [" << p->start << "," << p->start + p->span << "):";
        for (const auto& l : p->lines) line(*l);
        out << "\n";
    }
    for (int32 n = 1; n < model->CountStoryThreads(); ++n) {
        StoryThreadInfo info;
        if (!model->GetNthStoryThread(n, &info)) break;
        ThreadLayout* t = layout.ThreadOf(info.dictUID, info.key);
        if (!t || t->parcels.empty() || !t->parcels.front()->placed) continue;
        const auto& p = t->parcels.front();
        out << "thread " << n << " in column " << columnIndex[p->area.column] << ":";
        for (const auto& l : p->lines) line(*l);
        out << "\n";
    }
    return out.str();
}

// Paragraphs that slide from column to column: frames of two, one and three columns (three widths), heads that keep
// with the next paragraph, justified bodies that keep their first and last two lines, footnotes with `notes` and
// lines on the baseline grid with `grid`.
std::string MixedColumns(bool notes, bool grid) {
    std::string paras;
    for (int32 i = 0; i < 30; ++i) {
        if (i % 6 == 0)
            paras += R"({"style": "Head", "text": "A head of two words"},)";
        else if (notes && i % 4 == 1)
            paras +=
                std::string(R"({"runs": [")") + kParagraph + R"(", {"footnote": "A note at the foot."}, " More."]},)";
        else
            paras += std::string("\"") + kParagraph + "\",";
    }
    paras.pop_back();
    return R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": 4,)" +
           std::string(grid ? R"("baselineGrid": {"start": 20, "increment": 13},)" : "") + R"(
               "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify", "spaceAfter": 3,
                                            "keepLines": {"first": 2, "last": 2})" +
           (grid ? R"(, "grid": "baseline")" : "") + R"(},
                                   "Head": {"size": 13, "leading": 15, "spaceBefore": 6, "keepWithNext": 2}},
               "defaultStyle": "Body",
               "frames": [{"page": 1, "columns": 2, "story": "s"}, {"page": 2, "columns": 1, "story": "s"},
                          {"page": 3, "columns": 3, "story": "s"}, {"page": 4, "columns": 2, "story": "s"}],
               "stories": {"s": [)" +
           paras + "]}}";
}

// Frames that a random walk resizes: those of the story's frame list.
UIDRef SplineOfFrame(IDataBase* db, UID frameList, int32 n) {
    InterfacePtr<IFrameList> frames(db, frameList, UseDefaultIID());
    InterfacePtr<IHierarchy> frame(db, frames ? frames->GetNthFrameUID(n) : kInvalidUID, UseDefaultIID());
    return frame ? UIDRef(db, frame->GetParentUID()) : UIDRef();
}

// Moves the bottom of the n-th frame of the story by `by` points (a frame keeps at least a line's height).
ErrorCode MoveFrameBottom(IDataBase* db, UID frameList, int32 n, double by) {
    const UIDRef spline = SplineOfFrame(db, frameList, n);
    InterfacePtr<IGeometry> geometry(spline, UseDefaultIID());
    if (!geometry) return kFailure;
    PMRect bounds = geometry->GetBounds();
    bounds.Bottom(std::max(bounds.Top().Get() + 20, bounds.Bottom().Get() + by));
    return LayoutCmdUtils::SetBounds(spline, bounds);
}

class LazyRecomposition : public LayoutTest {
public:
    UID FrameList() const {
        InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(Model()));
        return frames ? ::GetUID(frames) : kInvalidUID;
    }
    // The story's layout as it stands (composing what is damaged) and as a fresh composition gives it.
    void ExpectSameAsFromScratch(const std::string& what) {
        StoryLayout* lazy = GetStoryLayout(Model());
        ASSERT_TRUE(lazy);
        StoryLayout fresh(fDB, FrameList());
        const std::string expected = Snapshot(fresh);
        ASSERT_EQ(Snapshot(*lazy), expected) << what;
    }
    ErrorCode Insert(TextIndex at, const std::u32string& text) {
        InterfacePtr<ITextModelCmds> cmds(Model(), UseDefaultIID());
        InterfacePtr<ICommand> c(cmds->InsertCmd(at, text));
        return CmdUtils::ProcessCommand(c);
    }
    ErrorCode Delete(TextIndex at, int32 length) {
        InterfacePtr<ITextModelCmds> cmds(Model(), UseDefaultIID());
        InterfacePtr<ICommand> c(cmds->DeleteCmd(at, length));
        return CmdUtils::ProcessCommand(c);
    }
    ErrorCode Replace(TextIndex at, const std::u32string& text) {
        InterfacePtr<ITextModelCmds> cmds(Model(), UseDefaultIID());
        InterfacePtr<ICommand> c(cmds->ReplaceCmd(at, static_cast<int32>(text.size()), text));
        return CmdUtils::ProcessCommand(c);
    }
    ErrorCode Track(TextIndex at, double tracking) {
        const auto [start, end] = Paragraph(at);
        return Apply(start, end, {{kTextAttrTrackingBoss, tracking}}, kCharAttrStrandBoss);
    }
    // The first text index of the n-th column of the story's primary text.
    TextIndex ColumnStart(int32 n) const {
        InterfacePtr<ITextParcelList> list = Parcels();
        InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
        return list->GetParcelTextStart(parcels->GetParcelKey(n));
    }
    // Composes through the line holding `at` only (a query in the middle of the story leaves the rest damaged).
    void QueryAt(TextIndex at) {
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(at));
    }
    void Walk(const std::string& document, uint32 seed, int32 steps, bool frames);
};

// A line held across an edit still names the text it holds, in the parcel holding the change, after it, and
// in a parcel whose start the deletion removed.
TEST_F(LazyRecomposition, HeldLinesFollowTheirText) {
    Load(Columns(4, 40));
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    const TextIndex columnStart = ColumnStart(2);
    std::vector<std::pair<InterfacePtr<IWaxLine>, TextIndex>> held;
    for (TextIndex at : {columnStart - 60, columnStart + 30, columnStart + 90, ColumnStart(3) + 10}) {
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(at));
        ASSERT_TRUE(line);
        held.emplace_back(line, line->TextOrigin());
    }
    // Lines that started in the deleted text start where it was.
    const TextIndex from = columnStart - 20;
    auto moved = [&](TextIndex origin) { return origin < from ? origin : std::max(from, origin - 40); };
    ASSERT_EQ(Delete(from, 40), kSuccess);
    for (const auto& [line, origin] : held) EXPECT_EQ(line->TextOrigin(), moved(origin)) << "held at " << origin;
    ExpectSameAsFromScratch("after the deletion");
    for (const auto& [line, origin] : held)
        EXPECT_EQ(line->TextOrigin(), moved(origin)) << "composed, held at " << origin;
}

// A line that recomposition replaces while a client holds it (through an interface pointer, or as a walk's
// current line) still names its story and its text, and a run held still answers its glyphs.
TEST_F(LazyRecomposition, ReplacedLinesStillAnswerTheirHolders) {
    Load(Columns(3, 24));
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    const TextIndex at = ColumnStart(1) + 30;
    InterfacePtr<IWaxLine> held(wax->QueryWaxLine(at));
    ASSERT_TRUE(held);
    const TextIndex heldOrigin = held->TextOrigin();
    InterfacePtr<IWaxRun> heldRun(held->QueryRun(held->GetRunCount() - 1));
    ASSERT_TRUE(heldRun);
    const TextIndex runOrigin = heldRun->TextOrigin();
    InterfacePtr<IWaxGlyphs> heldGlyphs(heldRun, UseDefaultIID());
    const std::vector<uint32> glyphs(heldGlyphs->GetGlyphIDs(),
                                     heldGlyphs->GetGlyphIDs() + heldGlyphs->GetGlyphCount());
    auto walk = wax->NewWaxIterator();
    IWaxLine* current = walk->GetFirstWaxLine(ColumnStart(2) + 10);
    ASSERT_TRUE(current);
    const TextIndex currentOrigin = current->TextOrigin();

    // Wider letters throughout: every line is set again, and every column but the first starts elsewhere.
    ASSERT_EQ(Apply(0, Model()->GetPrimaryStoryThreadSpan(), {{kTextAttrTrackingBoss, 0.05}}, kCharAttrStrandBoss),
              kSuccess);
    GetStoryLayout(Model())->ComposeEverything();
    ASSERT_NE(ColumnStart(1), at - 30);
    InterfacePtr<IWaxLine> replacement(wax->QueryWaxLine(at));
    ASSERT_TRUE(replacement);
    ASSERT_NE(replacement.get(), held.get()) << "the held line was not replaced";

    for (IWaxLine* line : {held.get(), walk->GetCurrentWaxLine()}) {
        InterfacePtr<ITextModel> model(line->QueryTextModel());
        EXPECT_EQ(model.get(), Model().get());
    }
    EXPECT_EQ(held->TextOrigin(), heldOrigin);
    EXPECT_EQ(heldRun->TextOrigin(), runOrigin);
    EXPECT_TRUE(held->IsLastRun(heldRun));
    EXPECT_EQ(std::vector<uint32>(heldGlyphs->GetGlyphIDs(), heldGlyphs->GetGlyphIDs() + heldGlyphs->GetGlyphCount()),
              glyphs);
    EXPECT_EQ(walk->GetCurrentWaxLine()->TextOrigin(), currentOrigin);
    ExpectSameAsFromScratch("after the change");
}

// Tracking applied to a whole paragraph of the sample book, as a copy-fit step does it.
TEST_F(LazyRecomposition, TrackingAParagraphOfTheSampleBook) {
    std::string message;
    ASSERT_EQ(host::desc::ReadFile(std::string(CORVANE_SOURCE_DIR) + "/examples/sample-book.json", &fBuilt, &message),
              kSuccess)
        << message;
    fDB = fBuilt.document.GetDataBase();
    InterfacePtr<ITextModel> model = Model("book");
    ASSERT_TRUE(model);
    ASSERT_GT(model->GetPrimaryStoryThreadSpan(), 89377);
    StoryLayout* lazy = GetStoryLayout(model);
    Snapshot(*lazy);
    const auto [start, end] = Paragraph(89377, "book");
    ASSERT_EQ(Apply(start, end, {{kTextAttrTrackingBoss, -0.04}}, kCharAttrStrandBoss, "book"), kSuccess);
    InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(model));
    StoryLayout fresh(fDB, ::GetUID(frames));
    EXPECT_EQ(Snapshot(*lazy), Snapshot(fresh));
}

// Tightened text pulls lines back into a column composed again, while the columns after it wait, still holding
// their old starts: a column now holds text that the next one (not composed since) once started with. A change of
// that text must recompose the column holding it, not be taken for one in the damaged columns after it.
TEST_F(LazyRecomposition, AChangeInAColumnThatGrewPastTheNextOnesOldStart) {
    Load(Columns(4, 40));
    StoryLayout* layout = GetStoryLayout(Model());
    layout->ComposeEverything();
    const TextIndex oldStart = ColumnStart(2);
    for (TextIndex at = 0; at < ColumnStart(1); at = Paragraph(at).second) ASSERT_EQ(Track(at, -0.05), kSuccess);
    QueryAt(ColumnStart(1) + 1);
    ThreadLayout* primary = layout->PrimaryAsItStands();
    ASSERT_EQ(primary->firstDamaged, 2u) << "the columns after the second wait";
    ASSERT_EQ(primary->parcels[2]->start, oldStart);
    const TextIndex grownEnd = primary->parcels[1]->start + primary->parcels[1]->span;
    TextIndex changed = Paragraph(oldStart).second;
    ASSERT_LT(changed, grownEnd - 20) << "the second column holds a paragraph that starts past the old start";
    ASSERT_EQ(Track(changed, 0.05), kSuccess);
    ExpectSameAsFromScratch("tracking in the grown column");
}

// Tightened text pulls the first lines of the columns after it back into the column before: those lines slide
// (the same lines, moved) instead of being broken again, and the layout is the one a fresh composition gives.
TEST_F(LazyRecomposition, LinesPulledBackIntoTheColumnBeforeSlide) {
    Load(Columns(4, 40));
    GetStoryLayout(Model())->ComposeEverything();
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    struct Held {
        InterfacePtr<IWaxLine> line;
        TextIndex origin;
        int32 column;
    };
    std::vector<Held> held;
    for (int32 column : {2, 3}) {
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(ColumnStart(column)));
        ASSERT_TRUE(line);
        held.push_back({line, ColumnStart(column), column});
    }
    for (TextIndex at = 0; at < ColumnStart(1); at = Paragraph(at).second) ASSERT_EQ(Track(at, -0.05), kSuccess);
    GetStoryLayout(Model())->ComposeEverything();
    for (const Held& h : held) {
        ASSERT_GT(ColumnStart(h.column), h.origin) << "the line moved back into column " << h.column - 1;
        InterfacePtr<IWaxLine> now(wax->QueryWaxLine(h.origin));
        EXPECT_EQ(now.get(), h.line.get()) << "the line that started at " << h.origin << " was set again";
    }
    ExpectSameAsFromScratch("after the tightening");
}

// Two changes far apart before the layout is asked again: the paragraphs between them, lines holding a footnote
// reference among them, slide as the others do rather than being broken again.
TEST_F(LazyRecomposition, LinesBetweenTwoChangesSlide) {
    Load(Columns(4, 40, true));
    GetStoryLayout(Model())->ComposeEverything();
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    // The first line of the third column, and the line holding the first reference after it.
    std::vector<std::pair<InterfacePtr<IWaxLine>, TextIndex>> held;
    const TextIndex third = ColumnStart(2);
    held.emplace_back(InterfacePtr<IWaxLine>(wax->QueryWaxLine(third)), third);
    const TextIndex noteLength = static_cast<TextIndex>(std::string(kParagraph).size());
    TextIndex reference = -1;
    for (TextIndex at = Paragraph(third).second; reference < 0 && at < ColumnStart(4); at = Paragraph(at).second) {
        const auto [start, end] = Paragraph(at);
        if (end - start > noteLength + 1) reference = start + noteLength;
    }
    ASSERT_GE(reference, 0);
    InterfacePtr<IWaxLine> referenceLine(wax->QueryWaxLine(reference));
    ASSERT_TRUE(referenceLine);
    held.emplace_back(referenceLine, referenceLine->TextOrigin());
    std::vector<std::pair<ParcelKey, double>> places;
    for (const auto& [line, origin] : held) {
        ASSERT_TRUE(line) << origin;
        places.emplace_back(line->GetParcelKey(), line->GetYPosition().Get());
    }

    for (TextIndex at = 0; at < ColumnStart(1); at = Paragraph(at).second) ASSERT_EQ(Track(at, -0.05), kSuccess);
    ASSERT_EQ(Track(Model()->GetPrimaryStoryThreadSpan() - 2, 0.05), kSuccess);
    GetStoryLayout(Model())->ComposeEverything();
    for (size_t i = 0; i < held.size(); ++i) {
        const auto& [line, origin] = held[i];
        InterfacePtr<IWaxLine> now(wax->QueryWaxLine(origin));
        EXPECT_EQ(now.get(), line.get()) << "the line that starts at " << origin << " was set again";
        EXPECT_NE(std::make_pair(line->GetParcelKey(), line->GetYPosition().Get()), places[i])
            << "the line that starts at " << origin << " did not move";
    }
    ExpectSameAsFromScratch("after both changes");
}

// Text pulled back by more lines than the next column holds: the column takes lines from the columns after the
// next too, and they slide as well.
TEST_F(LazyRecomposition, LinesPulledBackPastTheNextColumnSlide) {
    std::string paras;
    for (int32 i = 0; i < 40; ++i) paras += std::string("\"") + kParagraph + "\",";
    paras.pop_back();
    // Page 2 holds two short columns of two lines each.
    Load(R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": 4,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify", "spaceAfter": 3}},
             "defaultStyle": "Body",
             "frames": [{"page": 1, "columns": 2, "story": "s"}, {"page": 2, "bounds": [20, 20, 360, 28],
                         "columns": 2, "story": "s"}, {"pages": [3, 4], "columns": 2, "story": "s"}],
             "stories": {"s": [)" +
         paras + "]}}");
    GetStoryLayout(Model())->ComposeEverything();
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    std::vector<std::pair<InterfacePtr<IWaxLine>, TextIndex>> held;
    for (int32 column : {3, 4, 5}) {
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(ColumnStart(column)));
        ASSERT_TRUE(line);
        held.emplace_back(line, ColumnStart(column));
    }
    const TextIndex oldThird = ColumnStart(3);
    for (TextIndex at = 0; at < ColumnStart(1); at = Paragraph(at).second) ASSERT_EQ(Track(at, -0.06), kSuccess);
    GetStoryLayout(Model())->ComposeEverything();
    ASSERT_GT(ColumnStart(2), oldThird) << "the second column holds the line that opened the fourth";
    for (const auto& [line, origin] : held) {
        InterfacePtr<IWaxLine> now(wax->QueryWaxLine(origin));
        EXPECT_EQ(now.get(), line.get()) << "the line that started at " << origin << " was set again";
    }
    ExpectSameAsFromScratch("after the tightening");
}

// A paragraph mark replaced by a letter and back moves no text, yet paragraphs merge and split again: what was
// read of the paragraphs on either side is read again.
TEST_F(LazyRecomposition, AParagraphMarkReplacedAndBroughtBack) {
    Load(MixedColumns(false, false));
    const auto [headStart, headEnd] = Paragraph(0);
    ExpectSameAsFromScratch("before");
    ASSERT_EQ(Replace(headEnd - 1, U"x"), kSuccess);
    ExpectSameAsFromScratch("the head merged with the paragraph after it");
    ASSERT_EQ(Replace(headEnd - 1, U"\r"), kSuccess);
    ExpectSameAsFromScratch("split again");
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    ExpectSameAsFromScratch("the split undone");
}

// A head keeps with the first lines of the paragraph after it. When that paragraph grows, the head goes with it
// to the next column; when it shrinks back, the head comes back: the column break before the head is decided
// again, though the change lies in the paragraph after it, in the next column.
TEST_F(LazyRecomposition, AHeadComesBackWithTheParagraphItKeepsWith) {
    Load(MixedColumns(false, false));
    GetStoryLayout(Model())->ComposeEverything();
    int32 moved = 0;
    for (TextIndex head = Paragraph(0).second; head < Model()->GetPrimaryStoryThreadSpan();
         head = Paragraph(head).second) {
        if (Paragraph(head).second - head > 30) continue;  // the heads are short
        const auto [start, end] = Paragraph(Paragraph(head).second);
        SCOPED_TRACE(::testing::Message() << "the paragraph after the head at " << head);
        const ParcelKey column = Parcels()->GetParcelContaining(head);
        ASSERT_EQ(Apply(start, end, {{kTextAttrSpaceBeforeBoss, 150}}, kParaAttrStrandBoss), kSuccess);
        GetStoryLayout(Model())->ComposeEverything();
        moved += Parcels()->GetParcelContaining(head) != column ? 1 : 0;
        ASSERT_EQ(Apply(start, end, {{kTextAttrSpaceBeforeBoss, 0}}, kParaAttrStrandBoss), kSuccess);
        ExpectSameAsFromScratch("the paragraph after the head back as it was");
    }
    EXPECT_GT(moved, 0) << "no head went with its paragraph";
}

// A frame made shorter for an attempt that is rolled back: the columns after it were composed for the shorter
// frame, and a query that stops at the frame's last column leaves the next one holding the earlier start it had
// then. A paragraph that opens that next column and loses the space before it that kept it out of the frame's
// last column goes back into it: the break before it is that column's to decide, though the next column's stale
// start lies before the paragraph.
TEST_F(LazyRecomposition, AParagraphOpeningAColumnLeftBehindByAFrameThatWentBack) {
    std::string paras;
    for (int32 i = 0; i < 30; ++i)
        paras += std::string(R"({"attrs": {"spaceBefore": 40}, "runs": [")") + kParagraph + R"("]},)";
    paras.pop_back();
    const std::string description =
        R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": 3,
            "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify", "spaceAfter": 3}},
            "defaultStyle": "Body", "frames": [{"pages": [1, 3], "columns": 2, "story": "s"}],
            "stories": {"s": [)" +
        paras + "]}}";
    int32 movedBack = 0;
    for (const double shorter : {12.0, 24.0, 36.0, 48.0, 60.0}) {
        SCOPED_TRACE(::testing::Message() << "the first frame " << shorter << " pt shorter");
        Load(description);
        StoryLayout* layout = GetStoryLayout(Model());
        layout->ComposeEverything();
        ICommandSequence* attempt = CmdUtils::BeginAbortableCmdSeq();
        ASSERT_EQ(MoveFrameBottom(fDB, FrameList(), 0, -shorter), kSuccess);
        layout->ComposeEverything();
        CmdUtils::AbortCommandSequence(attempt);
        layout->ComposeThroughParcel(layout->Primary(), size_t{1});  // the first frame's two columns only
        const ThreadLayout* primary = layout->PrimaryAsItStands();
        ASSERT_EQ(primary->firstDamaged, 2u);
        const TextIndex opening = primary->parcels[1]->end.next;
        if (primary->parcels[2]->start >= opening || Paragraph(opening).first != opening) continue;
        ASSERT_EQ(Apply(opening, Paragraph(opening).second, {{kTextAttrSpaceBeforeBoss, 0}}, kParaAttrStrandBoss),
                  kSuccess);
        ExpectSameAsFromScratch("the paragraph opening the third column without its space before");
        movedBack += ParcelIndexOf(opening) == 1 ? 1 : 0;
    }
    EXPECT_GT(movedBack, 0) << "no paragraph went back into the frame's last column";
}

// An attempt that deletes text pulls the first lines of the next column back into the column holding the change
// (they slide), and a query stops there; rolled back, the column ends where it ended before. The next column lost
// those lines to it: a later change before it that leaves the column ending as before must still compose it.
TEST_F(LazyRecomposition, AColumnWhoseFirstLinesAnAttemptTookIsComposedAgain) {
    Load(Columns(4, 40));
    StoryLayout* layout = GetStoryLayout(Model());
    layout->ComposeEverything();
    const TextIndex changed = ColumnStart(1) + 40;
    ICommandSequence* attempt = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(Delete(changed, 80), kSuccess);
    QueryAt(changed);
    const ThreadLayout* primary = layout->PrimaryAsItStands();
    ASSERT_EQ(primary->firstDamaged, 2u) << "the query stops after the changed column";
    ASSERT_GT(primary->parcels[1]->end.next, primary->parcels[2]->start) << "no line was pulled back";
    CmdUtils::AbortCommandSequence(attempt);
    QueryAt(changed);
    ASSERT_EQ(Replace(changed, U"x"), kSuccess);
    ExpectSameAsFromScratch("a letter replaced in the column after the attempt");
}

// An attempt that sets the long first paragraph tiny pulls a table's first row from the third column back into the
// first, and a query composes the first column alone. Rolled back, the first column is composed again without the
// row and lets its cells go; the second column, which the attempt left as it was, ends as it did, but the third,
// whose cells the attempt took, must still be composed again: its cells stand there, not in no column.
TEST_F(LazyRecomposition, CellsAnAttemptTookToAnEarlierColumnComeBackToTheirOwn) {
    std::string first;
    for (int32 i = 0; i < 8; ++i) first += std::string(kParagraph) + " ";
    // Rows too tall for what the second column has left under the paragraphs before the table.
    std::string paras = "\"" + first + "\", \"" + kParagraph + "\", " +
                        R"({"table": {"rows": [["one", "two"], ["three", "four"]], "rowHeight": 150}})";
    for (int32 i = 0; i < 20; ++i) paras += std::string(", \"") + kParagraph + "\"";
    Load(R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": 4,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify", "spaceAfter": 3}},
             "defaultStyle": "Body", "frames": [{"pages": [1, 4], "columns": 2, "story": "s"}],
             "stories": {"s": [)" + paras + "]}}");
    StoryLayout* layout = GetStoryLayout(Model());
    layout->ComposeEverything();
    const ThreadLayout* primary = layout->PrimaryAsItStands();
    const auto holdsTable = [&](size_t column) { return !primary->parcels[column]->tableParts.empty(); };
    ASSERT_TRUE(!holdsTable(1) && holdsTable(2)) << "the table starts in the third column";
    ASSERT_GT(Paragraph(0).second, ColumnStart(1)) << "the first paragraph runs on into the second column";

    ICommandSequence* attempt = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(Apply(0, Paragraph(0).second, {{kTextAttrPointSizeBoss, 2}, {kTextAttrLeadingBoss, 2}},
                    kCharAttrStrandBoss),
              kSuccess);
    QueryAt(0);
    ASSERT_EQ(primary->firstDamaged, 1u) << "the query stops after the first column";
    ASSERT_TRUE(holdsTable(0)) << "the attempt pulls the table's first row into the first column";
    CmdUtils::AbortCommandSequence(attempt);
    ExpectSameAsFromScratch("the attempt rolled back");
}

// A column composed again places its cells and footnotes anew. Those that come out as they were, from the same
// composition in the same place, keep their lines (a client holding one holds the line shown); a cell whose own
// text changed gets new ones. Either way the layout is the one a fresh composition gives.
TEST_F(LazyRecomposition, CellsAndNotesThatComeOutTheSameKeepTheirLines) {
    Load(R"({"page": {"width": 400, "height": 400, "margins": 20}, "pages": 1,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"page": 1, "story": "s"}],
             "stories": {"s": [{"runs": ["A short line.", {"footnote": "A note at the foot."}]}, "Another line.",
                               {"table": {"rows": [["one", "two"], ["three", "four"]]}}, "The last line."]}})");
    GetStoryLayout(Model())->ComposeEverything();
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    const auto lineAt = [&](TextIndex at) { return InterfacePtr<IWaxLine>(wax->QueryWaxLine(at)); };
    const TextIndex primaryEnd = Model()->GetPrimaryStoryThreadSpan();
    // The story's other threads: the note's first, then the four cells.
    std::vector<TextIndex> threads;
    for (TextIndex at = primaryEnd; at < Model()->TotalLength();) {
        StoryThreadInfo thread;
        ASSERT_TRUE(Model()->FindStoryThread(at, &thread));
        threads.push_back(thread.start);
        at = thread.end;
    }
    ASSERT_EQ(threads.size(), 5u);
    std::vector<InterfacePtr<IWaxLine>> held;
    for (TextIndex start : threads) held.push_back(lineAt(start));
    for (const auto& line : held) ASSERT_TRUE(line);

    // The paragraph after the table changes: its column is composed again, the note and cells are not.
    const TextIndex last = Paragraph(primaryEnd - 1).first;
    ASSERT_EQ(Track(last, 0.01), kSuccess);
    GetStoryLayout(Model())->ComposeEverything();
    for (size_t i = 0; i < threads.size(); ++i)
        EXPECT_EQ(lineAt(threads[i]).get(), held[i].get()) << "the line of thread " << i << " was made anew";
    ExpectSameAsFromScratch("after a change beside the table");

    // A cell's own text changes: that cell gets a new line, the others keep theirs.
    ASSERT_EQ(Track(threads[1], 0.05), kSuccess);
    GetStoryLayout(Model())->ComposeEverything();
    EXPECT_NE(lineAt(threads[1]).get(), held[1].get());
    EXPECT_EQ(lineAt(threads[2]).get(), held[2].get());
    ExpectSameAsFromScratch("after a change in a cell");
}

// An attempt keeps four paragraphs with the one before each, around the first column break: the chain moves on
// into the second column and the first ends early. Rolled back, none of them keeps with another any more, so the
// chain as the text now stands starts where the change does, inside the second column; the first column must
// still be composed again to take its lines back.
TEST_F(LazyRecomposition, LinesAKeepMovedOnComeBackWhenTheKeepIsUndone) {
    std::string paras;
    for (int32 i = 0; i < 60; ++i) paras += std::string(i ? ", " : "") + "\"Line " + std::to_string(i) + ".\"";
    Load(R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": 2,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"pages": [1, 2], "columns": 2, "story": "s"}], "stories": {"s": [)" + paras + "]}}");
    StoryLayout* layout = GetStoryLayout(Model());
    layout->ComposeEverything();
    const TextIndex natural = ColumnStart(1);
    const TextIndex from = Paragraph(natural - 1).first, to = Paragraph(natural + 1).second;
    for (int32 n = 0; n < 2; ++n) {
        ICommandSequence* attempt = CmdUtils::BeginAbortableCmdSeq();
        ASSERT_EQ(Apply(from, Paragraph(to).second, {{kTextAttrKeepBoss, 1}}, kParaAttrStrandBoss), kSuccess);
        // The first time the whole story is composed, the second time only through the changed text.
        if (n == 0)
            layout->ComposeEverything();
        else
            QueryAt(to);
        ASSERT_LT(ColumnStart(1), from) << "the kept lines move on together";
        CmdUtils::AbortCommandSequence(attempt);
        ExpectSameAsFromScratch(n == 0 ? "rolled back after a full composition" : "rolled back after a query");
        ASSERT_EQ(ColumnStart(1), natural);
    }
}

// Removing a footnote renumbers the ones after it: the marks that lose a figure are set again, far past the
// change, and so are the notes' first lines.
TEST_F(LazyRecomposition, RenumberedFootnoteMarksAreSetAgain) {
    std::string paras;
    for (int32 i = 0; i < 30; ++i)
        paras +=
            std::string(R"({"runs": ["Copy fitting nudges tracking", {"footnote": ["A note."]}, " and spacing."]},)");
    paras.pop_back();
    Load(R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": 4,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12, "spaceAfter": 3}}, "defaultStyle": "Body",
             "frames": [{"pages": [1, 4], "columns": 2, "story": "s"}], "stories": {"s": [)" +
         paras + "]}}");
    ExpectSameAsFromScratch("before");
    const TextIndex firstMark = ParagraphStart(0) + 28;
    ASSERT_EQ(Delete(firstMark, 1), kSuccess);
    ExpectSameAsFromScratch("the first footnote removed");
}

// A footnote that does not fit below the first line of a column (a graphic with text wrap runs down the side of the
// second page's column to its bottom, so the notes have nowhere to stand there) is placed nowhere, and the line
// stays. Placed in the third column while its reference was there, it leaves that column when an edit brings the
// reference back to open the second: a query through the reference alone, which leaves the third column
// damaged, finds the note placed nowhere, as a fresh composition does, not where the third column had it.
TEST_F(LazyRecomposition, ANoteItsReferencesColumnCannotHoldLeavesTheColumnThatHadIt) {
    std::string paras;
    for (int32 i = 0; i < 12; ++i) paras += "\"Line " + std::to_string(i) + "\",";
    Load(R"({"page": {"width": 200, "height": 150, "margins": 20}, "pages": 3,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"pages": [1, 3], "story": "s"}],
             "graphics": [{"page": 2, "bounds": [150, 20, 30, 130], "wrap": true}],
             "stories": {"s": [)" +
         paras + R"({"runs": ["Ref", {"footnote": "The note."}]}, "After"]}})");
    InterfacePtr<ITextModel> model = Model();
    StoryThreadInfo note;
    ASSERT_TRUE(model->GetNthStoryThread(1, &note));
    InterfacePtr<IFootnoteLayout> layout(fDB, note.dictUID, UseDefaultIID());
    ASSERT_TRUE(layout);
    const TextIndex reference = ParagraphStart(12);
    const int32 firstColumnHolds = 9;
    ASSERT_EQ(ColumnStart(1), ParagraphStart(firstColumnHolds)) << "the first column holds nine lines";
    ASSERT_EQ(ColumnStart(2), reference) << "the reference goes on to open the third column";
    ASSERT_TRUE(InterfacePtr<IParcel>(layout->QueryFootnoteParcel())) << "with its note";

    const TextIndex cut = ParagraphStart(firstColumnHolds);
    ASSERT_EQ(Delete(cut, reference - cut), kSuccess);
    QueryAt(cut);
    ASSERT_EQ(ColumnStart(1), cut) << "the reference opens the second column";
    EXPECT_FALSE(InterfacePtr<IParcel>(layout->QueryFootnoteParcel()));
    ExpectSameAsFromScratch("the reference brought back to the second column");
}

// A note too tall for the room below its reference is placed nowhere. Its lines set closer, it fits: the
// composition judges it by the height of its text as it now is, as a fresh composition does, though it was never
// placed before (the size stays, so that the room its number takes, and with it the flow asked for, stays too).
TEST_F(LazyRecomposition, ANoteLeftOutForWantOfRoomIsPlacedOnceItsTextFits) {
    std::string note;
    for (int32 i = 0; i < 12; ++i) note += std::string(i ? "," : "") + R"({"style": "Note", "text": "Line"})";
    Load(R"({"page": {"width": 200, "height": 150, "margins": 20},
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Note": {"size": 10, "leading": 12}},
             "defaultStyle": "Body", "frames": [{"story": "s"}],
             "stories": {"s": [{"runs": ["Ref", {"footnote": [)" +
         note + R"(]}]}, "After"]}})");
    InterfacePtr<ITextModel> model = Model();
    StoryThreadInfo thread;
    ASSERT_TRUE(model->GetNthStoryThread(1, &thread));
    InterfacePtr<IFootnoteLayout> layout(fDB, thread.dictUID, UseDefaultIID());
    ASSERT_TRUE(layout);
    ASSERT_FALSE(InterfacePtr<IParcel>(layout->QueryFootnoteParcel())) << "twelve lines of 12 pt do not fit";

    ASSERT_EQ(Apply(thread.start, thread.end, {{kTextAttrLeadingBoss, 5}}, kCharAttrStrandBoss), kSuccess);
    EXPECT_TRUE(InterfacePtr<IParcel>(layout->QueryFootnoteParcel())) << "twelve lines 5 pt apart fit";
    ExpectSameAsFromScratch("the note set smaller");
}

// The text origins of every line, thread by thread in the story's order of threads, read from the parcels (not
// by a walk over the lines).
std::vector<TextIndex> LinesByThread(StoryLayout& layout) {
    std::vector<TextIndex> out;
    ThreadLayout* primary = layout.Primary();
    layout.ComposeEverything();
    ITextModel* model = layout.Model();
    if (!model || !primary) return out;
    for (const auto& p : primary->parcels)
        for (const auto& l : p->lines) out.push_back(l->TextOrigin());
    for (int32 n = 1; n < model->CountStoryThreads(); ++n) {
        StoryThreadInfo info;
        if (!model->GetNthStoryThread(n, &info)) break;
        ThreadLayout* t = layout.ThreadOf(info.dictUID, info.key);
        if (!t || t->parcels.empty() || !t->parcels.front()->placed) continue;
        for (const auto& l : t->parcels.front()->lines) out.push_back(l->TextOrigin());
    }
    return out;
}

// Justified paragraphs with a footnote in every fifth and a table of cells after the `table`-th paragraph, in
// two-column frames on four pages.
std::string NotesAndTable(int32 table) {
    std::string paras;
    for (int32 i = 0; i < 30; ++i) {
        if (i == table) paras += R"({"table": {"rows": [["one", "two"], ["three", "four"], ["five", "six"]]}},)";
        if (i % 5 == 2)
            paras += std::string(R"({"runs": [")") + kParagraph + R"(", {"footnote": "A note at the foot."}]},)";
        else
            paras += std::string("\"") + kParagraph + "\",";
    }
    paras.pop_back();
    return R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": 4,
               "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify", "spaceAfter": 3}},
               "defaultStyle": "Body", "frames": [{"pages": [1, 4], "columns": 2, "story": "s"}],
               "stories": {"s": [)" +
           paras + "]}}";
}

// A walk over the lines of every thread meets them in the story's order of threads, also right after an edit
// that removed a footnote (its mark and its thread) or brought one back before the notes and cells an earlier
// walk went through (their places in the order move), or that changed a cell's text, with nothing composed
// since the edit.
TEST_F(LazyRecomposition, WalkFollowsThreadsRemovedAndBroughtBack) {
    const struct {
        const char* name;
        std::string description;
        bool cells;
    } documents[] = {
        {"footnotes", Columns(4, 40, true), false},
        {"a table before the footnotes", NotesAndTable(1), true},
        {"a table among the footnotes", NotesAndTable(14), true},
    };
    for (const auto& document : documents) {
        Load(document.description);
        StoryLayout* layout = GetStoryLayout(Model());
        ASSERT_TRUE(layout);
        auto walked = [&] {
            std::vector<TextIndex> origins;
            for (const auto& l : Lines("s", true)) origins.push_back(l.start);
            return origins;
        };
        const std::vector<TextIndex> before = walked();
        ASSERT_EQ(before, LinesByThread(*layout)) << document.name;
        // The ordinals of the footnote threads and of the others (cells) in the story's order.
        std::vector<int32> notes, cells;
        for (int32 n = 1; n < Model()->CountStoryThreads(); ++n) {
            StoryThreadInfo info;
            ASSERT_TRUE(Model()->GetNthStoryThread(n, &info));
            (host::layout::AnchorIndex(Model(), info.dictUID, false) >= 0 ? notes : cells).push_back(n);
        }
        ASSERT_GE(notes.size(), 2u) << document.name;
        ASSERT_EQ(!cells.empty(), document.cells) << document.name;
        // Removes the footnote at `ordinal` in one undoable step.
        auto removeNote = [&](int32 ordinal) {
            StoryThreadInfo info;
            if (!Model()->GetNthStoryThread(ordinal, &info)) return kFailure;
            const TextIndex mark = host::layout::AnchorIndex(Model(), info.dictUID, false);
            ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
            ErrorCode e = mark >= 0 ? Delete(mark, 1) : kFailure;
            if (e == kSuccess) e = Model()->DeleteStoryThread(info.dictUID, info.key);
            return CmdUtils::EndCommandSequence(sequence) == kSuccess ? e : kFailure;
        };
        auto typeInCell = [&] {
            StoryThreadInfo info;
            return !cells.empty() && Model()->GetNthStoryThread(cells.front(), &info) ? Insert(info.start, U"cell ")
                                                                                      : kSuccess;
        };
        const struct {
            const char* what;
            std::function<ErrorCode()> edit;
            int32 threads;  // threads gained
        } steps[] = {
            {"the last footnote removed", [&] { return removeNote(notes.back()); }, -1},
            {"the first footnote removed", [&] { return removeNote(notes.front()); }, -1},
            {"text typed in a cell", typeInCell, 0},
            {"the cell's text back", [&] { return cells.empty() ? kSuccess : CmdUtils::Undo(); }, 0},
            {"the first footnote back", [] { return CmdUtils::Undo(); }, 1},
            {"the last footnote back", [] { return CmdUtils::Undo(); }, 1},
            {"text before every footnote", [&] { return Insert(0, U"Moved "); }, 0},
        };
        for (const auto& step : steps) {
            const int32 threads = Model()->CountStoryThreads();
            ASSERT_EQ(step.edit(), kSuccess) << document.name << ": " << step.what;
            ASSERT_EQ(Model()->CountStoryThreads(), threads + step.threads) << document.name << ": " << step.what;
            const std::vector<TextIndex> lines = walked();
            EXPECT_EQ(lines, LinesByThread(*layout)) << document.name << ": " << step.what;
        }
        ASSERT_EQ(Delete(0, 6), kSuccess);
        EXPECT_EQ(walked(), before) << document.name;
    }
}

// A layout whose story left its database (deleted, or its document closing) after an edit nothing recomposed:
// letting go of its footnote parcels and their lines reads nothing from the story, whose threads are gone.
TEST_F(LazyRecomposition, LayoutOfADeletedStoryEndsAfterAnEdit) {
    Load(Columns(4, 40, true));
    auto layout = std::make_unique<StoryLayout>(fDB, FrameList());
    Snapshot(*layout);
    ASSERT_EQ(Insert(0, U"Moved "), kSuccess);
    InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeleteCmdBoss));
    del->SetItemList(UIDList(fDB, fBuilt.Story("s")));
    ASSERT_EQ(CmdUtils::ProcessCommand(del), kSuccess);
    layout.reset();
}

// A seeded random walk over the loaded document: single edits (replacements by as much text among them),
// aborted sequences and undos, with queries that compose only part of the story in between. With `frames`,
// steps also move the bottom of one of the story's frames: on their own, inside an aborted sequence with a
// change of text after a query (as a repair's attempt does), or set back by hand after a query. After
// every step the layout equals a fresh composition.
void LazyRecomposition::Walk(const std::string& document, uint32 seed, int32 steps, bool frames) {
    std::mt19937 random(seed);
    auto pick = [&](int32 lo, int32 hi) { return std::uniform_int_distribution<int32>(lo, hi)(random); };
    const std::u32string words[] = {U"a", U"spacing ", U"x", U" steps and more words", U"\r", U"column "};
    InterfacePtr<IFrameList> frameList(LayoutUtils::QueryFrameList(Model()));
    const int32 frameCount = frameList->GetFrameCount();
    auto frameStep = [&] { return pick(1, 4) * (pick(0, 1) ? 6.0 : -6.0); };
    // Composes all, part or none of the story, as the queries of a repair's attempt do.
    auto query = [&](TextIndex at) {
        switch (pick(0, 2)) {
        case 0: QueryAt(at); break;
        case 1: GetStoryLayout(Model())->ComposeEverything(); break;
        default: break;
        }
    };
    int32 undoable = 0;
    for (int32 step = 0; step < steps; ++step) {
        InterfacePtr<ITextModel> model = Model();
        const int32 span = model->GetPrimaryStoryThreadSpan();
        const TextIndex at = pick(0, span - 2);
        std::string what;
        ErrorCode e = kSuccess;
        switch (pick(0, frames ? 9 : 6)) {
        case 0:
        case 1: {
            const std::u32string& w = words[pick(0, 5)];
            e = Insert(at, w);
            what = "insert " + std::to_string(w.size()) + " at " + std::to_string(at);
            ++undoable;
            break;
        }
        case 2: {
            const int32 length = std::min(pick(1, 12), span - 1 - at);
            if (length <= 0) continue;
            e = Delete(at, length);
            what = "delete " + std::to_string(length) + " at " + std::to_string(at);
            ++undoable;
            break;
        }
        case 3: {
            e = Track(at, pick(-5, 5) / 100.0);
            what = "tracking at " + std::to_string(at);
            ++undoable;
            break;
        }
        case 5: {
            // As many characters again: paragraphs can merge or split while no text moves.
            const std::u32string letters[] = {U"ab", U"\r", U"x\r", U"c", U"de "};
            const std::u32string& w = letters[pick(0, 4)];
            if (at + static_cast<int32>(w.size()) >= span) continue;
            e = Replace(at, w);
            what = "replace " + std::to_string(w.size()) + " at " + std::to_string(at);
            ++undoable;
            break;
        }
        case 4: {
            ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
            const int32 length = std::min(pick(1, 8), span - 1 - at);
            e = length > 0 ? Delete(at, length) : Insert(at, U"abc");
            if (pick(0, 1)) QueryAt(at);
            CmdUtils::AbortCommandSequence(seq);
            what = "aborted edit at " + std::to_string(at);
            break;
        }
        case 7: {
            const int32 n = pick(0, frameCount - 1);
            const double by = frameStep();
            e = MoveFrameBottom(fDB, FrameList(), n, by);
            what = "frame " + std::to_string(n) + " by " + std::to_string(by);
            ++undoable;
            break;
        }
        case 8: {
            const int32 n = pick(0, frameCount - 1);
            const double by = frameStep();
            const bool textFirst = pick(0, 1);
            ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
            if (textFirst) e = Track(at, pick(-5, 5) / 100.0);
            if (e == kSuccess) e = MoveFrameBottom(fDB, FrameList(), n, by);
            query(at);
            if (e == kSuccess && !textFirst) e = Track(at, pick(-5, 5) / 100.0);
            query(at);
            // A second frame of the attempt (a repair may move more than one).
            if (e == kSuccess && pick(0, 1)) {
                e = MoveFrameBottom(fDB, FrameList(), pick(0, frameCount - 1), frameStep());
                query(at);
            }
            CmdUtils::AbortCommandSequence(seq);
            what = "aborted: frame " + std::to_string(n) + " by " + std::to_string(by) +
                   (textFirst ? " after" : " before") + " tracking at " + std::to_string(at);
            break;
        }
        case 9: {
            const int32 n = pick(0, frameCount - 1);
            const double by = frameStep();
            e = MoveFrameBottom(fDB, FrameList(), n, by);
            query(at);
            if (e == kSuccess) e = MoveFrameBottom(fDB, FrameList(), n, -by);
            what = "frame " + std::to_string(n) + " by " + std::to_string(by) + " and back";
            undoable += 2;
            break;
        }
        default:
            if (undoable == 0) continue;
            e = CmdUtils::Undo();
            --undoable;
            what = "undo";
            break;
        }
        ASSERT_EQ(e, kSuccess) << what;
        // Sometimes compose only part of the story before the next edit.
        if (pick(0, 2) == 0) {
            const TextIndex q = pick(0, Model()->GetPrimaryStoryThreadSpan() - 1);
            QueryAt(q);
            continue;
        }
        // Where the overset text starts, asked before anything else composes the rest.
        {
            StoryLayout* lazy = GetStoryLayout(Model());
            StoryLayout fresh(fDB, FrameList());
            ASSERT_EQ(lazy->OversetStart(lazy->Primary()), fresh.OversetStart(fresh.Primary()))
                << document << ", step " << step << ": " << what;
        }
        ExpectSameAsFromScratch(document + ", step " + std::to_string(step) + ": " + what);
        if (HasFatalFailure()) return;
    }
}

// A seeded random walk of text edits over small documents. Edits that change a paragraph's line count move the
// lines after it into other columns, of other widths, past keeps and footnotes.
TEST_F(LazyRecomposition, RandomEditsEqualCompositionFromScratch) {
    const struct {
        const char* name;
        std::string description;
    } documents[] = {
        {"two columns", Columns(3, 24)},
        {"two columns with notes", Columns(3, 24, true)},
        {"columns of three widths with keeps", MixedColumns(false, false)},
        {"columns of three widths with keeps and notes", MixedColumns(true, false)},
        {"columns of three widths on the baseline grid", MixedColumns(true, true)},
    };
    for (uint32 d = 0; d < std::size(documents); ++d) {
        Load(documents[d].description);
        Walk(documents[d].name, 20240611u + d, 120, false);
        if (HasFatalFailure()) return;
    }
}

// The same walk with frames that grow and shrink, on their own and within attempts that are rolled back,
// over documents with heads kept with what follows, quotations kept whole, footnotes and tables.
TEST_F(LazyRecomposition, RandomEditsAndFrameHeightsEqualCompositionFromScratch) {
    struct Document {
        std::string name;
        std::string description;
        uint32 seed;
    };
    std::vector<Document> documents;
    // Generated document 165 and the two columns are walks that met faults of the damage bookkeeping before it
    // was mended (a column left holding a start from before a rolled-back attempt, lines pulled back by one).
    for (uint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 165u})
        documents.push_back({"generated document " + std::to_string(seed),
                             corvane::test::GeneratedDocument(seed).Description(), 20261214u + seed});
    documents.push_back({"two columns", Columns(3, 24, false), 20261214u + 132});
    documents.push_back({"two columns with notes", Columns(3, 24, true), 20261214u});
    documents.push_back({"columns of three widths with keeps and notes", MixedColumns(true, false), 20261214u});
    for (const Document& d : documents) {
        Load(d.description);
        Walk(d.name, d.seed, 120, true);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
