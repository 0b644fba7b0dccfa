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
#define PELLIX_PREFERENCE(Name, Member, Type, Default, Access) Xfer(s, v.Member);
#define PELLIX_HIGHLIGHT_COLOR(Name, Member, UIColor) XferColor(s, v.Member, UIColor, repair);
#define PELLIX_COPYFIT_PREFERENCES XferCopyfit(s, v);
#define PELLIX_FIND_WHAT_PREFERENCE(Name, Member, Type, Default) Xfer(s, v.findWhat.Member);
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) Xfer(s, v.include.Member);
#include "model/interfaces/PreferenceFields.def"
        if (!repair) return;
        if (v.minimumRiverLength <= 0) v.minimumRiverLength = PreferenceFields{}.minimumRiverLength;
        bool includeDamaged = false;
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) includeDamaged |= uint16(v.include.Member) > 1;
#include "model/interfaces/PreferenceFields.def"
        if (includeDamaged) v.include = {};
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
    static void Xfer(IPMStream* s, bool16& value) { s->XferBool(value); }
    static void Xfer(IPMStream* s, int32& value) { s->XferInt32(value); }
    static void XferCopyfit(IPMStream* s, CopyfitLimits& limits) {
        s->XferReal(limits.sliderLimit);
        for (CopyfitRange& r : limits.copyfit) {
            s->XferReal(r.minimum);
            s->XferReal(r.maximum);
        }
    }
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
