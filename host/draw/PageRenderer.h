// Drawing composed pages: the page outline, text frames (a thin outline), the text of their columns,
// footnotes and table cells (glyph runs at the positions the composer gave them), cell borders, graphic frames
// (outline and placeholder) and inline frames at their place in the text, an overset mark beside the last frame
// of a story that does not fit, a mark beside lines whose keep options were overridden, and the text
// adornments that the runs' attributes request (see ITextAdornment.h).
#pragma once

#include "base/PMRect.h"
#include "base/IDHash.h"
#include "base/UIDRef.h"
#include "draw/LayoutWalk.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class IDataBase;
class IGraphicsPort;
class ITextAdornment;
class ITextModel;
class IWaxRenderData;
class IWaxRun;

namespace host::draw {

struct RenderOptions {
    int32 drawFlags = 0;  // kDrawFlag... bits handed to the adornments
};

class PageRenderer {
public:
    // `document`: a document database. Stories are composed completely the first time a page shows them.
    explicit PageRenderer(IDataBase* document, const RenderOptions& options = {});
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    int32 CountPages() const { return int32(fPages.size()); }
    // The page's size: (0, 0, width, height); an empty rectangle for n outside 0..CountPages()-1.
    PMRect GetPageSize(int32 n) const;
    // Draws page n (0-based) with its top-left corner at the port's origin, one unit per point. False, and
    // nothing drawn, for a page outside the document or a nil port.
    bool DrawPage(int32 n, IGraphicsPort* port);

private:
    struct StoryParcels {
        InterfacePtr<ITextModel> model;
        std::vector<ParcelLines> parcels;
        bool overset = false;
        UID lastFrameItem;
        std::unordered_map<UID, int32> footnoteNumbers;  // reference -> its number (1.. in text order)
    };
    StoryParcels& Story(UID story);
    // `page`: the page's area in the same coordinates as the frame's outline (for the overset mark).
    void DrawFrame(IGraphicsPort* port, const FrameInfo& frame, const PMMatrix& spreadToPage, const PMRect& page);
    // `footnote`: the number to set before the line (the first line of a footnote), 0 for none. True when an
    // adornment of the line's runs marked its overridden keep options.
    bool DrawLine(IGraphicsPort* port, const StoryParcels& story, IWaxLine* line, const PMMatrix& parcelToPage,
                  int32 footnote);
    // What the run's U+FFFC characters stand for: footnote reference marks and inline frames.
    void DrawObjects(IGraphicsPort* port, const StoryParcels& story, IWaxRun* run, IWaxRenderData* render,
                     const std::vector<PMReal>& xs, PMReal baseline);
    void DrawInlineFrame(IGraphicsPort* port, UID anchored, double x, double baseline);
    void DrawKeepMark(IGraphicsPort* port, const ParcelLines& parcel, IWaxLine* line, const PMMatrix& parcelToPage);
    std::vector<ClassID> AdornmentsOf(ITextModel* model, TextIndex start, int32 count);
    ITextAdornment* Adornment(ClassID cls);

    IDataBase* fDataBase;
    RenderOptions fOptions;
    std::vector<PageInfo> fPages;
    std::unordered_map<UID, StoryParcels> fStories;
    // Plug-in attribute classes of the document defaults: the attributes that may ask for adornments on
    // every run (host attributes never do).
    std::vector<ClassID> fDefaultAdornmentCandidates;
    PMReal fSpaceBeforeFootnotes = 0;
    int32 fInlineDepth = 0;  // inline frames being drawn, one inside the other
    std::map<ClassID, InterfacePtr<ITextAdornment>> fAdornments;
};

// Draws a document into a PDF (every page, or page `page`) or a PNG (page `page`, the first by default),
// by the file's extension. `page` is 0-based; -1 means all (PDF) or the first (PNG). False, with `error`
// saying why, for an unknown extension, a page outside the document, a document without pages, or a file
// that cannot be written (a full disk): a file that was there before then stays as it was.
bool RenderDocument(IDataBase* document, const std::string& path, int32 page, std::string* error,
                    const RenderOptions& options = {});

}  // namespace host::draw
