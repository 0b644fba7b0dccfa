/*
 * A scroll area that places the document's pages spread by spread, draws them with Cairo into a
 * cached image and paints page numbers and the selection over it. SetDocument and DocumentChanged
 * rebuild the page renderer and the DocumentText. Layout turns ArrangePages' rows into fPages,
 * which are pixel rectangles in the content at the current zoom, and sets the scroll ranges.
 * PageArea, ToViewport and PageAt convert between page points and viewport pixels through
 * ContentOrigin. fDrawn is cleared whenever the zoom, size, scroll position or document changes,
 * so the next paint draws the pages anew. Mouse presses and drags turn points into text places and
 * set the text selection.
 */
#include "qtui/PageView.h"

#include "db/IDocument.h"
#include "draw/CairoGraphicsPort.h"
#include "draw/PageRenderer.h"
#include "draw/StandaloneUnknown.h"
#include "notify/ISubject.h"
#include "objmodel/IDataBase.h"
#include "select/ISelection.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace host::qtui {

namespace {

constexpr double kMargin = 24;  // pixels around the pages
constexpr double kGap = 16;     // pixels between spreads
const QColor kBackground(0x80, 0x80, 0x80);
// Translucent, so the selected text shows through the fill.
const QColor kSelection(0x33, 0x99, 0xFF, 0x60);
const QColor kFrameSelection(0x33, 0x66, 0xFF);

// Hears the selection's changes for the view.
class SelectionObserver final : public host::draw::StandaloneUnknown<IObserver> {
public:
    explicit SelectionObserver(std::function<void()> changed) : fChanged(std::move(changed)) {}
    // Every selection change calls back, whatever it was.
    void Update(const ClassID&, ISubject*, const PMIID&, void*) override { fChanged(); }

private:
    std::function<void()> fChanged;
};

// The target of a selection of `kind`, held by its concrete selection of `concreteClass`.
template <class Target>
InterfacePtr<Target> SelectedTarget(const InterfacePtr<ISelectionManager>& selection,
                                    ISelectionManager::SelectionKind kind, ClassID concreteClass) {
    // No selection manager, or a selection of another kind, yields an empty pointer, so callers
    // test only the result.
    if (!selection || selection->GetSelectionKind() != kind) return {};
    InterfacePtr<IPMUnknown> concrete(selection->QueryConcreteSelection(concreteClass));
    return InterfacePtr<Target>(concrete, UseDefaultIID());
}

}  // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    // Without tracking, moves arrive only while a button is held, which is all mouseMoveEvent
    // uses.
    viewport()->setMouseTracking(false);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Released in the destructor after it has been detached.
    fObserver = new SelectionObserver([this] { viewport()->update(); });
}

PageView::~PageView() {
    // Detached first, so that the selection keeps no pointer to an observer being released.
    Observe(false);
    fObserver->Release();
}

InterfacePtr<ISelectionManager> PageView::Selection() const {
    // The document's selection hangs off its root; without a document there is none.
    InterfacePtr<IDocumentSelection> selection(fDocument, fDocument ? fDocument->GetRootUID() : kInvalidUID,
                                               UseDefaultIID());
    return InterfacePtr<ISelectionManager>(selection ? selection->QuerySelectionManager() : nullptr);
}

void PageView::Observe(bool attach) {
    InterfacePtr<ISubject> subject(Selection(), UseDefaultIID());
    if (!subject) return;
    if (attach)
        subject->AttachObserver(fObserver, IID_ISELECTIONMANAGER);
    else
        subject->DetachObserver(fObserver, IID_ISELECTIONMANAGER);
}

