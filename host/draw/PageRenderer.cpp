/*
 * Draws document pages onto an IGraphicsPort: each page's border; the outlines of the frames
 * CollectFrames finds on it; placeholders for graphic frames; and, for text frames, their parcels'
 * composed lines, table cell boxes, footnote numbers and rules, keep marks and the overset mark.
 * PageRenderer caches, per story, the parcels from CollectStoryParcels together with footnote
 * numbering and overset state, and, per class, the adornment objects it creates, so a story is
 * composed once however many pages show it. DrawPage calls DrawFrame, which calls DrawLine for
 * each line. DrawLine orders adornments by priority around the glyphs and calls DrawObjects, which
 * can recurse into DrawFrame for inline frames. RenderDocument wraps this to write a PDF or PNG
 * file.
 */
#include "draw/PageRenderer.h"

#include "db/IDocument.h"
#include "draw/CairoGraphicsPort.h"
#include "draw/IGraphicsPort.h"
#include "draw/ITextAdornment.h"
#include "font/Face.h"
#include "font/Superscript.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/AttributeBossList.h"
#include "text/IAttrReport.h"
#include "text/IComposeScanner.h"
#include "text/IFootnoteOptions.h"
#include "text/IStrand.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cstdio>

namespace host::draw {

namespace {

// Line widths and greys of the page furniture.
constexpr double kPageLine = 0.5;
// Frame outlines and placeholder diagonals share this width, and frame outlines use kFrameGrey for
// all three colour components.
constexpr double kFrameLine = 0.25;
constexpr double kFrameGrey = 0.6;
constexpr double kCellLine = 0.5;
// Side of the square overset mark, in points.
constexpr double kOversetMark = 8;
constexpr double kOversetGap = 2;  // between the frame and the overset mark
// Longest footnote rule; a narrower column shortens it.
constexpr double kFootnoteRuleLength = 72;
constexpr double kPlaceholderGrey = 0.75;
// A line whose keep options had to be overridden: a small orange square left of its column.
constexpr double kKeepMark = 4;
// Space between a keep mark's right edge and its column's left edge.
constexpr double kKeepMarkGap = 2;
// Inline frames inside inline frames are drawn this deep at most.
constexpr int32 kInlineDepth = 4;

// Sets colour and line width without saving state, so both stay in force for whatever the caller
// draws next. `r_` is the red component because `r` names the rectangle.
void StrokeRect(IGraphicsPort* port, const PMRect& r, double width, double r_, double g, double b) {
    port->SetRGBColor(r_, g, b);
    port->SetLineWidth(width);
    port->NewPath();
    port->Rectangle(r.Left(), r.Top(), r.Width(), r.Height());
    port->Stroke();
}

// Draws `number` in superscript figures of `face` (as the composer set them), starting at x (or ending there
// when `alignRight`).
void DrawSuperscript(IGraphicsPort* port, const host::font::Face* face, double size, double x, double baseline,
                     int32 number, bool alignRight) {
    // A nil face or a size of zero or less draws nothing.
    if (!face || size <= 0) return;
    const host::font::SuperscriptFigures figures = host::font::SetSuperscript(*face, size, number);
    // Right alignment moves the start left by the figures' width: x 10 with width 6 starts at 4
    // and ends at 10.
    const double start = alignRight ? x - figures.width : x;
    std::vector<PMReal> xs;
    for (double v : figures.x) xs.push_back(start + v);
    // The figures use their own size, unscaled in both directions, and sit above the baseline by
    // their rise.
    port->SelectFont(face, figures.size, 1, 1);
    port->ShowGlyphs(figures.glyphs.data(), xs.data(), int32(figures.glyphs.size()), baseline - figures.rise);
}

// A graphic frame's content as the layout shows an empty one: its two diagonals.
void DrawPlaceholder(IGraphicsPort* port, const PMRect& r) {
    port->SetRGBColor(kPlaceholderGrey, kPlaceholderGrey, kPlaceholderGrey);
    port->SetLineWidth(kFrameLine);
    // The two diagonals are subpaths of one path, stroked once.
    port->NewPath();
    port->MoveTo(r.Left(), r.Top());
    port->LineTo(r.Right(), r.Bottom());
    port->MoveTo(r.Right(), r.Top());
    port->LineTo(r.Left(), r.Bottom());
    port->Stroke();
}

// The overset mark's box: just outside the frame's bottom right corner, beside the frame when the page has room
// there, else below it, so that it never covers the frame's text.
PMRect OversetMarkBox(const PMRect& frame, const PMRect& page) {
    double x = frame.Right() + kOversetGap, y = frame.Bottom() - kOversetMark;
    // Example: with the frame's right edge at 500 and the page's at 504, 502 + 8 passes 504. If
    // the page has 10 points below the frame, the box moves under it, spanning x 492..500 and
    // starting 2 below the frame; otherwise it stays beside the frame, even past the page edge.
    if (x + kOversetMark > page.Right() && frame.Bottom() + kOversetGap + kOversetMark <= page.Bottom()) {
        x = frame.Right() - kOversetMark;
        y = frame.Bottom() + kOversetGap;
    }
    return PMRect(x, y, x + kOversetMark, y + kOversetMark);
}

void AddPluginClasses(const AttributeBossList& list, std::vector<ClassID>* out) {
    for (int32 n = 0; n < list.CountBosses(); ++n) {
        const ClassID cls = list.GetClassN(n);
        // Keeps the classes for which TextAttr::GetHostClassInfo gives nothing, each once, in
        // order of first appearance.
        if (!TextAttr::GetHostClassInfo(cls) && std::find(out->begin(), out->end(), cls) == out->end())
            out->push_back(cls);
    }
}

}  // namespace

PageRenderer::PageRenderer(IDataBase* document, const RenderOptions& options)
    : fDataBase(document), fOptions(options), fPages(CollectPages(document)) {
    // Pages are collected once, in the initializer, so pages added later are not drawn. Without a
    // document root or its text attributes the constructor stops early, which also skips reading
    // the footnote options.
    InterfacePtr<IDocument> doc(document, document ? document->GetRootUID() : kInvalidUID, UseDefaultIID());
    if (!doc) return;
    InterfacePtr<ITextAttributes> defaults(doc->GetDocWorkSpace(), UseDefaultIID());
    if (!defaults) return;
    if (auto list = defaults->GetAttributes()) AddPluginClasses(*list, &fDefaultAdornmentCandidates);
    InterfacePtr<IFootnoteOptions> footnotes(doc->GetDocWorkSpace(), UseDefaultIID());
    if (footnotes) fSpaceBeforeFootnotes = footnotes->GetSpaceBeforeFirstFootnote();
}

PageRenderer::~PageRenderer() = default;

PMRect PageRenderer::GetPageSize(int32 n) const {
    if (n < 0 || n >= CountPages()) return PMRect();
    // The page's width and height with left and top at 0, or an empty rectangle for an index out
    // of range.
    return PMRect(0, 0, fPages[size_t(n)].bounds.Width(), fPages[size_t(n)].bounds.Height());
}

PageRenderer::StoryParcels& PageRenderer::Story(UID story) {
    // The entry is created even when the story has no ITextModel, so a failed lookup is cached too
    // and never retried.
    auto found = fStories.find(story);
    if (found != fStories.end()) return found->second;
    StoryParcels& entry = fStories[story];
    entry.model = InterfacePtr<ITextModel>(fDataBase, story, UseDefaultIID());
    if (!entry.model) return entry;
    // CollectStoryParcels composes every thread of the story, so this runs only once per story for
    // the renderer's lifetime.
    entry.parcels = CollectStoryParcels(entry.model);
    InterfacePtr<ITextParcelList> primary(LayoutUtils::QueryTextParcelList(entry.model, 0));
    // Overset is judged only from the parcel list that holds text index 0.
    entry.overset = primary && primary->IsOverset();
    InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(entry.model));
    if (frames && frames->GetFrameCount() > 0)
        entry.lastFrameItem = frames->GetNthFrameUID(frames->GetFrameCount() - 1);
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(entry.model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    if (owned) {
        K2Vector<OwnedItemData> items;
        owned->CollectOwnedItems(0, entry.model->GetPrimaryStoryThreadSpan(), &items);
        // Footnote references are numbered 1, 2, 3 in the order CollectOwnedItems lists them over
        // the primary thread, keyed by the reference's UID, which is also the footnote thread's
        // dictionary that DrawFrame looks up.
        for (const OwnedItemData& item : items)
            if (item.cls == kFootnoteReferenceBoss)
                entry.footnoteNumbers.emplace(item.uid, int32(entry.footnoteNumbers.size()) + 1);
    }
    return entry;
}

bool PageRenderer::DrawPage(int32 n, IGraphicsPort* port) {
    if (!port || n < 0 || n >= CountPages()) return false;
    const PageInfo& page = fPages[size_t(n)];
    // Moves the page's top-left corner to the origin: for a page at spread x 612, y 0, the spread
    // point (700, 50) maps to (88, 50).
    const PMMatrix spreadToPage = PMMatrix::Translation(-page.bounds.Left(), -page.bounds.Top());
    port->SaveState();
    // Both opacities start at 1 for the page; the RestoreState below gives the caller back its
    // own.
    port->SetOpacity(1, IGraphicsPort::kFillOpacity | IGraphicsPort::kStrokeOpacity);
    // The border is drawn first, so the frames, in drawing order, land over it.
    StrokeRect(port, GetPageSize(n), kPageLine, 0, 0, 0);
    for (const FrameInfo& frame : CollectFrames(fDataBase, page)) DrawFrame(port, frame, spreadToPage, GetPageSize(n));
    port->RestoreState();
    return true;
}

void PageRenderer::DrawFrame(IGraphicsPort* port, const FrameInfo& frame, const PMMatrix& spreadToPage,
                             const PMRect& page) {
    // The outline, and the overset mark derived from it, are in page coordinates; parcels and
    // lines get their own transforms below.
    const PMRect outline = spreadToPage.Transform(frame.bounds);
    StrokeRect(port, outline, kFrameLine, kFrameGrey, kFrameGrey, kFrameGrey);
    if (frame.graphic) DrawPlaceholder(port, outline);
    // Graphic frames and frames without a story end here.
    if (!frame.story.IsValid()) return;
    StoryParcels& story = Story(frame.story);
    if (!story.model) return;

    // The top of each column's footnote area (inner coordinates), for the rule above it.
    std::map<UID, const ParcelLines*> firstFootnote;
    for (const ParcelLines& parcel : story.parcels) {
        // The story's list holds the parcels of all its frames; only those shown by this frame's
        // text item are drawn.
        if (parcel.frameItem != frame.frameItem) continue;
        const PMMatrix parcelToPage = spreadToPage.Concat(parcel.innerToSpread);
        int32 footnote = 0;
        if (parcel.parcelClass == kFootnoteParcelBoss) {
            auto number = story.footnoteNumbers.find(parcel.threadDict);
            if (number != story.footnoteNumbers.end()) footnote = number->second;
            // Keeps, for each column, the footnote parcel with the smallest top, whatever order
            // the parcels come in.
            const ParcelLines*& first = firstFootnote[parcel.column];
            if (!first || parcel.bounds.Top() < first->bounds.Top()) first = &parcel;
        }
        if (parcel.parcelClass == kTableCellParcelBoss) {
            port->SaveState();
            port->Concat(parcelToPage);
            PMRect cell = parcel.bounds;
            // A negative inset grows the rectangle: cell bounds 0..100 with inset 4 are stroked at
            // -4..104. The save and restore around this undo the Concat.
            cell.Inset(-parcel.cellInset, -parcel.cellInset);
            StrokeRect(port, cell, kCellLine, 0, 0, 0);
            port->RestoreState();
        }
        for (const InterfacePtr<IWaxLine>& line : parcel.lines) {
            // Only the footnote's first line, the one starting at its thread's start, receives the
            // number; all other lines pass 0.
            const bool marked =
                DrawLine(port, story, line, parcelToPage, line->TextOrigin() == parcel.threadStart ? footnote : 0);
            // One mark a line: the adornment's when it draws one.
            if (line->GetKeepsViolated() && !marked) DrawKeepMark(port, parcel, line, parcelToPage);
        }
    }

    // A short rule halfway up the space above each column's first footnote.
    for (const auto& [column, parcel] : firstFootnote) {
        const PMMatrix parcelToPage = spreadToPage.Concat(parcel->innerToSpread);
        // Example: 12 points of space before footnotes put the rule 6 above the parcel top, and
        // any value under 2 puts it 1 above.
        const double y = parcel->bounds.Top() - std::max(1.0, double(fSpaceBeforeFootnotes) / 2);
        const double length = std::min(kFootnoteRuleLength, double(parcel->bounds.Width()));
        port->SaveState();
        port->Concat(parcelToPage);
        port->SetRGBColor(0, 0, 0);
        port->SetLineWidth(0.5);
        port->NewPath();
        port->MoveTo(parcel->bounds.Left(), y);
        port->LineTo(parcel->bounds.Left() + length, y);
        port->Stroke();
        port->RestoreState();
    }

    // Text that does not fit: a red box with a plus at the bottom right of the story's last frame.
    if (story.overset && story.lastFrameItem == frame.frameItem) {
        const PMRect box = OversetMarkBox(outline, page);
        const double x = box.Left(), y = box.Top();
        StrokeRect(port, box, 0.75, 0.85, 0, 0);
        // The plus reuses the red colour and 0.75 width that StrokeRect left, with a 2-point
        // margin inside the box.
        port->NewPath();
        port->MoveTo(x + 2, y + kOversetMark / 2);
        port->LineTo(x + kOversetMark - 2, y + kOversetMark / 2);
        port->MoveTo(x + kOversetMark / 2, y + 2);
        port->LineTo(x + kOversetMark / 2, y + kOversetMark - 2);
        port->Stroke();
    }
}

bool PageRenderer::DrawLine(IGraphicsPort* port, const StoryParcels& story, IWaxLine* line,
                            const PMMatrix& parcelToPage, int32 footnote) {
    ITextModel* model = story.model;
    // Only x is shifted, because line y positions are already in parcel coordinates and glyphs are
    // drawn at the line's y.
    const PMMatrix lineToPage = parcelToPage.Concat(PMMatrix::Translation(line->GetXPosition(), 0));
    struct Run {
        InterfacePtr<IWaxRun> run;
        InterfacePtr<IWaxGlyphs> glyphs;
        InterfacePtr<IWaxRenderData> render;
    };
    struct Request {
        int32 priority;
        size_t run;
        ITextAdornment* adornment;
    };
    std::vector<Run> runs;
    std::vector<Request> requests;
    for (int32 r = 0; r < line->GetRunCount(); ++r) {
        Run run;
        run.run = InterfacePtr<IWaxRun>(line->QueryRun(r));
        // Skipped runs get no index, and each request takes runs.size() before the push, so q.run
        // always names its own run in `runs`.
        if (!run.run) continue;
        run.glyphs = InterfacePtr<IWaxGlyphs>(run.run, UseDefaultIID());
        run.render = InterfacePtr<IWaxRenderData>(run.run, UseDefaultIID());
        for (ClassID cls : AdornmentsOf(model, run.run->TextOrigin(), run.run->GetCharCount()))
            if (ITextAdornment* adornment = Adornment(cls))
                requests.push_back({adornment->GetDrawPriority(), runs.size(), adornment});
        runs.push_back(std::move(run));
    }
    // A stable sort keeps equal priorities in run order, and within a run in the order
    // AdornmentsOf returned them.
    std::stable_sort(requests.begin(), requests.end(),
                     [](const Request& a, const Request& b) { return a.priority < b.priority; });

    port->SaveState();
    port->Concat(lineToPage);
    GraphicsData graphicsData(port, lineToPage);
    bool keepMarked = false;
    // Adornments are asked only for lines whose keeps were violated, and || stops asking once one
    // answers true.
    if (line->GetKeepsViolated())
        for (const Request& q : requests) {
            const Run& run = runs[q.run];
            keepMarked = keepMarked || q.adornment->MarksKeepOverride(&graphicsData, fOptions.drawFlags, run.run,
                                                                      run.render, run.glyphs);
        }
    auto drawAdornments = [&](bool beneath) {
        for (const Request& q : requests) {
            // Called with true before the glyphs and with false after them. Each Draw gets its own
            // saved state, so one adornment's colour or transform never reaches the next.
            if ((q.priority < 0) != beneath) continue;
            const Run& run = runs[q.run];
            port->SaveState();
            q.adornment->Draw(&graphicsData, fOptions.drawFlags, run.run, run.render, run.glyphs, nullptr);
            port->RestoreState();
        }
    };
    drawAdornments(true);

    // Black and full fill opacity are set explicitly, because the port still carries the colour of
    // the frame outline or cell box drawn earlier.
    port->SetRGBColor(0, 0, 0);
    port->SetOpacity(1, IGraphicsPort::kFillOpacity);
    std::vector<PMReal> xs;
    for (const Run& run : runs) {
        // Runs without glyph data or glyphs, or with missing positions or ids, draw neither glyphs
        // nor objects.
        if (!run.glyphs || !run.render || run.glyphs->GetGlyphCount() <= 0) continue;
        const int32 count = run.glyphs->GetGlyphCount();
        const PMReal* glyphX = run.glyphs->GetGlyphXPositions();
        if (!glyphX || !run.glyphs->GetGlyphIDs()) continue;
        xs.resize(size_t(count));
        // Glyph positions are relative to the run: a run at x 30 with glyph offsets 0 and 5.5
        // draws at 30 and 35.5 in line coordinates.
        for (int32 i = 0; i < count; ++i) xs[size_t(i)] = run.run->GetXPosition() + glyphX[i];
        // The glyph matrix carries the horizontal scale together with the line's glyph scaling.
        port->SelectFont(run.render->GetFace(), run.render->GetPointSize(), run.glyphs->GetGlyphMatrix(0).A(),
                         run.render->GetVerticalScale());
        port->ShowGlyphs(run.glyphs->GetGlyphIDs(), xs.data(), count, line->GetYPosition());
        // Objects are drawn right after their run's glyphs, from the same positions.
        DrawObjects(port, story, run.run, run.render, xs, line->GetYPosition());
    }
    // The footnote's number stands before its first line, in the room the composer left for it.
    if (footnote > 0 && !runs.empty() && runs.front().render)
        DrawSuperscript(port, runs.front().render->GetFace(), runs.front().render->GetPointSize(),
                        -host::font::kFootnoteNumberGap, line->GetYPosition(), footnote, true);

    drawAdornments(false);
    port->RestoreState();
    // True when an adornment marked the keep override, so that DrawFrame skips its own keep mark.
    return keepMarked;
}

void PageRenderer::DrawObjects(IGraphicsPort* port, const StoryParcels& story, IWaxRun* run, IWaxRenderData* render,
                               const std::vector<PMReal>& xs, PMReal baseline) {
    std::u32string text;
    // Clamping to xs.size() keeps xs[i] in range below, since text holds at most `count`
    // characters; character i is placed at glyph i's x.
    const int32 count = std::min(run->GetCharCount(), int32(xs.size()));
    story.model->CopyText(run->TextOrigin(), count, text);
    // Runs without an object character return before any strand is queried.
    if (text.find(TextChar::kObject) == std::u32string::npos) return;
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(story.model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    if (!owned) return;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != TextChar::kObject) continue;
        const TextIndex at = run->TextOrigin() + TextIndex(i);
        // A footnote reference takes precedence over an anchored object at the same index.
        auto number = story.footnoteNumbers.find(owned->GetOwnedUID(at, kFootnoteReferenceBoss));
        if (number != story.footnoteNumbers.end())
            DrawSuperscript(port, render->GetFace(), render->GetPointSize(), xs[i], baseline, number->second, false);
        else if (const UID anchored = owned->GetOwnedUID(at, kAnchoredObjectBoss); anchored.IsValid())
            DrawInlineFrame(port, anchored, xs[i], baseline);
    }
}

