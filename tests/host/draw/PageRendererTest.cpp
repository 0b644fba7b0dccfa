// Rendering composed pages: what the page renderer draws for small documents, recorded by the recording
// port — glyph runs at the composer's positions, frames, table cells, footnotes, the overset mark — and the
// adornment hook that lets attributes draw over their runs.
#include "db/IDocument.h"
#include "draw/ITextAdornment.h"
#include "draw/PageRenderer.h"
#include "font/Face.h"
#include "host/layout/LayoutTestSupport.h"
#include "layout/ILayoutUtils.h"
#include "layout/IWaxStrand.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "support/RecordingGraphicsPort.h"
#include "support/TestAttrReport.h"
#include "text/AttributeBossList.h"
#include "text/IAttrReport.h"
#include "text/IStrand.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using corvane::test::GraphicsCall;
using corvane::test::RecordingGraphicsPort;
using host::draw::PageRenderer;
using host::draw::RenderOptions;
using Op = GraphicsCall::Op;

// ---- Test attributes and adornments -------------------------------------------------------------------------
// Two marker attributes: one asks for an adornment drawn beneath the text, the other for one drawn over it.
// The adornments log their calls and paint a box over the run, leaving the opacity changed on purpose.

constexpr ClassID kBeneathMarkerAttr{0x7F060001};
constexpr ClassID kOverMarkerAttr{0x7F060002};
constexpr ClassID kBeneathAdornment{0x7F060003};
constexpr ClassID kOverAdornment{0x7F060004};
constexpr ImplementationID kBeneathReportImpl{0x7F060001};
constexpr ImplementationID kOverReportImpl{0x7F060002};
constexpr ImplementationID kBeneathAdornmentImpl{0x7F060003};
constexpr ImplementationID kOverAdornmentImpl{0x7F060004};
// A second attribute that asks for the over adornment, and one that asks for class 0 (none).
constexpr ClassID kSecondOverMarkerAttr{0x7F060005};
constexpr ClassID kNoAdornmentMarkerAttr{0x7F060006};
constexpr ImplementationID kNoAdornmentReportImpl{0x7F060006};

struct AdornmentCall {
    ClassID adornment;
    TextIndex runStart;
    int32 flags;
    bool hadGlyphsAndRenderData;
};
std::vector<AdornmentCall>& Calls() {
    static std::vector<AdornmentCall> calls;
    return calls;
}

template <uint32 Adornment, int32 Priority>
class BoxAdornment final : public CPMUnknown<ITextAdornment> {
public:
    using CPMUnknown::CPMUnknown;
    int32 GetDrawPriority() override { return Priority; }
    void Draw(GraphicsData* gd, int32 flags, IWaxRun* run, IWaxRenderData* render, IWaxGlyphs* glyphs,
              IPMUnknown*) override {
        Calls().push_back({ClassID(Adornment), run ? run->TextOrigin() : -1, flags, glyphs && render});
        InterfacePtr<IGraphicsPort> port(gd->GetGraphicsPort(), UseDefaultIID());
        InterfacePtr<IWaxLine> line(run->QueryWaxLine());
        InterfacePtr<IWaxLineShape> shape(line, UseDefaultIID());
        if (!port || !shape) return;
        const PMRect bounds = shape->GetBounds();
        port->SetOpacity(0.3, IGraphicsPort::kFillOpacity);
        port->NewPath();
        port->Rectangle(run->GetXPosition(), bounds.Top(), glyphs->GetTotalWidth(), bounds.Height());
        port->Fill();
    }
};