void PageView::SetDocument(IDataBase* document) {
    // Observe finds the subject through fDocument, so it must detach before fDocument changes and
    // attach after. Clearing fDragging stops a drag anchored in the old document.
    Observe(false);
    fDocument = document;
    fDragging = false;
    Observe(true);
    DocumentChanged();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void PageView::DocumentChanged() {
    // Both are rebuilt because DocumentText caches pages and stories and does not follow edits.
    fRenderer = fDocument ? std::make_unique<host::draw::PageRenderer>(fDocument) : nullptr;
    fText = fDocument ? std::make_unique<DocumentText>(fDocument) : nullptr;
    fDrawn = QImage();
    Layout();
    viewport()->update();
}

const DocumentText* PageView::Text() const { return fText.get(); }

int32 PageView::CountPages() const { return fText ? fText->CountPages() : 0; }

void PageView::SetZoom(double zoom) {
    // A NaN or infinite zoom is ignored; others are clamped to the allowed range.
    if (!std::isfinite(zoom)) return;
    zoom = std::clamp(zoom, kMinimumZoom, kMaximumZoom);
    if (zoom == fZoom) return;
    // Keep the point at the viewport's centre where it is.
    const QPointF centre(viewport()->width() / 2.0, viewport()->height() / 2.0);
    PMPoint point;
    // Nearest is asked for, so a centre in a gap still keeps a page point. Example: if the point
    // now lies at x 600 against a centre at 400, the bar moves right by 200 pixels.
    const int32 page = PageAt(centre, true, &point);
    fZoom = zoom;
    fDrawn = QImage();
    Layout();
    if (page >= 0) {
        const QPointF now = ToViewport(page, point);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(now.x() - centre.x())));
        verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(now.y() - centre.y())));
    }
    viewport()->update();
}

