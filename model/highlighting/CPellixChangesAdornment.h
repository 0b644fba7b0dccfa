// The base of the model's text adornments: the tightened and loosened highlights, the keep-option override
// mark and the whitespace-river highlight. Each draws over one composed run when the document's preferences
// switch it on, in the colour of a preference swatch.
//
// The host draws the run's adornments in line coordinates (x from the line's horizontal origin, y as in the
// parcel) inside a saved graphics state of their own; adornments that change the state still restore what
// they change, so that they can be drawn by any caller.
#pragma once

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "draw/ITextAdornment.h"
#include "objmodel/CPMUnknown.h"

class IDataBase;
class IGraphicsPort;
class IPellixPreferences;
class IWaxLine;

class CPellixChangesAdornment : public CPMUnknown<ITextAdornment> {
public:
    using CPMUnknown<ITextAdornment>::CPMUnknown;
    ~CPellixChangesAdornment() override = default;

    // The horizontal extent of one whitespace glyph on its line, in the coordinates every line shares (the
    // line's horizontal origin plus the run's origin plus the advances before the glyph).
    struct WhiteSpaceRange {
        PMReal left;
        PMReal right;
    };

    // Beneath the glyphs (a negative priority).
    int32 GetDrawPriority() override;
    // The tinted highlight of a tightened or loosened run.
    void Draw(GraphicsData* graphicsData, int32 drawFlags, IWaxRun* run, IWaxRenderData* renderData, IWaxGlyphs* glyphs,
              IPMUnknown* adornmentData) override;
    // The swatch of the preferences in which the adornment draws; 0 for nil preferences.
    virtual UID GetColorUID(const IPellixPreferences* preferences) const = 0;

    // The opacity of a highlight worth `steps` copy-fit steps when the slider reaches `limit`: 0 for no
    // step; 0.3, 0.55 or 1.0 as the steps reach the first, second or last third of the limit.
    CORVANE_MODEL_EXPORT static PMReal getTintValue(PMReal steps, PMReal limit);

protected:
    // What every Draw starts from: the run's line, port, database and the preferences of its workspace.
    struct DrawContext {
        InterfacePtr<IWaxLine> line;
        IGraphicsPort* port = nullptr;
        IDataBase* database = nullptr;
        InterfacePtr<IPellixPreferences> preferences;
        // The adornment's colour components (red, green, blue).
        K2Vector<PMReal> color;
    };
    // The preference that switches an adornment on.
    using Switch = bool16 (IPellixPreferences::*)() const;
    // Fills `context` for a run; false when nothing is to be drawn: a nil argument, a print or preview
    // draw, a missing line, port, database, workspace or preferences, the preference `switchedOn` off, or no
    // colour.
    bool BeginDraw(GraphicsData* graphicsData, int32 drawFlags, IWaxRun* run, IWaxRenderData* renderData,
                   IWaxGlyphs* glyphs, Switch switchedOn, DrawContext* context) const;

    // Outlines glyph i of a run set on a path, with the height of the line bounds.
    void TOPGlyphSelectionPath(GraphicsData* graphicsData, IWaxRun* run, IWaxGlyphs* glyphs,
                               const PMLineSeg& lineBounds, int32 glyphIndex) const;
    static void DrawBoundsForOneGlyph(IGraphicsPort* port, PMReal x, PMMatrix glyphMatrix, const PMLineSeg& lineBounds,
                                      PMReal width);
    static void FillRect(IGraphicsPort* port, const K2Vector<PMReal>& color, PMReal x, PMReal y, PMReal width,
                         PMReal height);
};
