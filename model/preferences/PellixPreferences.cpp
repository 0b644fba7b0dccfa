// The preferences of a workspace (persistent) and the modify-preferences command data (in memory).
#include "model/preferences/CPellixPreferences.h"
#include "model/preferences/UIColorSwatch.h"

#include "db/IPMStream.h"
#include "text/ISwatchList.h"

namespace corvane::model {
namespace {

class PellixPreferences final : public CPellixPreferences {
public:
    explicit PellixPreferences(IPMUnknown* boss) : CPellixPreferences(boss) {}
};

class PellixPreferncesPersist final : public CPellixPreferences {
public:
    explicit PellixPreferncesPersist(IPMUnknown* boss) : CPellixPreferences(boss) {}

    void ReadWrite(IPMStream* s, ImplementationID) {
        const bool repair = s->IsReading() && !s->IsRestoring();
        PreferenceValues& v = fValues;
        s->XferBool(v.showChanges);
        s->XferInt32(v.searchScope);
        XferColor(s, v.tightenedColor, kTightenedColorIndex, repair);
        XferColor(s, v.loosenedColor, kLoosenedColorIndex, repair);
        s->XferBool(v.highlightRivers);
        XferColor(s, v.riverColor, kRiverColorIndex, repair);
        s->XferReal(v.sliderLimit);
        for (CopyfitRange& r : v.copyfit) {
            s->XferReal(r.minimum);
            s->XferReal(r.maximum);
        }
        s->XferBool(v.findWhat.oversetText);
        s->XferBool(v.findWhat.shortLine);
        s->XferBool(v.findWhat.runtsInCharacters);
        s->XferInt32(v.findWhat.runtCharacters);
        s->XferInt32(v.findWhat.runtLinePercent);
        for (bool16* b : {&v.findWhat.widowsOrphans, &v.findWhat.paragraphs, &v.findWhat.numberedLists,
                          &v.findWhat.tablesOfContents, &v.findWhat.indexes})
            s->XferBool(*b);
        s->XferBool(v.highlightKeepViolations);
        XferColor(s, v.keepViolationColor, kKeepViolationColorIndex, repair);
        s->XferInt32(v.minimumRiverLength);
        if (repair && v.minimumRiverLength <= 0) v.minimumRiverLength = 3;
        s->XferBool(v.findWhat.tables);
        s->XferBool(v.include.includeMasterPages);
        s->XferBool(v.include.includeFootNotes);
        s->XferBool(v.include.includeTables);
        if (repair && (uint16(v.include.includeMasterPages) > 1 || uint16(v.include.includeFootNotes) > 1 ||
                       uint16(v.include.includeTables) > 1))
            v.include.includeMasterPages = v.include.includeFootNotes = v.include.includeTables = 1;
    }

protected:
    // Every setter marks the preferences changed, so that every change is saved and undone.
    void WillChange() override { PreDirty(); }

    // A default highlight colour: the UI colour swatch of the workspace the preferences live on.
    UID DefaultColor(int32 index) const {
        InterfacePtr<ISwatchList> swatches(this, UseDefaultIID());
        return UIColorSwatch(swatches, index);
    }

private:
    // A stored 0 reads as the default colour.
    void XferColor(IPMStream* s, UID& color, int32 index, bool repair) const {
        s->XferReference(color);
        if (repair && !s->HasError() && !color.IsValid()) color = DefaultColor(index);
    }
};

}  // namespace

CREATE_PMINTERFACE(PellixPreferences, kPellixPreferencesImpl);
CREATE_PERSIST_PMINTERFACE(PellixPreferncesPersist, kPellixPreferencesPersistImpl);

}  // namespace corvane::model