using BeneathReport = corvane::test::MarkerAttrReport<kBeneathAdornment.Get(), kTrue>;
using OverReport = corvane::test::MarkerAttrReport<kOverAdornment.Get(), kTrue>;
using BeneathBox = BoxAdornment<kBeneathAdornment.Get(), -5>;
using OverBox = BoxAdornment<kOverAdornment.Get(), 7>;
CREATE_PMINTERFACE(BeneathReport, kBeneathReportImpl);
CREATE_PMINTERFACE(OverReport, kOverReportImpl);
using NoAdornmentReport = corvane::test::MarkerAttrReport<0, kTrue>;
CREATE_PMINTERFACE(NoAdornmentReport, kNoAdornmentReportImpl);
CREATE_PMINTERFACE(BeneathBox, kBeneathAdornmentImpl);
CREATE_PMINTERFACE(OverBox, kOverAdornmentImpl);
HOST_CLASS({kBeneathMarkerAttr, kInvalidClass, {{IID_IATTRREPORT, kBeneathReportImpl}}, "test beneath marker"});
HOST_CLASS({kOverMarkerAttr, kInvalidClass, {{IID_IATTRREPORT, kOverReportImpl}}, "test over marker"});
HOST_CLASS({kSecondOverMarkerAttr, kInvalidClass, {{IID_IATTRREPORT, kOverReportImpl}}, "test second over marker"});
HOST_CLASS({kNoAdornmentMarkerAttr, kInvalidClass, {{IID_IATTRREPORT, kNoAdornmentReportImpl}}, "test no marker"});
HOST_CLASS({kBeneathAdornment, kInvalidClass, {{IID_ITEXTADORNMENT, kBeneathAdornmentImpl}}, "test beneath box"});
HOST_CLASS({kOverAdornment, kInvalidClass, {{IID_ITEXTADORNMENT, kOverAdornmentImpl}}, "test over box"});

// ---- Fixture ------------------------------------------------------------------------------------------------

// Pages 101 x 200 with 20 pt margins: the frame's inner coordinates start at (20, 20) on the page.
constexpr double kFrameLeft = 20, kFrameTop = 20;
// Liberation Mono: every advance is 1229 of 2048 units per em.
constexpr double kMonoAdvance = 10.0 * 1229 / 2048;
constexpr double kFrameGreyForTest = 0.6;  // the grey of frame outlines
const char* const kMonoPage = R"("page": {"width": 101, "height": 200, "margins": 20},
    "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}}, "defaultStyle": "Mono",)";

class PageRendering : public LayoutTest {
protected:
    void SetUp() override { Calls().clear(); }

    RecordingGraphicsPort& Render(int32 page = 0, const RenderOptions& options = {}) {
        PageRenderer renderer(fDB, options);
        EXPECT_TRUE(renderer.DrawPage(page, &fPort));
        return fPort;
    }
    // Every composed line of the story's primary text.
    std::vector<InterfacePtr<IWaxLine>> WaxLines(const std::string& story = "s") const {
        std::vector<InterfacePtr<IWaxLine>> out;
        InterfacePtr<ITextModel> model = Model(story);
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
        auto it = wax->NewWaxIterator();
        for (IWaxLine* l = it->GetFirstWaxLine(0); l && l->TextOrigin() < model->GetPrimaryStoryThreadSpan();
             l = it->GetNextWaxLine()) {
            l->AddRef();
            out.emplace_back(l);
        }
        return out;
    }
    // Index of the first call of `op` after call `from`; -1 when none.
    int32 Next(Op op, int32 from = -1) const {
        const auto& calls = fPort.Calls();
        for (size_t i = size_t(from + 1); i < calls.size(); ++i)
            if (calls[i].op == op) return int32(i);
        return -1;
    }

    RecordingGraphicsPort fPort;
};

// One glyph run per line, with the composer's glyphs at the composer's positions on the page.
TEST_F(PageRendering, DrawsAGlyphRunPerLineAtTheComposedPositions) {
    Load(std::string("{") + kMonoPage + R"("frames": [{"story": "s"}],
        "stories": {"s": ["aaaa bbbb cccc dd eee ff gggggg h", "one two"]}})");
    const auto lines = WaxLines();
    ASSERT_EQ(lines.size(), 5u);
    const auto shown = Render().CallsOf(Op::kShowGlyphs);
    ASSERT_EQ(shown.size(), lines.size());
    for (size_t l = 0; l < lines.size(); ++l) {
        SCOPED_TRACE("line " + std::to_string(l));
        InterfacePtr<IWaxRun> run(lines[l]->QueryRun(0));
        InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
        ASSERT_TRUE(glyphs);
        const GraphicsCall& call = shown[l];
        ASSERT_EQ(call.glyphs,
                  std::vector<uint32>(glyphs->GetGlyphIDs(), glyphs->GetGlyphIDs() + glyphs->GetGlyphCount()));
        EXPECT_EQ(call.face->Family(), "Liberation Mono");
        EXPECT_EQ(call.pointSize, 10);
        for (size_t g = 0; g < call.glyphs.size(); ++g) {
            const PMPoint onPage = call.transform.Transform(PMPoint(call.xs[g], call.args[0]));
            const double x =
                kFrameLeft + lines[l]->GetXPosition() + run->GetXPosition() + glyphs->GetGlyphXPositions()[g];
            EXPECT_EQ(onPage, PMPoint(x, kFrameTop + lines[l]->GetYPosition())) << "glyph " << g;
            // Left-aligned monospaced text: one advance per character from the frame's left edge.
            EXPECT_NEAR(onPage.X(), kFrameLeft + kMonoAdvance * double(g), 1e-6) << "glyph " << g;
        }
    }
}