// An inline object's frame sits on the baseline at the object's place: a graphic frame with its placeholder, a
// text frame with the text of its story.
void PageRenderer::DrawInlineFrame(IGraphicsPort* port, UID anchored, double x, double baseline) {
    InterfacePtr<IHierarchy> object(fDataBase, anchored, UseDefaultIID());
    FrameInfo frame;
    // Nesting stops after kInlineDepth levels; fInlineDepth counts them across the recursion
    // through DrawFrame, DrawLine and DrawObjects.
    if (!object || object->GetChildCount() < 1 || fInlineDepth >= kInlineDepth ||
        !DescribeFrame(fDataBase, object->GetChildUID(0), &frame))
        return;
    // Moves the frame's bottom-left corner to (x, baseline): bounds (0,0,20,30) at x 50 and
    // baseline 100 translate by (50, 70).
    const PMMatrix place = PMMatrix::Translation(x - frame.bounds.Left(), baseline - frame.bounds.Bottom());
    ++fInlineDepth;
    const PMRect unbounded(-1e9, -1e9, 1e9, 1e9);  // an overset mark stays beside the frame
    // Drawn in the port's current coordinates, which inside DrawLine are the line's.
    DrawFrame(port, frame, place, unbounded);
    --fInlineDepth;
}

void PageRenderer::DrawKeepMark(IGraphicsPort* port, const ParcelLines& parcel, IWaxLine* line,
                                const PMMatrix& parcelToPage) {
    // Example: parcel left 0 and line y 12 give a 4-point square from (-6, 7) to (-2, 11), just
    // above the baseline and left of the column.
    const double right = parcel.bounds.Left() - kKeepMarkGap, bottom = line->GetYPosition() - 1;
    port->SaveState();
    port->Concat(parcelToPage);
    port->SetRGBColor(1, 0.5, 0);
    port->NewPath();
    port->Rectangle(right - kKeepMark, bottom - kKeepMark, kKeepMark, kKeepMark);
    port->Fill();
    port->RestoreState();
}

