// Reading the layout of a description: the page and its margins, the baseline grid, footnote spacing, master
// pages, the document pages, text frames threaded into stories and graphic frames with text wrap.
#include "desc/DescriptionReader.h"

#include "base/InputLimits.h"
#include "objmodel/IDataBase.h"

#include "layout/ISpread.h"
#include "layout/LayoutModel.h"
#include "text/IFootnoteOptions.h"
#include "text/IStyles.h"

#include <cmath>

namespace host::desc {

// Without "page", the width, height and margins already held stay as they are.
void Reader::ReadPage(const Json& root) {
    if (!root.contains("page")) return;
    const Json& p = root["page"];
    CheckKeys(p, "page", {"width", "height", "margins"});
    if (p.contains("width")) fWidth = Number(p["width"], "page.width");
    if (p.contains("height")) fHeight = Number(p["height"], "page.height");
    // The comparisons are negated, so any value not inside the range fails.
    if (!(fWidth >= 1 && fWidth <= 8640) || !(fHeight >= 1 && fHeight <= 8640))
        Fail("page", "width and height from 1 to 8640 points are expected");
    if (p.contains("margins")) fMargins = Sides(p["margins"], "page.margins");
    // The margins must leave room on the page. For example, a width of 612 with left and right
    // margins adding up to 612 is refused.
    if (fMargins.Left() + fMargins.Right() >= fWidth || fMargins.Top() + fMargins.Bottom() >= fHeight)
        Fail("page.margins", "the margins leave no room on the page");
}

void Reader::ReadFootnoteOptions(const Json& j) {
    CheckKeys(j, "footnoteOptions", {"spaceBefore", "spaceBetween"});
    InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(fDB));
    InterfacePtr<IFootnoteOptions> fo(workspace, UseDefaultIID());
    if (!fo) Fail("footnoteOptions", "the document has no footnote options");
    if (j.contains("spaceBefore")) {
        const double v = Distance(j["spaceBefore"], "footnoteOptions.spaceBefore");
        fo->SetSpaceBeforeFirstFootnote(v);
    }
    if (j.contains("spaceBetween")) {
        const double v = Distance(j["spaceBetween"], "footnoteOptions.spaceBetween");
        fo->SetSpaceBetweenFootnotes(v);
    }
}

// Start defaults to 36 and increment to 12. A grid that refuses the values is reported as a bad
// increment.
void Reader::ReadGrid(const Json& j) {
    CheckKeys(j, "baselineGrid", {"start", "increment"});
    InterfacePtr<IBaselineGrid> grid(fDB, fDB->GetRootUID(), UseDefaultIID());
    const double start = j.contains("start") ? Distance(j["start"], "baselineGrid.start") : 36;
    const double inc = j.contains("increment") ? Distance(j["increment"], "baselineGrid.increment") : 12;
    if (!grid || !grid->Set(start, inc)) Fail("baselineGrid", "the increment must be above 0");
}

// Each master spread takes the page size, margins and pages per spread held at that moment, so the
// page must be read first. The count limit is checked before any master is made, and duplicate
// names are refused.
void Reader::ReadMasters(const Json& j) {
    if (!j.is_array()) Fail("masters", "a list of master pages is expected");
    if (j.size() > static_cast<size_t>(limits::kMostMasters))
        Fail("masters",
             "more than " + std::to_string(limits::kMostMasters) + " masters, the most a description may ask for");
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string where = "masters[" + std::to_string(i) + "]";
        CheckKeys(j[i], where, {"name", "frames", "graphics"});
        if (!j[i].contains("name")) Fail(where, "a name is expected");
        const std::string name = Text(j[i]["name"], where + ".name");
        if (fMasters.count(name)) Fail(where, "a second master named \"" + name + "\"");
        const UID master =
            layout::LayoutModel::CreateMasterSpread(fDB, PMString(name), fPagesPerSpread, fWidth, fHeight, fMargins);
        if (!master.IsValid()) Fail(where, "the master could not be made");
        fMasters[name] = master;
        // Master frames are put aside with their JSON reference and read later. That JSON must
        // therefore stay alive until then. Graphics are read at once.
        if (j[i].contains("frames")) fMasterFrames.emplace_back(j[i]["frames"], where + ".frames", master);
        if (j[i].contains("graphics")) ReadGraphics(j[i]["graphics"], where + ".graphics", master);
    }
}