double PageView::ZoomToFitWidth() const {
    const PageRows arranged = ArrangePages();
    double widest = 0;
    for (const QSizeF& row : arranged.rows) widest = std::max(widest, row.width());
    if (widest <= 0) return fZoom;
    const auto fitting = [&](double width) {
        // A row's width times 4/3 times zoom is its width in pixels, so the room inside the
        // margins divided by widest times 4/3 is the zoom. Example: viewport 848 leaves 800;
        // widest 600 gives 1.0.
        return std::clamp((width - 2 * kMargin) / (widest * 4.0 / 3.0), kMinimumZoom, kMaximumZoom);
    };
    const double zoom = fitting(viewport()->width());
    // With the vertical bar already shown, the viewport's width already excludes it.
    if (verticalScrollBar()->isVisible()) return zoom;
    // Pages that will not fit the height at that zoom bring the vertical bar, which takes its width from them.
    double height = kMargin;
    // The same height sum as Layout; if the content fits at this zoom, no bar will appear.
    for (const QSizeF& row : arranged.rows) height += row.height() * zoom * 4.0 / 3.0 + kGap;
    if (height - kGap + kMargin <= viewport()->height()) return zoom;
    return fitting(viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

double PageView::ZoomToFitPage() const {
    double tallest = 0;
    for (const QSizeF& row : ArrangePages().rows) tallest = std::max(tallest, row.height());
    if (tallest <= 0) return fZoom;
    const double height = (viewport()->height() - 2 * kMargin) / (tallest * 4.0 / 3.0);
    // The height-fitting zoom, limited by the width-fitting one, so the tallest spread fits both
    // ways.
    return std::clamp(std::min(height, ZoomToFitWidth()), kMinimumZoom, kMaximumZoom);
}

PageView::PageRows PageView::ArrangePages() const {
    PageRows arranged;
    // Each page where its spread places it; a page of no spread is a row of its own.
    std::vector<UID> spreads;
    std::vector<PMPoint> origins;
    for (int32 n = 0; n < CountPages(); ++n) {
        PMPoint origin(0, 0);
        spreads.push_back(fText->SpreadOfPagePoint(n, PMPoint(0, 0), &origin));
        origins.push_back(origin);
    }
    // Consecutive pages with the same valid spread form one row; rowOf records each page's row.
    for (size_t first = 0; first < spreads.size();) {
        size_t end = first + 1;
        while (spreads[first].IsValid() && end < spreads.size() && spreads[end] == spreads[first]) ++end;
        double left = origins[first].X().Get(), top = origins[first].Y().Get();
        for (size_t n = first; n < end; ++n) {
            // Example: pages at spread x -612 and 0 give left -612, so they sit at 0 and 612 in a
            // row 1224 wide.
            left = std::min(left, origins[n].X().Get());
            top = std::min(top, origins[n].Y().Get());
        }
        QSizeF row(0, 0);
        for (size_t n = first; n < end; ++n) {
            const PMRect size = fText->GetPageSize(int32(n));
            const QRectF page(origins[n].X().Get() - left, origins[n].Y().Get() - top, size.Width().Get(),
                              size.Height().Get());
            arranged.pages.push_back(page);
            arranged.rowOf.push_back(arranged.rows.size());
            row = row.expandedTo(QSizeF(page.right(), page.bottom()));
        }
        arranged.rows.push_back(row);
        first = end;
    }
    return arranged;
}

void PageView::Layout() {
    const PageRows arranged = ArrangePages();
    double widest = 0, y = kMargin;
    std::vector<double> rowTops;
    for (const QSizeF& row : arranged.rows) {
        // Rows stack from the top margin, kGap apart; the content height drops the last gap and
        // adds the bottom margin.
        rowTops.push_back(y);
        widest = std::max(widest, row.width() * Scale());
        y += row.height() * Scale() + kGap;
    }
    fContentSize = QSizeF(widest + 2 * kMargin, arranged.rows.empty() ? 0 : y - kGap + kMargin);
    fPages.clear();
    // Facing pages stand on one spine, the widest spread centred: a spread of one page (a last, left page) stands
    // where left pages stand. Without spreads of two pages each page is centred.
    const bool facing = std::adjacent_find(arranged.rowOf.begin(), arranged.rowOf.end()) != arranged.rowOf.end();
    for (size_t n = 0; n < arranged.pages.size(); ++n) {
        const size_t row = arranged.rowOf[n];
        // Facing: every row starts on the widest row's left, so a single left page lines up with
        // left pages. Example: widest 1224 in content 1272 puts each row at 24.
        const double rowLeft = (fContentSize.width() - (facing ? widest : arranged.rows[row].width() * Scale())) / 2;
        const QRectF& page = arranged.pages[n];
        fPages.emplace_back(rowLeft + page.x() * Scale(), rowTops[row] + page.y() * Scale(), page.width() * Scale(),
                            page.height() * Scale());
    }
    // The scroll range is the content's excess over the viewport, never below zero.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(fContentSize.width())) - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(fContentSize.height())) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

// Where the content's top-left corner lies in the viewport: scrolled, or centred when it is narrower.
QPointF PageView::ContentOrigin() const {
    // Vertically the content is always scrolled from the top, even when it is shorter than the
    // viewport.
    const double x = fContentSize.width() < viewport()->width() ? (viewport()->width() - fContentSize.width()) / 2
                                                                 : -horizontalScrollBar()->value();
    return QPointF(x, -verticalScrollBar()->value());
}

QRectF PageView::PageArea(int32 n) const {
    if (n < 0 || n >= int32(fPages.size())) return QRectF();
    // fPages are in content pixels; shifting by the origin gives viewport pixels.
    return fPages[size_t(n)].translated(ContentOrigin());
}

QPointF PageView::ToViewport(int32 n, const PMPoint& point) const {
    const QRectF area = PageArea(n);
    // Page points scale by Scale, then offset by the page's corner in the viewport.
    return area.topLeft() + QPointF(point.X().Get() * Scale(), point.Y().Get() * Scale());
}

void PageView::ShowPoint(int32 n, const PMPoint& point) {
    const QPointF at = ToViewport(n, point);
    const double room = 48;
    // The bar moves only when the point is within `room` pixels of an edge, and only far enough to
    // bring it `room` inside. Example: y 20 scrolls up by 28.
    auto scroll = [](QScrollBar* bar, double position, double extent, double room) {
        if (position < room)
            bar->setValue(bar->value() - int(std::lround(room - position)));
        else if (position > extent - room)
            bar->setValue(bar->value() + int(std::lround(position - (extent - room))));
    };
    scroll(horizontalScrollBar(), at.x(), viewport()->width(), room);
    scroll(verticalScrollBar(), at.y(), viewport()->height(), room);
}

void PageView::CenterOn(int32 n, const PMPoint& point) {
    if (n < 0 || n >= CountPages()) return;
    const QPointF at = ToViewport(n, point);
    // Scrolls by the point's offset from the viewport's centre; bars clamp to their range, so near
    // the content's edges the point may stay off centre.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(at.x() - viewport()->width() / 2.0)));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(at.y() - viewport()->height() / 2.0)));
}

int32 PageView::PageInMiddle(PMPoint* point) const {
    return PageAt(QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0), true, point);
}

int32 PageView::PageAt(const QPointF& position, bool nearest, PMPoint* point) const {
    int32 found = -1;
    double distance = 0;
    for (int32 n = 0; n < int32(fPages.size()); ++n) {
        const QRectF area = PageArea(n);
        const double dy = std::max({area.top() - position.y(), position.y() - area.bottom(), 0.0});
        const double dx = std::max({area.left() - position.x(), position.x() - area.right(), 0.0});
        const double d = std::hypot(dx, dy);
        // Without `nearest` only a page containing the position, where d is 0, qualifies; a tie
        // keeps the earlier page.
        if ((d == 0 || nearest) && (found < 0 || d < distance)) {
            found = n;
            distance = d;
        }
    }
    if (found >= 0 && point) {
        const QRectF area = PageArea(found);
        *point = PMPoint((position.x() - area.left()) / Scale(), (position.y() - area.top()) / Scale());
    }
    return found;
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    fDrawn = QImage();
    // Scroll ranges and page steps depend on the viewport's size, so the layout is redone.
    Layout();
}

// The offsets are ignored: the whole image is drawn again instead of shifted.
void PageView::scrollContentsBy(int, int) {
    fDrawn = QImage();
    viewport()->update();
}

void PageView::paintEvent(QPaintEvent*) {
    const double ratio = viewport()->devicePixelRatioF();
    // The image is in device pixels; its device pixel ratio lets QPainter draw it at the
    // viewport's logical size.
    const QSize size = viewport()->size() * ratio;
    if (fDrawn.isNull() || fDrawn.size() != size) {
        fDrawn = QImage(size, QImage::Format_ARGB32_Premultiplied);
        fDrawn.setDevicePixelRatio(ratio);
        fDrawn.fill(kBackground);
        // Cairo draws straight into the image's bytes; both formats are premultiplied 32-bit ARGB
        // in native order.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            fDrawn.bits(), CAIRO_FORMAT_ARGB32, fDrawn.width(), fDrawn.height(), int(fDrawn.bytesPerLine()));
        cairo_t* cr = cairo_create(surface);
        const QRectF visible(QPointF(0, 0), QSizeF(viewport()->size()));
        for (int32 n = 0; fRenderer && n < int32(fPages.size()); ++n) {
            const QRectF area = PageArea(n);
            // Only visible pages are drawn, since the image covers just the viewport.
            if (!area.intersects(visible)) continue;
            cairo_save(cr);
            // Scaling by the ratio lets the rest work in logical pixels.
            cairo_scale(cr, ratio, ratio);
            // Drawn first and offset by 3, so the white page covers all of it but a strip on the
            // right and bottom.
            cairo_rectangle(cr, area.x() + 3, area.y() + 3, area.width(), area.height());  // a shadow
            cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
            cairo_fill(cr);
            cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill_preserve(cr);
            // The preserved page path becomes the clip, so nothing the page draws spills outside
            // it.
            cairo_clip(cr);
            cairo_translate(cr, area.x(), area.y());
            // From here one unit is one page point, as DrawPage expects.
            cairo_scale(cr, Scale(), Scale());
            InterfacePtr<IGraphicsPort> port(new host::draw::CairoGraphicsPort(cr));
            fRenderer->DrawPage(n, port);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        // Flushed before the surface goes, so the image holds everything drawn.
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    QPainter painter(viewport());
    painter.drawImage(QPointF(0, 0), fDrawn);
    // Page numbers and the selection are painted over the cached image on every paint, so a
    // selection change needs only update().
    DrawPageNumbers(painter);
    DrawSelection(painter);
}

void PageView::DrawPageNumbers(QPainter& painter) const {
    // Each page's number in the document, as the reports name it, centred in the gap under the page.
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(QColor(235, 235, 235));
    const QRectF visible(QPointF(0, 0), QSizeF(viewport()->size()));
    for (int32 n = 0; n < int32(fPages.size()); ++n) {
        const QRectF area = PageArea(n);
        // The label fills the gap below the page, starting 3 pixels under it.
        const QRectF label(area.left(), area.bottom() + 3, area.width(), kGap - 3);
        if (label.intersects(visible)) painter.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter, QString::number(n + 1));
    }
}

bool PageView::SelectedText(UID* story, RangeData* range) const {
    InterfacePtr<ITextTarget> target =
        SelectedTarget<ITextTarget>(Selection(), ISelectionManager::kTextSelected, kTextSelectionBoss);
    // Returns false, with the outputs untouched, when no text is selected or there is no document
    // text.
    if (!fText || !target) return false;
    *range = target->GetRange();
    *story = target->GetTextModelRef().GetUID();
    return true;
}

bool PageView::CenterOnSelection() {
    UID story;
    RangeData range(0, 0);
    if (!SelectedText(&story, &range)) return false;
    for (int32 n = 0; n < int32(fPages.size()); ++n) {
        const std::vector<PMRect> areas = fText->RangeAreas(n, story, range.Start(), range.End());
        if (areas.empty()) continue;
        // The first page holding the range; for an empty range its area is the caret.
        const PMRect& first = areas.front();
        CenterOn(n, PMPoint((first.Left() + first.Right()) / 2, (first.Top() + first.Bottom()) / 2));
        return true;
    }
    return false;
}

bool PageView::ShowSelectedFrameEnd() {
    InterfacePtr<ILayoutTarget> target =
        SelectedTarget<ILayoutTarget>(Selection(), ISelectionManager::kLayoutSelected, kLayoutSelectionBoss);
    if (!target || !fText) return false;
    const std::vector<UID> items = target->GetItemList().GetUIDs();
    // The last page the frames stand on: a frame across the spine ends on the right-hand page.
    for (int32 n = int32(fPages.size()) - 1; n >= 0; --n) {
        const std::vector<PMRect> areas = fText->ItemAreas(n, items);
        if (areas.empty()) continue;
        ShowPoint(n, areas.back().RightBottom());
        return true;
    }
    return false;
}

bool PageView::SelectedCells(UID* table, GridArea* cells) const {
    InterfacePtr<ITableTarget> target =
        SelectedTarget<ITableTarget>(Selection(), ISelectionManager::kTableSelected, kTableSelectionBoss);
    if (!fText || !target) return false;
    *table = target->GetModel().GetUID();
    *cells = target->GetRange();
    return true;
}

void PageView::DrawSelection(QPainter& painter) const {
    const QRectF visible(QPointF(0, 0), QSizeF(viewport()->size()));
    // A frame selection is drawn alone; text or cells are drawn only when no frames are selected.
    if (InterfacePtr<ILayoutTarget> target =
            SelectedTarget<ILayoutTarget>(Selection(), ISelectionManager::kLayoutSelected, kLayoutSelectionBoss);
        target && fText) {
        // Selected frames: their edges and a handle at each corner.
        const std::vector<UID> items = target->GetItemList().GetUIDs();
        for (int32 n = 0; n < int32(fPages.size()); ++n) {
            if (!PageArea(n).intersects(visible)) continue;
            for (const PMRect& r : fText->ItemAreas(n, items)) {
                const QRectF area(ToViewport(n, r.LeftTop()), ToViewport(n, r.RightBottom()));
                painter.setPen(QPen(kFrameSelection, 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(area);
                // Hollow, so that the mark of a story that does not fit, at a corner, shows through.
                constexpr double kHandle = 6;
                for (const QPointF& corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
                    painter.drawRect(QRectF(corner - QPointF(kHandle / 2, kHandle / 2), QSizeF(kHandle, kHandle)));
            }
        }
        return;
    }
    UID story;
    RangeData range(0, 0);
    GridArea cells;
    const bool text = SelectedText(&story, &range);
    // For cells, `story` takes the table's UID.
    if (!text && !SelectedCells(&story, &cells)) return;
    for (int32 n = 0; n < int32(fPages.size()); ++n) {
        if (!PageArea(n).intersects(visible)) continue;
        const std::vector<PMRect> areas =
            text ? fText->RangeAreas(n, story, range.Start(), range.End()) : fText->CellAreas(n, story, cells);
        for (const PMRect& r : areas) {
            const QPointF topLeft = ToViewport(n, r.LeftTop()), bottomRight = ToViewport(n, r.RightBottom());
            painter.fillRect(QRectF(topLeft, bottomRight),
                             text && range.Start() == range.End() ? QColor(Qt::black) : kSelection);
        }
    }
}

void PageView::Select(const TextPlace& from, const TextPlace& to) {
    InterfacePtr<ITextSelectionSuite> suite(Selection(), UseDefaultIID());
    // Both places must be valid and in the same story and thread, so dragging from body text into
    // a cell or a footnote selects nothing new.
    if (!suite || !from.IsValid() || !to.IsValid() || from.story != to.story || from.thread != to.thread) return;
    // Ordered, so a drag backwards selects the same range as one forwards.
    const RangeData range(std::min(from.index, to.index), std::max(from.index, to.index));
    (void)suite->SetTextSelection(UIDRef(fDocument, from.story), range, ITextSelectionSuite::kDontScroll, nullptr);
}

void PageView::mousePressEvent(QMouseEvent* event) {
    // Other buttons, or no document text, go to the scroll area.
    if (event->button() != Qt::LeftButton || !fText) return QAbstractScrollArea::mousePressEvent(event);
    PMPoint point;
    const int32 page = PageAt(event->position(), false, &point);
    // A press outside every column clears the selection and starts no drag.
    const TextPlace place = page >= 0 ? fText->PlaceAt(page, point, false) : TextPlace{};
    if (!place.IsValid()) {
        fDragging = false;
        if (InterfacePtr<ISelectionManager> selection = Selection()) selection->DeselectAll();
        return;
    }
    fAnchor = place;
    fDragging = true;
    // An empty range: the caret at the pressed place, which the drag extends from.
    Select(fAnchor, fAnchor);
}

void PageView::mouseMoveEvent(QMouseEvent* event) {
    if (!fDragging || !(event->buttons() & Qt::LeftButton) || !fText) return QAbstractScrollArea::mouseMoveEvent(event);
    // Dragging past the view's edge scrolls it.
    const QPointF position = event->position();
    if (position.y() < 0 || position.y() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                      int(position.y() < 0 ? position.y() : position.y() - viewport()->height()));
    PMPoint point;
    // Nearest, so dragging over margins or gaps still reaches the nearest line.
    const int32 page = PageAt(position, true, &point);
    if (page >= 0) Select(fAnchor, fText->PlaceAt(page, point, true));
}

void PageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) fDragging = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void PageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(event);
    // One wheel notch (120) multiplies the zoom by 1.25; two notches give 1.5625, and notches back
    // divide.
    const double steps = event->angleDelta().y() / 120.0;
    SetZoom(fZoom * std::pow(1.25, steps));
}

}  // namespace host::qtui