std::vector<ClassID> PageRenderer::AdornmentsOf(ITextModel* model, TextIndex start, int32 count) {
    // Candidates are the document defaults first, then the local overrides that the character and
    // paragraph strands hold over the run.
    std::vector<ClassID> candidates = fDefaultAdornmentCandidates;
    for (ClassID strandClass : {kCharAttrStrandBoss, kParaAttrStrandBoss}) {
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(model->QueryStrand(strandClass, PMIID(IAttributeStrand::kDefaultIID))));
        if (!strand) continue;
        // At least one character is checked even for an empty run. The walk stops at the first
        // range without overrides or without length.
        for (TextIndex at = start; at < start + std::max(count, 1);) {
            int32 length = 0;
            auto overrides = strand->GetLocalOverrides(at, &length);
            if (!overrides || length <= 0) break;
            AddPluginClasses(*overrides, &candidates);
            at += length;
        }
    }
    // Without any candidate class, no attributes are queried.
    if (candidates.empty()) return {};
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    if (!scanner) return {};
    AttributeBossList attrs;
    // Only the candidate classes are asked for, over [start, start + count).
    scanner->QueryAttributesInRange(start, start + count, K2Vector<ClassID>(candidates), &attrs);
    std::vector<ClassID> classes;
    for (const auto& [attrClass, adornment] : AttrReportUtils::CollectAdornments(attrs))
        if (std::find(classes.begin(), classes.end(), adornment) == classes.end()) classes.push_back(adornment);
    return classes;
}

