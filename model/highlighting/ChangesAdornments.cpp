// The tightened and loosened highlights (the base's tinted fill in their preference colours) and the mark of
// runs on lines whose keep options composition had to override.
#include "model/highlighting/CPellixChangesAdornment.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/ModelIDs.h"

#include "draw/IGraphicsPort.h"
#include "layout/IWaxStrand.h"

namespace {

// The width of the override mark, which ends at the run's origin.
constexpr double kKeepOverrideMarkWidth = 6;

class PellixTightenedChangesAdornment final : public CPellixChangesAdornment {
public:
    using CPellixChangesAdornment::CPellixChangesAdornment;
    UID GetColorUID(const IPellixPreferences* preferences) const override {
        return preferences ? preferences->GetTightenedBackgroundColor() : kInvalidUID;
    }
};

class PellixLoosenedChangesAdornment final : public CPellixChangesAdornment {
public:
    using CPellixChangesAdornment::CPellixChangesAdornment;
    UID GetColorUID(const IPellixPreferences* preferences) const override {
        return preferences ? preferences->GetLoosenedBackgroundColor() : kInvalidUID;
    }
};

class PellixKeepOptionOverridesHighlightingAdornment final : public CPellixChangesAdornment {
public:
    using CPellixChangesAdornment::CPellixChangesAdornment;
    UID GetColorUID(const IPellixPreferences* preferences) const override {
        return preferences ? preferences->GetHighlightKeepViolationColor() : kInvalidUID;
    }

    // A bar before every run of a line whose keep options were overridden.
    void Draw(GraphicsData* graphicsData, int32 drawFlags, IWaxRun* run, IWaxRenderData* renderData, IWaxGlyphs* glyphs,
              IPMUnknown*) override {
        DrawContext context;
        if (!Marks(graphicsData, drawFlags, run, renderData, glyphs, &context)) return;
        InterfacePtr<IWaxLineShape> shape(context.line, UseDefaultIID());
        if (!shape) return;
        const PMRect bounds = shape->GetBounds();
        context.port->SaveState();
        context.port->SetOpacity(1.0, IGraphicsPort::kFillOpacity);
        FillRect(context.port, context.color, run->GetXPosition() - kKeepOverrideMarkWidth, bounds.Top(),
                 kKeepOverrideMarkWidth, bounds.Height());
        context.port->RestoreState();
    }
    // The bar stands for the host's own mark of such a line.
    bool16 MarksKeepOverride(GraphicsData* graphicsData, int32 drawFlags, IWaxRun* run, IWaxRenderData* renderData,
                             IWaxGlyphs* glyphs) override {
        DrawContext context;
        return Marks(graphicsData, drawFlags, run, renderData, glyphs, &context) ? kTrue : kFalse;
    }

private:
    // Whether the run gets the bar: the highlight is on and the run's line breaks a keep.
    bool Marks(GraphicsData* graphicsData, int32 drawFlags, IWaxRun* run, IWaxRenderData* renderData,
               IWaxGlyphs* glyphs, DrawContext* context) const {
        return BeginDraw(graphicsData, drawFlags, run, renderData, glyphs,
                         &IPellixPreferences::GetShouldHilightKeepViolations, context) &&
               context->line->GetKeepsViolated();
    }
};

}  // namespace

CREATE_PMINTERFACE(PellixTightenedChangesAdornment, kPellixTightenedChangesAdornmentImpl);
CREATE_PMINTERFACE(PellixLoosenedChangesAdornment, kPellixLoosenedChangesAdornmentImpl);
CREATE_PMINTERFACE(PellixKeepOptionOverridesHighlightingAdornment, kPellixKeepOptionOverridesHighlightingAdornmentImpl);
