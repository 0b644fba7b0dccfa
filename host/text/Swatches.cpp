// Swatches: a colour swatch, the swatch list of a workspace, and the fixed table of user-interface colours
// that become swatches on first use.
#include "text/ISwatchList.h"

#include "db/DBIDs.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/OwnedUIDs.h"

#include <array>

namespace {

using host::text::OwnedUIDs;

// The user-interface colours: name and RGB.
struct UIColor {
    const char* name;
    double r, g, b;
};
constexpr std::array<UIColor, ISwatchList::kUIColorCount> kUIColors = {{
    {"Light Blue", 0.31, 0.6, 1.0}, {"Red", 1.0, 0.0, 0.0},         {"Green", 0.31, 1.0, 0.31},
    {"Blue", 0.0, 0.0, 1.0},        {"Yellow", 1.0, 1.0, 0.31},     {"Magenta", 1.0, 0.31, 1.0},
    {"Cyan", 0.0, 1.0, 1.0},        {"Gray", 0.5, 0.5, 0.5},        {"Black", 0.0, 0.0, 0.0},
    {"Orange", 1.0, 0.4, 0.0},      {"Dark Green", 0.0, 0.33, 0.0}, {"Teal", 0.0, 0.6, 0.6},
    {"Tan", 0.8, 0.6, 0.47},        {"Brown", 0.6, 0.2, 0.0},       {"Violet", 0.6, 0.2, 1.0},
    {"Gold", 1.0, 0.6, 0.0},        {"Dark Blue", 0.0, 0.0, 0.53},  {"Pink", 1.0, 0.6, 0.8},
    {"Lavender", 0.6, 0.6, 1.0},    {"Brick Red", 0.6, 0.0, 0.0},   {"Olive Green", 0.4, 0.4, 0.0},
    {"Peach", 1.0, 0.6, 0.6},       {"Burgundy", 0.6, 0.0, 0.2},    {"Grass Green", 0.6, 0.8, 0.0},
}};

class SwatchInfoImpl final : public CPMUnknown<ISwatchInfo> {
public:
    using CPMUnknown::CPMUnknown;
    PMString GetName() const override { return fName; }
    K2Vector<PMReal> GetRGB() const override { return fRGB; }
    void Set(const PMString& name, const K2Vector<PMReal>& rgb) override {
        PreDirty();
        fName = name;
        fRGB = rgb;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferString(fName);
        int32 n = fRGB.Length();
        s->XferInt32(n);
        if (s->IsReading()) {
            fRGB.clear();
            if (!s->CheckCount(n, 8)) return;
            fRGB.resize(static_cast<size_t>(n));
        }
        for (PMReal& c : fRGB) s->XferReal(c);
    }

private:
    PMString fName;
    K2Vector<PMReal> fRGB{0.0, 0.0, 0.0};
};

class SwatchListImpl final : public OwnedUIDs<ISwatchList> {
public:
    using OwnedUIDs::OwnedUIDs;
    int32 GetSwatchCount() const override { return fUIDs.Length(); }
    UID GetNthSwatch(int32 n) const override { return fUIDs.At(n); }
    UID FindSwatch(const PMString& name) const override {
        for (int32 i = 0; i < fUIDs.Length(); ++i) {
            InterfacePtr<ISwatchInfo> info(::GetDataBase(this), fUIDs.At(i), UseDefaultIID());
            if (info && info->GetName() == name) return fUIDs.At(i);
        }
        return kInvalidUID;
    }
    void AppendSwatch(UID swatch) override { Add(swatch); }
    UID GetUIColorSwatch(int32 index) override {
        PMString name;
        K2Vector<PMReal> rgb;
        if (!GetUIColor(index, &name, &rgb)) return kInvalidUID;
        if (UID found = FindSwatch(name); found.IsValid()) return found;
        IDataBase* db = ::GetDataBase(this);
        if (!db) return kInvalidUID;
        const UID swatch = db->NewUID(kSwatchBoss);
        InterfacePtr<ISwatchInfo> info(db, swatch, UseDefaultIID());
        if (!info) return kInvalidUID;
        info->Set(name, rgb);
        Add(swatch);
        return swatch;
    }
};

}  // namespace

bool ISwatchList::GetUIColor(int32 index, PMString* name, K2Vector<PMReal>* rgb) {
    if (index < 0 || index >= kUIColorCount) return false;
    const UIColor& c = kUIColors[static_cast<size_t>(index)];
    if (name) *name = PMString(c.name);
    if (rgb) *rgb = K2Vector<PMReal>{c.r, c.g, c.b};
    return true;
}

CREATE_PERSIST_PMINTERFACE(SwatchInfoImpl, kSwatchInfoImpl);
CREATE_PERSIST_PMINTERFACE(SwatchListImpl, kSwatchListImpl);

HOST_CLASS({kSwatchBoss, kInvalidClass, {{IID_ISWATCHINFO, kSwatchInfoImpl}}, "kSwatchBoss"});
HOST_ADDIN({kWorkspaceBoss, {{IID_ISWATCHLIST, kSwatchListImpl}}});