// The page outline first, then each frame's outline, in page coordinates.
TEST_F(PageRendering, OutlinesThePageAndItsFrames) {
    Load(R"({"page": {"width": 300, "height": 200}, "pages": 2,
        "frames": [{"page": 2, "bounds": [10, 20, 100, 50], "story": "s"}, {"page": 2, "bounds": [150, 30, 80, 60]}],
        "stories": {"s": ["Text."]}})");
    auto rects = [&](int32 page) {
        fPort.Clear();
        std::vector<PMRect> out;
        for (const GraphicsCall& c : Render(page).CallsOf(Op::kRectangle))
            out.push_back(
                c.transform.Transform(PMRect(c.args[0], c.args[1], c.args[0] + c.args[2], c.args[1] + c.args[3])));
        return out;
    };
    EXPECT_THAT(rects(0), ::testing::ElementsAre(PMRect(0, 0, 300, 200)));
    EXPECT_THAT(rects(1),
                ::testing::ElementsAre(PMRect(0, 0, 300, 200), PMRect(10, 20, 110, 70), PMRect(150, 30, 230, 90)));
}

// Table cells are outlined around their content areas (grown by the inset), so that neighbours share edges.
TEST_F(PageRendering, OutlinesTableCellsEdgeToEdge) {
    Load(std::string("{") + kMonoPage + R"("frames": [{"story": "s"}],
        "stories": {"s": ["Before", {"table": {"rows": [["a", "b"], ["c", "dd dd dd"]], "widths": [25, 30], "inset": 3}}]}})");
    std::vector<PMRect> cells;
    for (const GraphicsCall& c : Render().CallsOf(Op::kRectangle)) {
        const PMRect r =
            c.transform.Transform(PMRect(c.args[0], c.args[1], c.args[0] + c.args[2], c.args[1] + c.args[3]));
        if (r.Width() < 50) cells.push_back(r);
    }
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].Width(), 25);
    EXPECT_EQ(cells[1].Width(), 30);
    EXPECT_EQ(cells[0].Right(), cells[1].Left());
    EXPECT_EQ(cells[2].Right(), cells[3].Left());
    EXPECT_EQ(cells[0].Bottom(), cells[2].Top());
    EXPECT_EQ(cells[0].Left(), kFrameLeft);
    EXPECT_GT(cells[3].Height(), cells[1].Height()) << "the row grows with its three-line cell";
}

// A footnote's reference and its text carry its number (superscript, 60 % of the size), and a short rule
// stands above the column's footnotes.
TEST_F(PageRendering, NumbersFootnotesAndRulesTheirArea) {
    Load(std::string("{") + kMonoPage + R"("frames": [{"story": "s"}], "footnoteOptions": {"spaceBefore": 8},
        "stories": {"s": [{"runs": ["ab", {"footnote": ["note"]}, " cd"]}]}})");
    const uint32 one = host::font::FaceRegistry::Instance().Find("Liberation Mono", "Regular").face->GlyphFor(U'1');
    std::vector<GraphicsCall> numbers;
    for (const GraphicsCall& c : Render().CallsOf(Op::kShowGlyphs))
        if (c.glyphs == std::vector<uint32>{one}) numbers.push_back(c);
    ASSERT_EQ(numbers.size(), 2u) << "the reference and the note";
    for (const GraphicsCall& c : numbers) EXPECT_EQ(c.pointSize, 6);
    // The reference sits where the composer left room for it: after "ab".
    EXPECT_NEAR(numbers[0].transform.Transform(PMPoint(numbers[0].xs[0], 0)).X(), kFrameLeft + 2 * kMonoAdvance, 1e-6);
    // The note's number stands at the frame's left edge, inside it, and ends 2 pt before the note's first line.
    EXPECT_NEAR(numbers[1].transform.Transform(PMPoint(numbers[1].xs[0], 0)).X(), kFrameLeft, 1e-6);
    InterfacePtr<ITextModel> model = Model();
    StoryThreadInfo note;
    ASSERT_TRUE(model->GetNthStoryThread(1, &note));
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    InterfacePtr<IWaxLine> first(wax->QueryWaxLine(note.start));
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->GetXPosition().Get(), 0.6 * kMonoAdvance + 2, 1e-6);
    EXPECT_EQ(fPort.CallsOf(Op::kLineTo).size(), 1u) << "one rule";
}

