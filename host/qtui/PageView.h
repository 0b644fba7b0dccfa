// The page view: a document's spreads one below the other, the pages of each side by side, drawn by host/draw at
// the zoom the user picks (adornments included, as on screen), with scrolling, and text selected with the mouse.
// A press in a text column places the caret, a drag selects the text between the press and the pointer in that
// story thread; both become the document's text selection (host/select), which the view draws, whoever made it.
#pragma once

#include "base/PMRect.h"
#include "objmodel/IPMUnknown.h"
#include "qtui/PageText.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <memory>

class IDataBase;
class RangeData;
class ISelectionManager;
class IObserver;
namespace host::draw {
class PageRenderer;
}

namespace host::qtui {

class PageView : public QAbstractScrollArea {
public:
    static constexpr double kMinimumZoom = 0.1;
    static constexpr double kMaximumZoom = 8.0;

    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    // The document shown (nil: none). The view follows the document's selection while it shows it.
    void SetDocument(IDataBase* document);
    IDataBase* Document() const { return fDocument; }

    // 1 shows a point as 4/3 of a pixel (a page at its printed size on a common screen); clamped to the
    // limits above.
    void SetZoom(double zoom);
    double Zoom() const { return fZoom; }
    // The zoom at which the widest page fills the view's width, or the tallest page its height too.
    double ZoomToFitWidth() const;
    double ZoomToFitPage() const;

    // The document changed: draw it again (the composed text is read afresh).
    void DocumentChanged();

    int32 CountPages() const;
    // Where page n lies in the viewport (pixels, device-independent); empty outside the document.
    QRectF PageArea(int32 n) const;
    // The viewport position of a point of page n (page coordinates, points).
    QPointF ToViewport(int32 n, const PMPoint& point) const;
    // Scrolls so that the point of page n shows, with some room around it.
    void ShowPoint(int32 n, const PMPoint& point);
    // Scrolls so that the point of page n is in the middle of the viewport (as far as the scroll bars go).
    void CenterOn(int32 n, const PMPoint& point);
    // The page in the middle of the viewport (else the nearest one) and the point of it there; -1 without pages.
    int32 PageInMiddle(PMPoint* point) const;
    // Scrolls so that the start of the document's text selection is in the middle of the viewport; false, without
    // scrolling, when no selected text lies on a page.
    bool CenterOnSelection();
    // Scrolls, as little as it takes, so that the end (bottom right corner) of a selected frame shows, where the
    // mark of a story that does not fit stands; false, without scrolling, when no frame is selected on a page.
    bool ShowSelectedFrameEnd();

    // The page text under the view (for the selection's geometry); nil without a document.
    const DocumentText* Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double Scale() const { return fZoom * 4.0 / 3.0; }
    // The pages as the window shows them: the pages of a spread side by side, where the spread places them, and
    // the spreads one under another. Each page's rectangle (points) from the top-left of its spread's row, the
    // row it is in, and each row's size (points).
    struct PageRows {
        std::vector<QRectF> pages;
        std::vector<size_t> rowOf;
        std::vector<QSizeF> rows;
    };
    PageRows ArrangePages() const;
    // Page rectangles in content coordinates (pixels from the top-left of everything).
    void Layout();
    QPointF ContentOrigin() const;
    // The page under (or, with `nearest`, nearest to) a viewport position, and the point on it; -1 for none.
    int32 PageAt(const QPointF& position, bool nearest, PMPoint* point) const;
    void Select(const TextPlace& from, const TextPlace& to);
    InterfacePtr<ISelectionManager> Selection() const;
    void Observe(bool attach);
    void DrawPageNumbers(QPainter& painter) const;
    void DrawSelection(QPainter& painter) const;
    // The story and range of the document's text selection; false when text is not what is selected.
    bool SelectedText(UID* story, RangeData* range) const;
    // The table and cells of the document's selection when it is a table selection.
    bool SelectedCells(UID* table, GridArea* cells) const;

    IDataBase* fDocument = nullptr;
    double fZoom = 1.0;
    std::vector<QRectF> fPages;  // content coordinates
    QSizeF fContentSize;
    std::unique_ptr<host::draw::PageRenderer> fRenderer;
    std::unique_ptr<DocumentText> fText;
    QImage fDrawn;  // the viewport's pages as last drawn; null when they must be drawn again
    TextPlace fAnchor;
    bool fDragging = false;
    IObserver* fObserver = nullptr;
};

}  // namespace host::qtui
