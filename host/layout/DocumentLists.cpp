// The layout lists of a document (its spreads, layers and master spreads) and its baseline grid.
#include "layout/LayoutObjects.h"

#include "base/InputLimits.h"
#include "db/DBIDs.h"
#include "db/IPMStream.h"
#include "layout/ISpread.h"
#include "layout/StoryLayout.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "text/OwnedUIDs.h"

#include <algorithm>
#include <cmath>

namespace host::layout {

namespace {

// ---- Lists on the document ----

class SpreadList final : public host::text::OwnedUIDs<ISpreadList> {
public:
    using OwnedUIDs::OwnedUIDs;
    int32 GetSpreadCount() const override { return fUIDs.Length(); }
    UID GetNthSpreadUID(int32 n) const override { return fUIDs.At(n); }
    int32 GetSpreadIndex(UID spread) const override { return IndexOf(spread); }
    // The layout generation moves on only when Insert returns true, so an insert it turns down
    // leaves the generation where it was.
    void InsertSpread(UID spread, int32 at) override {
        if (Insert(spread, at)) BumpLayoutGeneration();
    }
};
CREATE_PERSIST_PMINTERFACE(SpreadList, kSpreadListImpl);

class LayerList final : public host::text::OwnedUIDs<ILayerList> {
public:
    using OwnedUIDs::OwnedUIDs;
    int32 GetCount() const override { return fUIDs.Length(); }
    UID GetNthLayerUID(int32 n) const override { return fUIDs.At(n); }
    int32 GetLayerIndex(UID layer) const override { return IndexOf(layer); }
    // Unlike InsertSpread, appending neither checks what Add returns nor bumps the layout
    // generation.
    void AppendLayer(UID layer) override { Add(layer); }
};
CREATE_PERSIST_PMINTERFACE(LayerList, kLayerListImpl);

class MasterSpreadList final : public host::text::OwnedUIDs<IMasterSpreadList> {
public:
    using OwnedUIDs::OwnedUIDs;
    int32 GetMasterSpreadCount() const override { return fUIDs.Length(); }
    UID GetNthMasterSpreadUID(int32 n) const override { return fUIDs.At(n); }
    // Scans the list in order and answers the first master whose name equals `name`; a UID that
    // yields no master spread is passed over, and kInvalidUID comes back when nothing matches.
    UID FindMasterSpread(const PMString& name) const override {
        for (int32 i = 0; i < fUIDs.Length(); ++i) {
            InterfacePtr<IMasterSpread> ms(::GetDataBase(this), fUIDs.At(i), UseDefaultIID());
            if (ms && ms->GetName() == name) return fUIDs.At(i);
        }
        return kInvalidUID;
    }
    void AppendMasterSpread(UID master) override { Add(master); }
};
CREATE_PERSIST_PMINTERFACE(MasterSpreadList, kMasterSpreadListImpl);

class BaselineGrid final : public CPMUnknown<IBaselineGrid> {
public:
    explicit BaselineGrid(IPMUnknown* boss) : CPMUnknown<IBaselineGrid>(boss) {}
    PMReal GetStart() const override { return fStart; }
    PMReal GetIncrement() const override { return fIncrement; }
    // The negated comparisons also turn down NaN, which fails every comparison. For example,
    // Set(0, 0) returns kFalse and leaves both values as they were; Set(36, 12) is accepted.
    bool16 Set(PMReal start, PMReal increment) override {
        if (!(std::fabs(start.Get()) <= host::limits::kLargestCoordinate) || !(increment.Get() > 0) ||
            !(increment.Get() <= host::limits::kLargestCoordinate))
            return kFalse;
        // PreDirty comes before the fields change, so the database sees the old values first.
        PreDirty();
        fStart = start;
        fIncrement = increment;
        BumpLayoutGeneration();
        return kTrue;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        // Reading and writing move the two values in the same order, start first, so a stream
        // written here reads back into the same fields.
        s->XferReal(fStart);
        s->XferReal(fIncrement);
        if (s->IsReading()) {
            // A grid the setter refuses is damage: the document is refused.
            s->CheckRange(fStart.Get(), -host::limits::kLargestCoordinate, host::limits::kLargestCoordinate);
            // An increment outside [1e-9, kLargestCoordinate] is replaced by 12, so a read grid
            // keeps a positive step, as Set demands.
            if (!s->CheckRange(fIncrement.Get(), 1e-9, host::limits::kLargestCoordinate)) fIncrement = 12;
            // Each read bumps the layout generation, since composition depends on the grid.
            BumpLayoutGeneration();
        }
    }

private:
    // The grid a document starts with: start 36 and increment 12, the values kept until Set or a
    // read changes them.
    PMReal fStart = 36, fIncrement = 12;
};
CREATE_PERSIST_PMINTERFACE(BaselineGrid, kBaselineGridImpl);

}  // namespace

// Adds the three lists and the baseline grid to the document boss, each under its own interface.
HOST_ADDIN({kDocBoss,
            {{IID_ISPREADLIST, kSpreadListImpl},
             {IID_ILAYERLIST, kLayerListImpl},
             {IID_IMASTERSPREADLIST, kMasterSpreadListImpl},
             {IID_IBASELINEGRID, kBaselineGridImpl}}});

}  // namespace host::layout