// Reference marks of one, two and three figures take the room they are drawn in: each ends where the text
// after it begins, and every footnote's number stays inside the frame.
TEST_F(PageRendering, FootnoteMarksOfManyFiguresNeverOverlapTheText) {
    std::string runs;
    for (int32 n = 1; n <= 101; ++n) runs += R"("w", {"footnote": ["n"]}, " ",)";
    runs.pop_back();
    Load(R"({"page": {"width": 400, "height": 4000, "margins": 20},
             "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}}, "defaultStyle": "Mono",
             "frames": [{"story": "s"}], "stories": {"s": [{"runs": [)" +
         runs + "]}]}}");
    InterfacePtr<ITextModel> model = Model();
    ASSERT_EQ(Parcels()->GetOversetTextStart(), -1);
    const double figure = 0.6 * kMonoAdvance;  // one figure at 60 % of the size
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    for (int32 n : {1, 9, 10, 42, 99, 100, 101}) {
        SCOPED_TRACE(n);
        const TextIndex mark = 3 * (n - 1) + 1;  // "w", the mark, " "
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(mark));
        ASSERT_TRUE(line);
        InterfacePtr<IWaxRun> run(line->QueryRun(0));
        InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
        const int32 g = mark - run->TextOrigin();
        const int32 figures = n < 10 ? 1 : n < 100 ? 2 : 3;
        EXPECT_NEAR(glyphs->GetGlyphWidths()[g].Get(), figures * figure, 1e-6);
        // The note's first line starts after its number.
        StoryThreadInfo note;
        ASSERT_TRUE(model->FindStoryThreadByKey(owned->GetOwnedUID(mark, kFootnoteReferenceBoss), 0, &note));
        InterfacePtr<IWaxLine> first(wax->QueryWaxLine(note.start));
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->GetXPosition().Get(), figures * figure + 2, 1e-6);
    }
    // Drawn: no figure of a number passes the frame's left edge.
    for (const GraphicsCall& c : Render().CallsOf(Op::kShowGlyphs)) {
        if (c.pointSize != 6) continue;
        for (double x : c.xs) EXPECT_GE(c.transform.Transform(PMPoint(x, 0)).X(), kFrameLeft - 1e-6);
    }
}

TEST_F(PageRendering, MarksTheLastFrameOfAnOversetStoryOnly) {
    struct Case {
        const char* text;
        bool overset;
    };
    for (const Case& c : {Case{"short", false}, Case{"a b c d e f g h i j k l m n o p q r s t u v w x y z", true}}) {
        SCOPED_TRACE(c.text);
        Load(std::string("{") + kMonoPage + R"("frames": [{"bounds": [20, 20, 61, 30], "story": "s"}],
             "stories": {"s": [")" +
             c.text + R"("]}})");
        fPort.Clear();
        const auto log = Render().Log();
        EXPECT_EQ(std::count(log.begin(), log.end(), "rgb 0.85 0 0") == 1, c.overset);
    }
}

// The rectangles drawn (stroked or filled), in page coordinates, with the colour in effect.
struct DrawnRect {
    PMRect bounds;
    std::vector<double> rgb;
};
std::vector<DrawnRect> Rects(const RecordingGraphicsPort& port) {
    std::vector<DrawnRect> out;
    std::vector<double> rgb{0, 0, 0};
    for (const GraphicsCall& c : port.Calls()) {
        if (c.op == Op::kSetRGBColor) rgb = c.args;
        if (c.op != Op::kRectangle) continue;
        const PMPoint a = c.transform.Transform(PMPoint(c.args[0], c.args[1]));
        const PMPoint b = c.transform.Transform(PMPoint(c.args[0] + c.args[2], c.args[1] + c.args[3]));
        out.push_back({PMRect(a.X(), a.Y(), b.X(), b.Y()), rgb});
    }
    return out;
}
// The segments stroked with lineto, in page coordinates.
std::vector<std::pair<PMPoint, PMPoint>> Segments(const RecordingGraphicsPort& port) {
    std::vector<std::pair<PMPoint, PMPoint>> out;
    PMPoint from;
    for (const GraphicsCall& c : port.Calls()) {
        if (c.op == Op::kMoveTo) from = c.transform.Transform(PMPoint(c.args[0], c.args[1]));
        if (c.op != Op::kLineTo) continue;
        const PMPoint to = c.transform.Transform(PMPoint(c.args[0], c.args[1]));
        out.emplace_back(from, to);
        from = to;
    }
    return out;
}
bool Overlap(const PMRect& a, const PMRect& b) {
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() && b.Top() < a.Bottom();
}
bool HasSegment(const std::vector<std::pair<PMPoint, PMPoint>>& segments, PMPoint a, PMPoint b) {
    auto near = [](PMPoint p, PMPoint q) { return std::abs(p.X() - q.X()) < 1e-6 && std::abs(p.Y() - q.Y()) < 1e-6; };
    return std::any_of(segments.begin(), segments.end(),
                       [&](const auto& s) { return near(s.first, a) && near(s.second, b); });
}

