// The style name table of a workspace: its styles' UIDs in the order they were added, each with a number
// that is carried through the stream, and the current style; with an index of its styles' names, so that a
// look-up by name costs the same however many styles the table holds.
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/styles/StyleNameIndex.h"

#include "db/IPMStream.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/IDataBase.h"

#include <algorithm>
#include <vector>

namespace corvane::model {
namespace {

struct StyleData {
    UID style;
    int32 value = 0;
};

class VessaStyleNameTable final : public CPMUnknown<IVessaStyleNameTable> {
public:
    explicit VessaStyleNameTable(IPMUnknown* boss) : CPMUnknown<IVessaStyleNameTable>(boss) {}
    ~VessaStyleNameTable() override { ForgetStyleNameChanges(::GetDataBase(this)); }

    int32 GetNumStyles() const override { return static_cast<int32>(fEntries.size()); }

    UID GetNthStyle(int32 index) const override {
        return index >= 0 && index < GetNumStyles() ? fEntries[static_cast<size_t>(index)].style : kInvalidUID;
    }

    UID GetRootStyle() const override { return kInvalidUID; }

    bool16 IsStyleInTable(UID style) const override { return Find(style) != fEntries.end() ? kTrue : kFalse; }

    // By the stored or the shown name (model/styles/StyleNames.h), through the index.
    UID FindByName(const PMString& name) const override { return fIndex.Find(*this, name); }

    void AddStyle(UID style) override {
        if (!style.IsValid()) return;
        PreDirty();
        fEntries.push_back(StyleData{style, 0});
        fIndex.Added(*this, style);
        SetCurrentStyle(style);
    }

    void RemoveStyle(UID style) override {
        PreDirty();
        auto it = Find(style);
        if (it == fEntries.end()) return;
        fEntries.erase(it);
        fIndex.Removed(style, Find(style) != fEntries.end());
        if (fCurrent == style) fCurrent = fEntries.empty() ? kInvalidUID : fEntries.back().style;
    }

    void SetCurrentStyle(const UID& style) override {
        PreDirty();
        fCurrent = style;
    }

    UID GetCurrentStyle() override { return fCurrent; }

    void ClearTable() override {
        PreDirty();
        fEntries.clear();
        fIndex.Invalidate();
    }

    // Stream: the entry count, each entry's style (owned) and number, then the current style (a reference).
    void ReadWrite(IPMStream* s, ImplementationID) {
        int32 n = GetNumStyles();
        s->XferInt32(n);
        if (s->IsReading()) {
            fEntries.clear();
            if (n > 0 && s->CheckCount(n, sizeof(uint32) + sizeof(int32))) fEntries.resize(static_cast<size_t>(n));
        }
        for (StyleData& entry : fEntries) {
            s->XferObject(entry.style);
            s->XferInt32(entry.value);
        }
        s->XferReference(fCurrent);
        if (s->HasError()) fEntries.clear();
        if (s->IsReading()) fIndex.Invalidate();  // opened, or brought back by undo or redo
    }

private:
    std::vector<StyleData>::const_iterator Find(UID style) const {
        return std::find_if(fEntries.begin(), fEntries.end(), [style](const StyleData& e) { return e.style == style; });
    }
    std::vector<StyleData>::iterator Find(UID style) {
        return std::find_if(fEntries.begin(), fEntries.end(), [style](const StyleData& e) { return e.style == style; });
    }

    std::vector<StyleData> fEntries;
    UID fCurrent;
    mutable StyleNameIndex fIndex;  // kept up to date by every change; a look-up refreshes it
};

}  // namespace
}  // namespace corvane::model

CREATE_PERSIST_PMINTERFACE(corvane::model::VessaStyleNameTable, kVessaStyleNameTableImpl);
