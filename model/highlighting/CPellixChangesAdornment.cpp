/*
 * Paints a tint beneath the glyphs of text runs that rule fixes changed, shaded by how far the
 * run's change has gone toward its limit. Draw calls BeginDraw, which gathers the port, line,
 * database, preferences and highlight colour into a DrawContext and gives up if any of them is
 * lacking or the chosen preference switch is off. Draw then sizes the fill from the glyph width
 * capped at the column edge, asks RunHighlightSteps for the run's steps and limit, and turns them
 * into an opacity through getTintValue. A run set on a path is filled glyph by glyph through
 * TOPGlyphSelectionPath and DrawBoundsForOneGlyph instead of as one rectangle.
 */
#include "model/highlighting/CPellixChangesAdornment.h"

#include "model/highlighting/ChangeHighlightSteps.h"
#include "model/interfaces/IPellixPreferences.h"

#include "app/IUIColorUtils.h"
#include "db/IWorkspace.h"
#include "draw/IGraphicsPort.h"
#include "larchmoss/Accessors.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IWaxStrand.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cmath>

namespace {

// The host's draw priority 0xBFFF828F: beneath the glyphs.
constexpr int32 kBeneathTextPriority = int32(0xBFFF828Fu);

// The run's glyphs set on a path (never, in this host, but the run answers for itself).
bool IsOnPath(IWaxRun* run) {
    InterfacePtr<ITextOnPath> onPath(run, UseDefaultIID());
    if (!onPath || !onPath->IsOnPath()) return false;
    InterfacePtr<IPMUnknown> object(onPath->QueryPathObject());
    InterfacePtr<IPMUnknown> geometry(onPath->QueryPathGeometry());
    return object && geometry;
}

// The width the run's glyphs cover; a trailing glyph that draws nothing (a paragraph mark) is left out.
PMReal HighlightWidth(IWaxGlyphs* glyphs) {
    const int32 count = glyphs->GetGlyphCount();
    PMReal width = glyphs->GetTotalWidth(0);
    const uint32* ids = glyphs->GetGlyphIDs();
    const PMReal* widths = glyphs->GetGlyphWidths();
    // The count, ids and widths are checked first, so an empty run or one without glyph tables
    // keeps the total width.
    if (count > 0 && ids && widths && ids[count - 1] == IWaxGlyphs::kNoGlyph) width -= widths[count - 1];
    return width;
}

// The right edge of the line's column, from the line's horizontal origin; far away when the column cannot be had.
PMReal ColumnRight(IWaxLine* line) {
    InterfacePtr<ITextModel> model(line->QueryTextModel());
    InterfacePtr<ITextParcelList> textParcels(model ? LayoutUtils::QueryTextParcelList(model, line->TextOrigin())
                                                    : nullptr);
    InterfacePtr<IParcelList> parcels(textParcels, UseDefaultIID());
    InterfacePtr<IParcel> parcel(parcels ? parcels->QueryParcel(line->GetParcelKey()) : nullptr);
    // The parcel's right edge minus the line's x position gives the distance from the line's
    // origin; the 1e9 fallback makes the caller's std::min pick the glyph width.
    return parcel ? parcel->GetBounds().Right() - line->GetXPosition() : PMReal(1e9);
}

}  // namespace

int32 CPellixChangesAdornment::GetDrawPriority() { return kBeneathTextPriority; }

PMReal CPellixChangesAdornment::getTintValue(PMReal steps, PMReal limit) {
    const double s = steps.Get(), l = limit.Get();
    if (std::fabs(s) < PMReal::kTolerance) return 0;
    // The limit is cut into rounded thirds, and a limit that leaves remainder 2 when divided by 3
    // takes one less. Limit 9 gives third 3, so steps up to 3 give 0.3, steps above 6 give 1.0 and
    // steps between give 0.55. Limit 5 gives floor(2.17) = 2, less one is 1, so steps up to 1 give
    // 0.3 and steps above 4 give 1.0. Zero steps give no tint.
    double third = std::floor(l / 3 + 0.5);
    if (std::fabs(std::fmod(l, 3) - 2) < PMReal::kTolerance) third -= 1;
    if (s > l - third + PMReal::kTolerance) return 1.0;
    return s <= third + PMReal::kTolerance ? 0.3 : 0.55;
}

bool CPellixChangesAdornment::BeginDraw(GraphicsData* graphicsData, int32 drawFlags, IWaxRun* run,
                                        IWaxRenderData* renderData, IWaxGlyphs* glyphs, Switch switchedOn,
                                        DrawContext* context) const {
    if (!graphicsData || !run || !renderData || !glyphs) return false;
    // Nothing is drawn when printing or previewing.
    if (drawFlags & (kDrawFlagPrinting | kDrawFlagPreview)) return false;
    context->port = graphicsData->GetGraphicsPort();
    context->line = InterfacePtr<IWaxLine>(run->QueryWaxLine());
    if (!context->port || !context->line) return false;
    InterfacePtr<ITextModel> model(context->line->QueryTextModel());
    context->database = model ? ::GetDataBase(model) : nullptr;
    if (!context->database) return false;
    InterfacePtr<IWorkspace> workspace(larchmoss::Accessors().QueryWorkspaceFromDB(context->database));
    if (!workspace) return false;
    context->preferences = InterfacePtr<IPellixPreferences>(workspace, UseDefaultIID());
    // switchedOn is a member-function pointer into IPellixPreferences, so the caller picks which
    // preference turns the highlight on; Draw passes GetShouldShowPellixChanges.
    if (!context->preferences || !(context->preferences.get()->*switchedOn)()) return false;
    const UID color = GetColorUID(context->preferences);
    if (color == kInvalidUID) return false;
    Utils<IUIColorUtils> colors;
    if (!colors) return false;
    context->color = colors->GetRGBComponents(color, context->database);
    // At least three components are required because FillRect and Draw read indices 0 to 2 for
    // SetRGBColor.
    return context->color.size() >= 3;
}