// The overset mark stands outside the frame (beside it, or below it when the page has no room beside it), so
// it never covers the text.
TEST_F(PageRendering, OversetMarkStaysOffTheFrame) {
    struct Case {
        const char* bounds;
        bool beside;
    };
    for (const Case& c : {Case{"[20, 20, 61, 30]", true}, Case{"[40, 20, 61, 30]", false}}) {
        SCOPED_TRACE(c.bounds);
        Load(std::string("{") + kMonoPage + R"("frames": [{"bounds": )" + c.bounds + R"(, "story": "s"}],
             "stories": {"s": ["a b c d e f g h i j k l m n o p q r s t u v w x y z"]}})");
        fPort.Clear();
        PMRect frame;
        for (const DrawnRect& r : Rects(Render()))
            if (r.rgb == std::vector<double>{kFrameGreyForTest, kFrameGreyForTest, kFrameGreyForTest}) frame = r.bounds;
        int32 marks = 0;
        for (const DrawnRect& r : Rects(fPort)) {
            if (r.rgb != std::vector<double>{0.85, 0, 0}) continue;
            ++marks;
            EXPECT_FALSE(Overlap(r.bounds, frame)) << "the mark covers the frame";
            EXPECT_TRUE(r.bounds.Right() <= 101 && r.bounds.Bottom() <= 200) << "on the page";
            EXPECT_EQ(r.bounds.Left() > frame.Right(), c.beside);
        }
        EXPECT_EQ(marks, 1);
    }
}

// Graphic frames, on the page and inline in the text, are drawn as frames with a placeholder (their
// diagonals); an inline text frame shows its story's text inside it.
TEST_F(PageRendering, DrawsGraphicAndInlineFrames) {
    Load(std::string("{") + kMonoPage + R"("frames": [{"story": "s"}],
         "graphics": [{"page": 1, "bounds": [30, 150, 40, 30]}],
         "stories": {"s": [{"runs": ["ab", {"inline": {"width": 12, "height": 8}}, " cd"]},
                           {"runs": [{"inline": {"width": 40, "height": 14, "story": "cap"}}]}],
                     "cap": ["Hi"]}})");
    Render();
    const auto rects = Rects(fPort);
    const auto segments = Segments(fPort);
    auto hasRect = [&](const PMRect& want) {
        return std::any_of(rects.begin(), rects.end(), [&](const DrawnRect& r) {
            return std::abs(r.bounds.Left() - want.Left()) < 1e-6 && std::abs(r.bounds.Top() - want.Top()) < 1e-6 &&
                   std::abs(r.bounds.Right() - want.Right()) < 1e-6 &&
                   std::abs(r.bounds.Bottom() - want.Bottom()) < 1e-6;
        });
    };
    // The graphic frame on the page: its outline and its diagonals.
    EXPECT_TRUE(hasRect(PMRect(30, 150, 70, 180)));
    EXPECT_TRUE(HasSegment(segments, PMPoint(30, 150), PMPoint(70, 180)));
    EXPECT_TRUE(HasSegment(segments, PMPoint(70, 150), PMPoint(30, 180)));
    // The inline graphic sits on its line's baseline after "ab".
    const auto lines = WaxLines();
    ASSERT_GE(lines.size(), 2u);
    const double x = kFrameLeft + 2 * kMonoAdvance, baseline = kFrameTop + lines[0]->GetYPosition().Get();
    EXPECT_TRUE(hasRect(PMRect(x, baseline - 8, x + 12, baseline)));
    EXPECT_TRUE(HasSegment(segments, PMPoint(x, baseline - 8), PMPoint(x + 12, baseline)));
    // The inline text frame and its text "Hi" inside it.
    const double top = kFrameTop + lines[1]->GetYPosition().Get() - 14;
    EXPECT_TRUE(hasRect(PMRect(kFrameLeft, top, kFrameLeft + 40, top + 14)));
    const uint32 h = host::font::FaceRegistry::Instance().Find("Liberation Mono", "Regular").face->GlyphFor(U'H');
    bool caption = false;
    for (const GraphicsCall& c : fPort.CallsOf(Op::kShowGlyphs)) {
        if (c.glyphs.empty() || c.glyphs[0] != h) continue;
        const PMPoint at = c.transform.Transform(PMPoint(c.xs[0], c.args[0]));
        caption = at.X() >= kFrameLeft && at.X() < kFrameLeft + 40 && at.Y() > top && at.Y() <= top + 14;
    }
    EXPECT_TRUE(caption) << "the caption is drawn inside its inline frame";
}

