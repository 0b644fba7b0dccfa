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
        s->XferBool(v.oversetText);
        s->XferBool(v.shortLine);
        s->XferBool(v.runtsInCharacters);
        s->XferInt32(v.runtCharacters);
        s->XferInt32(v.runtLinePercent);
        for (bool16* b : {&v.widowsOrphans, &v.widowsOrphansParagraphs, &v.widowsOrphansNumberedLists,
                          &v.widowsOrphansContents, &v.widowsOrphansIndexes})
            s->XferBool(*b);
        s->XferBool(v.highlightKeepViolations);
        XferColor(s, v.keepViolationColor, kKeepViolationColorIndex, repair);
        s->XferInt32(v.minimumRiverLength);
        if (repair && v.minimumRiverLength <= 0) v.minimumRiverLength = 3;
        s->XferBool(v.widowsOrphansTables);
        s->XferBool(v.includeMasterPages);
        s->XferBool(v.includeFootNotes);
        s->XferBool(v.includeTables);
        if (repair &&
            (uint16(v.includeMasterPages) > 1 || uint16(v.includeFootNotes) > 1 || uint16(v.includeTables) > 1))
            v.includeMasterPages = v.includeFootNotes = v.includeTables = 1;
    }

protected:
    // Every setter marks the preferences changed, so that every change is saved and undone.
    void WillChange() override { PreDirty(); }

    // The default highlight colours are the UI colour swatches of the workspace the preferences live on.
    // They are looked up when asked for, not when the workspace object is made: the workspace and its
    // swatches may not exist yet then (a new workspace, or one being read).
    UID DefaultColor(int32 index) const override {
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