void CPellixChangesAdornment::FillRect(IGraphicsPort* port, const K2Vector<PMReal>& color, PMReal x, PMReal y,
                                       PMReal width, PMReal height) {
    port->NewPath();
    port->Rectangle(x, y, width, height);
    port->SetRGBColor(color[0], color[1], color[2]);
    port->Fill();
}

void CPellixChangesAdornment::Draw(GraphicsData* graphicsData, int32 drawFlags, IWaxRun* run,
                                   IWaxRenderData* renderData, IWaxGlyphs* glyphs, IPMUnknown*) {
    DrawContext context;
    if (!BeginDraw(graphicsData, drawFlags, run, renderData, glyphs, &IPellixPreferences::GetShouldShowPellixChanges,
                   &context))
        return;
    const bool onPath = IsOnPath(run);
    // A justified line sets the space that ends it past its content, up to beyond the column: the tint stops
    // at the column's edge.
    const PMReal width = std::min(HighlightWidth(glyphs), ColumnRight(context.line) - run->GetXPosition());
    if (width <= PMReal::kTolerance) return;
    InterfacePtr<IWaxLineShape> shape(context.line, UseDefaultIID());
    if (!shape) return;
    const PMRect bounds = shape->GetBounds();

    const corvane::model::HighlightSteps steps =
        corvane::model::RunHighlightSteps(run, ::GetClass(this), context.database);
    // Absolute values make a change in either direction shade alike.
    const PMReal tint = getTintValue(std::fabs(steps.steps.Get()), std::fabs(steps.limit.Get()));
    // No tint: the fill would not show.
    if (tint <= PMReal::kTolerance) return;

    IGraphicsPort* port = context.port;
    // The save/restore pair keeps the opacity and colour set here from carrying into later drawing
    // on the port.
    port->SaveState();
    if (!onPath) {
        port->SetOpacity(tint, IGraphicsPort::kFillOpacity);
        FillRect(port, context.color, run->GetXPosition(), bounds.Top(), width, bounds.Height());
    } else {
        const PMLineSeg lineBounds(bounds.Left(), bounds.Top(), bounds.Right(), bounds.Bottom());
        // Each glyph gets its own path and fill, with colour and opacity set after the path is
        // built.
        for (int32 i = 0; i < glyphs->GetGlyphCount(); ++i) {
            TOPGlyphSelectionPath(graphicsData, run, glyphs, lineBounds, i);
            port->SetRGBColor(context.color[0], context.color[1], context.color[2]);
            port->SetOpacity(tint, IGraphicsPort::kFillOpacity);
            port->Fill();
        }
    }
    port->RestoreState();
}

void CPellixChangesAdornment::TOPGlyphSelectionPath(GraphicsData* graphicsData, IWaxRun* run, IWaxGlyphs* glyphs,
                                                    const PMLineSeg& lineBounds, int32 glyphIndex) const {
    IGraphicsPort* port = graphicsData ? graphicsData->GetGraphicsPort() : nullptr;
    const PMReal* widths = glyphs ? glyphs->GetGlyphWidths() : nullptr;
    if (!port || !run || !widths || glyphIndex < 0 || glyphIndex >= glyphs->GetGlyphCount()) return;
    port->NewPath();
    // Builds the glyph's quad as the port's current path; the caller fills it.
    DrawBoundsForOneGlyph(port, run->GetXPosition(), glyphs->GetGlyphMatrix(glyphIndex), lineBounds,
                          widths[glyphIndex]);
    port->ClosePath();
}

void CPellixChangesAdornment::DrawBoundsForOneGlyph(IGraphicsPort* port, PMReal x, PMMatrix glyphMatrix,
                                                    const PMLineSeg& lineBounds, PMReal width) {
    // Translating by the run's x places the glyph matrix in line space; the four corners span the
    // glyph's width from line top to line bottom, so a rotated glyph gets a slanted box.
    glyphMatrix.Translate(x, 0);
    const PMPoint corners[4] = {glyphMatrix.Transform(PMPoint(0, lineBounds.Top())),
                                glyphMatrix.Transform(PMPoint(width, lineBounds.Top())),
                                glyphMatrix.Transform(PMPoint(width, lineBounds.Bottom())),
                                glyphMatrix.Transform(PMPoint(0, lineBounds.Bottom()))};
    port->MoveTo(corners[0].X(), corners[0].Y());
    for (int i = 1; i < 4; ++i) port->LineTo(corners[i].X(), corners[i].Y());
    // The LineTo back to the first corner, together with ClosePath in the caller, closes the quad
    // before it is filled.
    port->LineTo(corners[0].X(), corners[0].Y());
}