// There are three forms. An absent "pages" gives one page with no master. A number n gives n
// pages, using the master only when exactly one is defined. An object gives a count, which
// defaults to 1, and a named master.
void Reader::ReadPages(const Json& root) {
    std::vector<UID> masters;
    if (!root.contains("pages")) {
        masters.push_back(kInvalidUID);
    } else if (root["pages"].is_number()) {
        const int32 n = Integer(root["pages"], "pages", 1, limits::kMostPages);
        const UID m = fMasters.size() == 1 ? fMasters.begin()->second : kInvalidUID;
        masters.assign(static_cast<size_t>(n), m);
    } else if (root["pages"].is_object()) {
        const Json& p = root["pages"];
        CheckKeys(p, "pages", {"count", "master"});
        const int32 n = p.contains("count") ? Integer(p["count"], "pages.count", 1, limits::kMostPages) : 1;
        masters.assign(static_cast<size_t>(n),
                       p.contains("master") ? Master(p["master"], "pages.master") : kInvalidUID);
    } else {
        Fail("pages", "a page count or {\"count\": n, \"master\": name} is expected");
    }
    // Pages are grouped into spreads of fPagesPerSpread, and the last spread may be shorter. For
    // example, 5 pages at 2 per spread make spreads of 2, 2 and 1. Each page is recorded as its
    // spread and its index within that spread.
    for (size_t i = 0; i < masters.size(); i += static_cast<size_t>(fPagesPerSpread)) {
        const int32 count =
            static_cast<int32>(std::min<size_t>(static_cast<size_t>(fPagesPerSpread), masters.size() - i));
        const UID spread = layout::LayoutModel::CreateSpread(fDB, count, fWidth, fHeight, fMargins, masters[i]);
        if (!spread.IsValid()) Fail("pages", "the pages could not be made");
        for (int32 p = 0; p < count; ++p) fPages.push_back({spread, p});
    }
}

// Looks up a master by name, failing when no master has that name.
UID Reader::Master(const Json& j, const std::string& where) {
    const std::string name = Text(j, where);
    auto it = fMasters.find(name);
    if (it == fMasters.end()) Fail(where, "no master named \"" + name + "\"");
    return it->second;
}

// Without "bounds", the frame fills the page's margin box. Given bounds are measured from the
// page's own left edge. For example, with pageLeft 612 and x 36, the left side is 648.
PMRect Reader::Bounds(const Json& f, const std::string& where, PMReal pageLeft) {
    if (!f.contains("bounds")) {
        return PMRect(pageLeft + fMargins.Left(), fMargins.Top(), pageLeft + fWidth - fMargins.Right(),
                      fHeight - fMargins.Bottom());
    }
    const Json& b = f["bounds"];
    if (!b.is_array() || b.size() != 4) Fail(where + ".bounds", "[x, y, width, height] is expected");
    const double x = Number(b[0], where + ".bounds"), y = Number(b[1], where + ".bounds");
    const double w = Number(b[2], where + ".bounds"), h = Number(b[3], where + ".bounds");
    // Negated comparisons, so any size outside the range fails.
    if (!(w >= 1) || !(h >= 1) || w > 8640 || h > 8640)
        Fail(where + ".bounds", "a width and height from 1 to 8640 points are expected");
    if (!(std::fabs(x) <= 8640) || !(std::fabs(y) <= 8640))
        Fail(where + ".bounds", "a position (x and y) from -8640 to 8640 points is expected");
    return PMRect(pageLeft + x, y, pageLeft + x + w, y + h);
}

// On a master, "page" picks a page from 1 to fPagesPerSpread of that master spread. On document
// pages, it picks from 1 to the number of pages of the whole document. The left edge is fWidth
// times the index within the spread. For example, at 2 per spread, page 4 is index 1 of the second
// spread, so it starts at fWidth.
std::pair<UID, PMReal> Reader::PageOf(const Json& f, const std::string& where, bool onMaster, UID master) {
    if (onMaster) {
        const int32 n = f.contains("page") ? Integer(f["page"], where + ".page", 1, fPagesPerSpread) : 1;
        return {master, fWidth * (n - 1)};
    }
    const int32 n = f.contains("page") ? Integer(f["page"], where + ".page", 1, static_cast<int32>(fPages.size())) : 1;
    const auto& [spread, index] = fPages[static_cast<size_t>(n - 1)];
    return {spread, fWidth * index};
}

// The totals are kept across the whole description. Each text frame adds its column count; graphic
// frames add none.
void Reader::CountFrames(int64 frames, int64 columns, const std::string& where) {
    fFrames += frames;
    fColumns += frames * columns;
    if (fFrames > limits::kMostFrames)
        Fail(where,
             "a document holds at most " + std::to_string(limits::kMostFrames) + " frames (text, graphic and inline)");
    if (fColumns > limits::kMostColumns)
        Fail(where, "a document holds at most " + std::to_string(limits::kMostColumns) + " text columns");
}

