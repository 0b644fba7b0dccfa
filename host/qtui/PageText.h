// The composed text of a document's pages as the window meets it: which character a point on a page falls on,
// and where a range of a story's text lies on a page. Points are in page coordinates (points, from the page's
// top-left corner, y downward), as host/draw draws a page. No toolkit here: the page view asks, and draws.
#pragma once

#include "base/PMRect.h"
#include "base/IDHash.h"
#include "base/UIDRef.h"
#include "draw/LayoutWalk.h"
#include "layout/ITableModel.h"

#include <unordered_map>
#include <vector>

class IDataBase;

namespace host::qtui {

// A place between two characters of a story: `index` is the character after it.
struct TextPlace {
    UID story;
    UID thread;  // the thread's dictionary (the story, a footnote reference or a table), as the parcel says
    TextIndex index = -1;
    bool IsValid() const { return story.IsValid() && index >= 0; }
};

// The text lines of a document's pages, collected when a page is first asked about. Composes the stories it
// meets; after the document changed, make a new one.
class DocumentText {
public:
    explicit DocumentText(IDataBase* document);

    int32 CountPages() const { return int32(fPages.size()); }
    // (0, 0, width, height) of page n; empty outside the document.
    PMRect GetPageSize(int32 n) const;
    // The page of `spread` under a point of it (spread coordinates), else its nearest page, and the point in
    // that page's coordinates; -1 for a UID that is no spread with pages.
    int32 PageOfSpreadPoint(UID spread, const PMPoint& point, PMPoint* onPage) const;
    // The spread of page n and where a point of the page (page coordinates) lies on it; kInvalidUID outside
    // the document.
    UID SpreadOfPagePoint(int32 n, const PMPoint& onPage, PMPoint* point) const;

    // The place nearest `point` on page n: in the column (or cell, or footnote) under the point, the line whose
    // height holds it, else the nearest line of that column; outside every column, none unless `nearest`, which
    // takes the nearest line of the page. In a line, the boundary nearest the point; a line that ends in a
    // paragraph mark, a break or the space where it broke ends before that character.
    TextPlace PlaceAt(int32 n, const PMPoint& point, bool nearest) const;

    // The areas (page coordinates) covering the characters [start, end) of `story` on page n, one per line; for
    // an empty range, a thin caret at its place (on the first line that holds it).
    std::vector<PMRect> RangeAreas(int32 n, UID story, TextIndex start, TextIndex end) const;
    // The areas (page coordinates) of the cells of `table` within `cells` that page n shows, each cell whole (its
    // inset included); a cell split across columns has an area in each.
    std::vector<PMRect> CellAreas(int32 n, UID table, const GridArea& cells) const;
    // The bounds (page coordinates) of those of `items` (page items: text or graphic frames) that page n shows.
    std::vector<PMRect> ItemAreas(int32 n, const std::vector<UID>& items) const;

private:
    struct Line {
        UID story;
        UID thread;
        TextIndex origin = 0;
        PMMatrix toPage;             // line coordinates (x from the line's origin, y as in the parcel) to the page
        PMReal top = 0, bottom = 0;  // line coordinates
        std::vector<PMReal> bounds;  // x of each boundary: before each character, then after the last
        int32 lastPlace = 0;         // the last boundary a point may fall on (from the origin)
    };
    struct Column {
        PMRect area;  // page coordinates
        std::vector<size_t> lines;
        UID thread;                // as the lines' `thread`
        TextIndex threadStart = -1;
        PMReal cellInset = 0;      // cells: the inset around `area`
        bool cell = false;
    };
    struct Item {
        UID spline;
        PMRect area;  // page coordinates
    };
    struct Page {
        std::vector<Line> lines;
        std::vector<Column> columns;
        std::vector<Item> items;
    };
    const Page& PageLines(int32 n) const;
    const std::vector<host::draw::ParcelLines>& StoryParcels(UID story) const;
    static TextPlace PlaceInLine(const Line& line, const PMPoint& point);

    IDataBase* fDataBase;
    std::vector<host::draw::PageInfo> fPages;
    mutable std::unordered_map<int32, Page> fPageLines;
    mutable std::unordered_map<UID, std::vector<host::draw::ParcelLines>> fStories;
};

}  // namespace host::qtui