// A line whose keep options had to be overridden carries a mark left of its column.
TEST_F(PageRendering, MarksLinesWhoseKeepsWereOverridden) {
    // The page of kMonoPage, with a style that keeps all lines of a paragraph together.
    Load(std::string(R"({"page": {"width": 101, "height": 200, "margins": 20}, "defaultStyle": "Mono",
         "pages": 2, "frames": [{"pages": [1, 2], "story": "s"}],
         "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12, "keepLines": "all"}},
         "stories": {"s": [")") +
         std::string(400, 'x') + R"("]}})");
    bool violated = false;
    for (const auto& l : WaxLines()) violated = violated || l->GetKeepsViolated();
    ASSERT_TRUE(violated);
    int32 marks = 0;
    for (const DrawnRect& r : Rects(Render(1)))
        if (r.rgb == std::vector<double>{1, 0.5, 0}) {
            ++marks;
            EXPECT_LE(r.bounds.Right(), kFrameLeft);
        }
    EXPECT_EQ(marks, 1);
    fPort.Clear();
    for (const DrawnRect& r : Rects(Render(0))) EXPECT_NE(r.rgb, (std::vector<double>{1, 0.5, 0}));
}

TEST_F(PageRendering, RefusesPagesOutsideTheDocument) {
    Load(std::string("{") + kMonoPage + R"("pages": 2, "stories": {"s": ["x"]}})");
    PageRenderer renderer(fDB);
    EXPECT_EQ(renderer.CountPages(), 2);
    EXPECT_EQ(renderer.GetPageSize(1), PMRect(0, 0, 101, 200));
    for (int32 page : {-1, 2, 1000}) {
        EXPECT_FALSE(renderer.DrawPage(page, &fPort));
        EXPECT_TRUE(renderer.GetPageSize(page).IsEmpty());
    }
    EXPECT_FALSE(renderer.DrawPage(0, nullptr));
    EXPECT_TRUE(fPort.Calls().empty());
    EXPECT_EQ(PageRenderer(nullptr).CountPages(), 0);
}