ITextAdornment* PageRenderer::Adornment(ClassID cls) {
    auto found = fAdornments.find(cls);
    // A class whose creation fails is cached as nil too, so it is not tried again. Returned
    // pointers are owned by fAdornments and live as long as the renderer.
    if (found == fAdornments.end())
        found = fAdornments.emplace(cls, InterfacePtr<ITextAdornment>(CreateObject2<ITextAdornment>(cls))).first;
    return found->second.get();
}

bool RenderDocument(IDataBase* document, const std::string& path, int32 page, std::string* error,
                    const RenderOptions& options) {
    // Stores the message when `error` is given, and yields false so that callers can return it
    // directly.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const auto format = CairoOutput::FormatOf(path);
    if (!format) return fail("the output must be a .pdf or .png file: " + path);
    PageRenderer renderer(document, options);
    if (renderer.CountPages() == 0) return fail("the document has no pages");
    // `page` is 0-based, with -1 meaning every page; messages number pages from 1.
    if (page < -1 || page >= renderer.CountPages())
        return fail("there is no page " + std::to_string(page + 1) + " (the document has " +
                    std::to_string(renderer.CountPages()) + (renderer.CountPages() == 1 ? " page)" : " pages)"));
    int32 first = page < 0 ? 0 : page;
    // A PDF gets every page for -1, while a PNG gets only the first: a 3-page document to PNG
    // gives first = last = 0.
    int32 last = page < 0 && *format == CairoOutput::Format::kPDF ? renderer.CountPages() - 1 : first;
    std::unique_ptr<CairoOutput> out = CairoOutput::Create(path, *format, error);
    // Create fills `error` itself.
    if (!out) return false;
    bool ok = true;
    for (int32 n = first; ok && n <= last; ++n) {
        const PMRect size = renderer.GetPageSize(n);
        IGraphicsPort* port = out->BeginPage(size.Width(), size.Height());
        ok = port != nullptr;
        // A failed page still goes through DrawPage, which returns false for a nil port, and
        // through EndPage; the loop then ends, and Finish is skipped.
        if (!ok) fail("page " + std::to_string(n + 1) + " has a size that cannot be drawn");
        renderer.DrawPage(n, port);
        out->EndPage();
    }
    // On failure no half-written file is left behind, and the file that was there stays (CairoOutput).
    return ok && out->Finish(error);
}

}  // namespace host::draw
