// The layout lists of a document (its spreads, layers and master spreads) and its baseline grid.
#include "layout/LayoutObjects.h"

#include "db/DBIDs.h"
#include "db/IPMStream.h"
#include "layout/ISpread.h"
#include "layout/StoryLayout.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"

#include <algorithm>
#include <cmath>

namespace host::layout {

namespace {

// ---- Lists on the document ----

class SpreadList final : public CPMUnknown<ISpreadList> {
public:
    explicit SpreadList(IPMUnknown* boss) : CPMUnknown<ISpreadList>(boss) {}
    int32 GetSpreadCount() const override { return static_cast<int32>(fSpreads.size()); }
    UID GetNthSpreadUID(int32 n) const override {
        return n >= 0 && n < GetSpreadCount() ? fSpreads[static_cast<size_t>(n)] : kInvalidUID;
    }
    int32 GetSpreadIndex(UID spread) const override {
        auto it = std::find(fSpreads.begin(), fSpreads.end(), spread);
        return spread.IsValid() && it != fSpreads.end() ? static_cast<int32>(it - fSpreads.begin()) : -1;
    }
    void InsertSpread(UID spread, int32 at) override {
        if (!spread.IsValid() || GetSpreadIndex(spread) >= 0) return;
        PreDirty();
        if (at < 0 || at > GetSpreadCount())
            fSpreads.push_back(spread);
        else
            fSpreads.insert(fSpreads.begin() + at, spread);
        BumpLayoutGeneration();
    }
    void ReadWrite(IPMStream* s, ImplementationID) { XferUIDList(s, fSpreads, true); }

private:
    std::vector<UID> fSpreads;
};
CREATE_PERSIST_PMINTERFACE(SpreadList, kSpreadListImpl);

class LayerList final : public CPMUnknown<ILayerList> {
public:
    explicit LayerList(IPMUnknown* boss) : CPMUnknown<ILayerList>(boss) {}
    int32 GetCount() const override { return static_cast<int32>(fLayers.size()); }
    UID GetNthLayerUID(int32 n) const override {
        return n >= 0 && n < GetCount() ? fLayers[static_cast<size_t>(n)] : kInvalidUID;
    }
    int32 GetLayerIndex(UID layer) const override {
        auto it = std::find(fLayers.begin(), fLayers.end(), layer);
        return layer.IsValid() && it != fLayers.end() ? static_cast<int32>(it - fLayers.begin()) : -1;
    }
    void AppendLayer(UID layer) override {
        if (!layer.IsValid() || GetLayerIndex(layer) >= 0) return;
        PreDirty();
        fLayers.push_back(layer);
    }
    void ReadWrite(IPMStream* s, ImplementationID) { XferUIDList(s, fLayers, true); }

private:
    std::vector<UID> fLayers;
};
CREATE_PERSIST_PMINTERFACE(LayerList, kLayerListImpl);

class MasterSpreadList final : public CPMUnknown<IMasterSpreadList> {
public:
    explicit MasterSpreadList(IPMUnknown* boss) : CPMUnknown<IMasterSpreadList>(boss) {}
    int32 GetMasterSpreadCount() const override { return static_cast<int32>(fMasters.size()); }
    UID GetNthMasterSpreadUID(int32 n) const override {
        return n >= 0 && n < GetMasterSpreadCount() ? fMasters[static_cast<size_t>(n)] : kInvalidUID;
    }
    UID FindMasterSpread(const PMString& name) const override {
        for (UID m : fMasters) {
            InterfacePtr<IMasterSpread> ms(::GetDataBase(this), m, UseDefaultIID());
            if (ms && ms->GetName() == name) return m;
        }
        return kInvalidUID;
    }
    void AppendMasterSpread(UID master) override {
        if (!master.IsValid() || std::find(fMasters.begin(), fMasters.end(), master) != fMasters.end()) return;
        PreDirty();
        fMasters.push_back(master);
    }
    void ReadWrite(IPMStream* s, ImplementationID) { XferUIDList(s, fMasters, true); }

private:
    std::vector<UID> fMasters;
};
CREATE_PERSIST_PMINTERFACE(MasterSpreadList, kMasterSpreadListImpl);

class BaselineGrid final : public CPMUnknown<IBaselineGrid> {
public:
    explicit BaselineGrid(IPMUnknown* boss) : CPMUnknown<IBaselineGrid>(boss) {}
    PMReal GetStart() const override { return fStart; }
    PMReal GetIncrement() const override { return fIncrement; }
    bool16 Set(PMReal start, PMReal increment) override {
        if (!std::isfinite(start.Get()) || !std::isfinite(increment.Get()) || !(increment > 0)) return kFalse;
        PreDirty();
        fStart = start;
        fIncrement = increment;
        BumpLayoutGeneration();
        return kTrue;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReal(fStart);
        s->XferReal(fIncrement);
        if (s->IsReading()) {
            if (!(fIncrement > 0) || !std::isfinite(fIncrement.Get())) fIncrement = 12;
            BumpLayoutGeneration();
        }
    }

private:
    PMReal fStart = 36, fIncrement = 12;
};
CREATE_PERSIST_PMINTERFACE(BaselineGrid, kBaselineGridImpl);

}  // namespace

HOST_ADDIN({kDocBoss,
            {{IID_ISPREADLIST, kSpreadListImpl},
             {IID_ILAYERLIST, kLayerListImpl},
             {IID_IMASTERSPREADLIST, kMasterSpreadListImpl},
             {IID_IBASELINEGRID, kBaselineGridImpl}}});

}  // namespace host::layout