// A valid master means these are master frames. When built is null, any "story" fails as if no
// story had that name.
void Reader::ReadFrames(const Json& frames, const std::string& at, Built* built, UID master) {
    const bool onMaster = master.IsValid();
    if (!frames.is_array()) Fail(at, "a list of frames is expected");
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string where = at + "[" + std::to_string(i) + "]";
        const Json& f = frames[i];
        CheckKeys(f, where, {"page", "bounds", "columns", "gutter", "insets", "story", "pages"});
        // "pages": [first, last] makes one frame per page, threaded in order.
        int32 first = 0, last = 0;
        // "pages" is allowed only on document pages and cannot be combined with "page". Without
        // it, first and last stay 0, and the loop below runs once without setting a page.
        if (f.contains("pages")) {
            if (onMaster || f.contains("page")) Fail(where, "\"pages\" replaces \"page\" on document pages only");
            const Json& p = f["pages"];
            if (!p.is_array() || p.size() != 2) Fail(where + ".pages", "[first, last] is expected");
            first = Integer(p[0], where + ".pages", 1, static_cast<int32>(fPages.size()));
            last = Integer(p[1], where + ".pages", 1, static_cast<int32>(fPages.size()));
            if (last < first) Fail(where + ".pages", "[first, last] is expected: the last page comes before the first");
        }
        const int32 columns = f.contains("columns") ? Integer(f["columns"], where + ".columns", 1, 64) : 1;
        // Every frame of a range is counted before any is made. For example, pages [3, 5] with 2
        // columns count 3 frames and 6 columns.
        CountFrames(first > 0 ? last - first + 1 : 1, columns, where);
        const double gutter = f.contains("gutter") ? Distance(f["gutter"], where + ".gutter") : 12;
        const PMRect insets = f.contains("insets") ? Sides(f["insets"], where + ".insets") : PMRect();
        UID story;
        if (f.contains("story")) {
            const std::string name = Text(f["story"], where + ".story");
            story = built ? StoryNamed(name) : kInvalidUID;
            if (!story.IsValid()) Fail(where + ".story", "no story named \"" + name + "\"");
        }
        for (int32 page = first; page <= last; ++page) {
            // The copy turns one frame of the range into a single-page frame, so PageOf and Bounds
            // read it like any other frame.
            Json one = f;
            one.erase("pages");
            if (page > 0) one["page"] = page;
            const auto [spread, left] = PageOf(one, where, onMaster, master);
            const PMRect box = Bounds(one, where, left);
            // A column is at least 1 pt wide; a frame's text may have no height (nothing then fits in it).
            if (box.Width() - insets.Left() - insets.Right() < 1 || insets.Top() + insets.Bottom() > box.Height())
                Fail(where + ".insets", "the insets leave no room in the frame");
            const UID frame = layout::LayoutModel::CreateTextFrame(fDB, spread, box, columns, gutter, insets);
            if (!frame.IsValid()) Fail(where, "the frame could not be made (do its columns and gutters fit?)");
            // Only frames on document pages are recorded in built.
            if (built && !onMaster) built->frames.push_back(frame);
            // Threading follows the loop, so the frames of a range join the story in page order,
            // after any frames threaded to it earlier.
            if (story.IsValid() && layout::LayoutModel::ThreadFrame(fDB, story, frame) != kSuccess)
                Fail(where, "the frame could not be threaded");
        }
    }
}

// A "wrap" of true wraps around the bounding box with no offsets, and false means no wrap. Any
// other value is read as the offsets of a bounding-box wrap.
void Reader::ReadGraphics(const Json& graphics, const std::string& at, UID master) {
    const bool onMaster = master.IsValid();
    if (!graphics.is_array()) Fail(at, "a list of graphic frames is expected");
    for (size_t i = 0; i < graphics.size(); ++i) {
        const std::string where = at + "[" + std::to_string(i) + "]";
        const Json& g = graphics[i];
        CheckKeys(g, where, {"page", "bounds", "wrap"});
        // A graphic frame counts as one frame with no columns.
        CountFrames(1, 0, where);
        const auto [spread, left] = PageOf(g, where, onMaster, master);
        ITextWrap::Mode mode = ITextWrap::kNone;
        PMRect offsets;
        if (g.contains("wrap")) {
            const Json& w = g["wrap"];
            if (w.is_boolean())
                mode = w.get<bool>() ? ITextWrap::kBoundingBox : ITextWrap::kNone;
            else {
                mode = ITextWrap::kBoundingBox;
                offsets = Sides(w, where + ".wrap");
            }
        }
        if (!layout::LayoutModel::CreateGraphicFrame(fDB, spread, Bounds(g, where, left), mode, offsets).IsValid())
            Fail(where, "the graphic frame could not be made");
    }
}

}  // namespace host::desc
