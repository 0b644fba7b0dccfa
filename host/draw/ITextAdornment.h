// Text adornments: drawing over composed runs on behalf of their attributes.
//
// When a page is drawn, each wax run's attributes are asked through their attribute reports
// (IAttrReport::TellComposition) which adornment classes to draw; class 0 means none. The host creates an
// object of each requested class (it answers ITextAdornment) and calls Draw once per run with the port set
// to the run's line coordinates: x from the line's horizontal origin, y as in the parcel (the line's
// baseline is at the line's y position; see layout/IWaxStrand.h). Adornments with a negative priority are
// drawn beneath the run's glyphs, the others above, each group in ascending priority. The host saves the
// graphics state before each Draw and restores it afterwards, so an adornment may leave colour, opacity or
// transform changed. The host marks lines whose keep options were overridden itself, unless an adornment of
// the line's runs says it marks them (MarksKeepOverride).
#pragma once

#include "base/PMRect.h"
#include "draw/DrawIDs.h"
#include "objmodel/IPMUnknown.h"

class IGraphicsPort;
class IWaxRun;
class IWaxRenderData;
class IWaxGlyphs;

// What an adornment draws with.
class GraphicsData {
public:
    GraphicsData(IGraphicsPort* port, const PMMatrix& toPage) : fPort(port), fToPage(toPage) {}
    // The port (IGraphicsPort, 0x1605), without a reference.
    IGraphicsPort* GetGraphicsPort() const { return fPort; }
    // The transform from the port's current coordinates (the line's) to the page, in points.
    const PMMatrix& GetTransform() const { return fToPage; }

private:
    IGraphicsPort* fPort;
    PMMatrix fToPage;
};

class ITextAdornment : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ITEXTADORNMENT.Get() };
    // Order of drawing: below 0 beneath the glyphs, 0 and above over them; lower first.
    virtual int32 GetDrawPriority() = 0;
    // Draws over one run. `drawFlags` holds kDrawFlag... bits; `adornmentData` is what the attribute passed
    // with its request (may be nil).
    virtual void Draw(GraphicsData* graphicsData, int32 drawFlags, IWaxRun* run, IWaxRenderData* renderData,
                      IWaxGlyphs* glyphs, IPMUnknown* adornmentData) = 0;
    // True when Draw, given the same arguments, marks the run's line as one whose keep options composition had
    // to override: the host then draws no mark of its own beside that line. Most adornments mark nothing.
    virtual bool16 MarksKeepOverride(GraphicsData*, int32 /*drawFlags*/, IWaxRun*, IWaxRenderData*, IWaxGlyphs*) {
        return kFalse;
    }
};
