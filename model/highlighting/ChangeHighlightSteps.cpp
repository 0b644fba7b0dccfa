/*
 * Works out how strongly a run's tracked-change highlight is tinted. It finds the run's change
 * tracker through the compose scanner at the run's first character. It then weighs that tracker's
 * changes against the slider limit and copy-fit increments read from the current style of the
 * database's workspace.
 */
#include "model/highlighting/ChangeHighlightSteps.h"

#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "db/IWorkspace.h"
#include "larchmoss/Accessors.h"
#include "layout/IWaxStrand.h"
#include "objmodel/IDataBase.h"
#include "text/IAttrReport.h"
#include "text/IComposeScanner.h"
#include "text/ITextModel.h"

namespace corvane::model {

namespace {

// The current style's slider limit and copy-fit increments; all 0 without a current style.
struct SliderSettings {
    PMReal limit = 0;
    PMReal wordSpacing = 0, letterSpacing = 0, glyphScaling = 0, tracking = 0;
};

SliderSettings CurrentStyleSettings(IDataBase* database) {
    SliderSettings settings;
    InterfacePtr<IWorkspace> workspace(larchmoss::Accessors().QueryWorkspaceFromDB(database));
    InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
    // Without a name table or current style every setting stays 0, so even a rule fix counts for 0
    // steps.
    if (!table) return settings;
    InterfacePtr<IVessaStyle> style(database, table->GetCurrentStyle(), UseDefaultIID());
    if (!style) return settings;
    settings.limit = style->GetCopyfitSliderLimit();
    settings.wordSpacing = style->GetCopyfitIncrementWordSpacing();
    settings.letterSpacing = style->GetCopyfitIncrementLetterSpacing();
    settings.glyphScaling = style->GetCopyfitIncrementGlyphScaling();
    settings.tracking = style->GetCopyfitIncrementTracking();
    return settings;
}

}  // namespace

InterfacePtr<IPellixChangesTracker> RunChangesTracker(IWaxRun* run, ClassID adornment) {
    InterfacePtr<IWaxLine> line(run ? run->QueryWaxLine() : nullptr);
    InterfacePtr<ITextModel> model(line ? line->QueryTextModel() : nullptr);
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    // The scanner is nil whenever the run, its line or its model is missing, so this one check
    // covers each of them.
    if (!scanner) return {};
    // Only the attributes over the run's first character, [at, at + 1), are asked for, so the run
    // is treated as uniform.
    const TextIndex at = run->TextOrigin();
    InterfacePtr<IPellixChangesTracker> first;
    // The character tracker comes first: it wins when both trackers ask for the adornment, and it
    // is the fallback when neither does.
    for (ClassID cls : {kPellixCharChangesAttrBoss, kPellixParaChangesAttrBoss}) {
        InterfacePtr<IPellixChangesTracker> tracker(
            static_cast<IPellixChangesTracker*>(scanner->QueryAttributeAt(at, at + 1, cls, IID_IPELLIXCHANGESTRACKER)));
        if (!tracker) continue;
        if (AttrReportUtils::GetAdornmentClass(tracker) == adornment) return tracker;
        if (!first) first = tracker;
    }
    return first;
}

HighlightSteps RunHighlightSteps(IWaxRun* run, ClassID adornment, IDataBase* database) {
    const SliderSettings settings = CurrentStyleSettings(database);
    HighlightSteps result;
    result.limit = settings.limit;
    InterfacePtr<IPellixChangesTracker> tracker = RunChangesTracker(run, adornment);
    if (!tracker) return result;
    // Rule fixes are checked before copy-fit changes: with a limit of 6, a run with both gets 6
    // steps whatever its slider count.
    if (!tracker->IsEmpty(IPellixChangesTracker::kRuleFixChanges)) {
        // A rule fix counts as the whole slider range.
        result.steps = settings.limit;
        return result;
    }
    // A tracker with neither kind of change leaves the steps at 0.
    if (!tracker->IsEmpty(IPellixChangesTracker::kCopyfitChanges))
        result.steps = tracker->GetSliderCount(settings.wordSpacing, settings.letterSpacing, settings.glyphScaling,
                                               settings.tracking);
    return result;
}

}  // namespace corvane::model