TEST_F(PageRendering, RenderDocumentExplainsWhatItRefuses) {
    Load(std::string("{") + kMonoPage + R"("pages": 2, "stories": {"s": ["x"]}})");
    const std::string dir = ::testing::TempDir();
    struct Case {
        std::string path;
        int32 page;
        const char* error;
    };
    for (const Case& c : {Case{dir + "/x.svg", -1, ".pdf or .png"}, Case{dir + "/x.pdf", 2, "no page 3"},
                          Case{dir + "/x.png", -2, "no page"}, Case{dir + "/no/such/x.pdf", 0, "cannot write"}}) {
        std::string error;
        EXPECT_FALSE(host::draw::RenderDocument(fDB, c.path, c.page, &error)) << c.path;
        EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << c.path;
    }
    std::string error;
    EXPECT_FALSE(host::draw::RenderDocument(nullptr, dir + "/x.pdf", -1, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("no pages"));
}

// ---- Adornments ---------------------------------------------------------------------------------------------

// Three one-line paragraphs; the markers are applied to the second or put into the document defaults.
class Adornments : public PageRendering {
protected:
    void SetUp() override {
        PageRendering::SetUp();
        Load(std::string("{") + kMonoPage + R"("frames": [{"story": "s"}], "stories": {"s": ["one", "two", "six"]}})");
    }
    void Mark(ClassID attr, TextIndex start, int32 length) {
        AttributeBossList list;
        InterfacePtr<IPMUnknown> a(TextAttr::Create(attr));
        list.ApplyAttribute(a);
        ASSERT_EQ(Model()->ApplyAttributes(start, length, list, kCharAttrStrandBoss), kSuccess);
    }
    std::vector<TextIndex> RunsAdorned(ClassID adornment) const {
        std::vector<TextIndex> out;
        for (const AdornmentCall& c : Calls())
            if (c.adornment == adornment) out.push_back(c.runStart);
        return out;
    }
};

TEST_F(Adornments, AreDrawnForTheRunsWhoseAttributesAskForThem) {
    Mark(kBeneathMarkerAttr, 4, 4);
    Render();
    EXPECT_THAT(RunsAdorned(kBeneathAdornment), ::testing::ElementsAre(4));
    EXPECT_TRUE(RunsAdorned(kOverAdornment).empty());
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_TRUE(Calls()[0].hadGlyphsAndRenderData);
    EXPECT_EQ(Calls()[0].flags, 0);
}

TEST_F(Adornments, InTheDocumentDefaultsReachEveryRun) {
    InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
    InterfacePtr<ITextAttributes> defaults(doc->GetDocWorkSpace(), UseDefaultIID());
    InterfacePtr<IPMUnknown> marker(TextAttr::Create(kOverMarkerAttr));
    ASSERT_TRUE(defaults->ApplyAttribute(marker));
    Render();
    EXPECT_THAT(RunsAdorned(kOverAdornment), ::testing::ElementsAre(0, 4, 8));
}

// A run draws each adornment class once, however many of its attributes ask for it; class 0 draws nothing.
TEST_F(Adornments, DrawEachClassOncePerRun) {
    Mark(kOverMarkerAttr, 4, 4);
    Mark(kSecondOverMarkerAttr, 4, 4);
    Mark(kNoAdornmentMarkerAttr, 0, 12);
    Render();
    EXPECT_THAT(RunsAdorned(kOverAdornment), ::testing::ElementsAre(4));
    EXPECT_EQ(Calls().size(), 1u);
}

// Beneath the glyphs or over them by priority, in the line's coordinates, each inside its own saved state,
// with the renderer's draw flags.
TEST_F(Adornments, DrawInLineCoordinatesBeneathOrOverTheGlyphsInsideTheirOwnState) {
    Mark(kBeneathMarkerAttr, 4, 4);
    Mark(kOverMarkerAttr, 4, 4);
    Render(0, RenderOptions{kDrawFlagPrinting});
    EXPECT_THAT(RunsAdorned(kBeneathAdornment), ::testing::ElementsAre(4));
    for (const AdornmentCall& c : Calls()) EXPECT_EQ(c.flags, kDrawFlagPrinting);

    const auto& calls = fPort.Calls();
    const int32 secondLine = Next(Op::kShowGlyphs, Next(Op::kShowGlyphs));
    const int32 beneath = Next(Op::kFill), over = Next(Op::kFill, beneath);
    ASSERT_GE(over, 0);
    EXPECT_LT(beneath, secondLine);
    EXPECT_GT(over, secondLine);
    // Each fill sits in a save/restore pair of its own, so the adornment's opacity goes with it.
    for (int32 fill : {beneath, over}) {
        EXPECT_EQ(calls[size_t(fill - 4)].op, Op::kSaveState);
        EXPECT_EQ(calls[size_t(fill + 1)].op, Op::kRestoreState);
    }
    int32 opacity = -1;
    for (int32 i = Next(Op::kSetOpacity); i >= 0 && i < secondLine; i = Next(Op::kSetOpacity, i)) opacity = i;
    ASSERT_GE(opacity, 0);
    EXPECT_EQ(calls[size_t(opacity)].args[0], 1) << "the text is drawn opaque";
    // The box starts where the run's first glyph is drawn.
    const GraphicsCall& box = calls[size_t(beneath - 1)];
    const GraphicsCall& text = calls[size_t(secondLine)];
    EXPECT_EQ(box.transform.Transform(PMPoint(box.args[0], 0)).X(),
              text.transform.Transform(PMPoint(text.xs[0], 0)).X());
    EXPECT_EQ(box.transform, text.transform);
}

}  // namespace
