// Drop-down lists: their items and the chosen one.
#include "objmodel/HostClasses.h"
#include "ui/IDropDownList.h"
#include "ui/WidgetSupport.h"

#include <set>
#include <vector>

namespace host::ui {
namespace {

// Declared ahead so that StringListControlData::ItemsMoved, defined after both classes, can reach
// the controller on the same boss.
class DropDownListController;

// Holds the list's strings in display order. Each change to the list calls ItemsMoved first, so
// the controller's chosen and disabled indices are already shifted by the time ItemsChanged
// repaints and broadcasts.
class StringListControlData final : public CPMUnknown<IStringListControlData> {
public:
    explicit StringListControlData(IPMUnknown* boss) : CPMUnknown<IStringListControlData>(boss) {}

    void AddString(const PMString& item, int32 index, bool16 invalidate, bool16 notify) override {
        // An out-of-range index, including -1, appends. With 3 items, index -1 or 7 becomes 3, so
        // the item lands at the end.
        if (index < 0 || index > Length()) index = Length();
        fItems.insert(fItems.begin() + index, item);
        ItemsMoved(index, +1);
        ItemsChanged(invalidate, notify);
    }
    void SetString(int32 index, const PMString& item, bool16 invalidate, bool16 notify) override {
        // Positions do not move, so there is no ItemsMoved call and the chosen item stays at this
        // index. An index out of range changes nothing and notifies no one.
        if (index < 0 || index >= Length()) return;
        fItems[static_cast<size_t>(index)] = item;
        ItemsChanged(invalidate, notify);
    }
    void RemoveString(int32 index, bool16 invalidate, bool16 notify) override {
        if (index < 0 || index >= Length()) return;
        fItems.erase(fItems.begin() + index);
        ItemsMoved(index, -1);
        ItemsChanged(invalidate, notify);
    }
    void Clear(bool16 invalidate, bool16 notify) override {
        fItems.clear();
        // A delta of 0 tells the controller to drop both its chosen item and its disabled items.
        ItemsMoved(0, 0);
        ItemsChanged(invalidate, notify);
    }
    int32 Length() const override { return static_cast<int32>(fItems.size()); }
    // Returns a string built from the stored item's key, with the item's translatable flag carried
    // over. An index out of range gives a default PMString.
    PMString GetString(int32 index) const override {
        if (index < 0 || index >= Length()) return PMString();
        const PMString& item = fItems[static_cast<size_t>(index)];
        PMString key(item.GetKey());
        key.SetTranslatable(item.IsTranslatable());
        return key;
    }
    // A linear scan that returns the first item whose key or whose string equals the argument's,
    // or -1 when none matches.
    int32 GetIndex(const PMString& item) const override {
        for (int32 i = 0; i < Length(); ++i) {
            const PMString& mine = fItems[static_cast<size_t>(i)];
            if (mine.GetKey() == item.GetKey() || mine.GetString() == item.GetString()) return i;
        }
        return -1;
    }

private:
    // Keeps the controller's chosen and disabled items on the same items after an insertion (+1) or a removal
    // (-1) at `index`; 0 forgets both (cleared).
    void ItemsMoved(int32 index, int32 delta);
    // The repaint and the broadcast are controlled separately, by `invalidate` and by `notify`.
    void ItemsChanged(bool16 invalidate, bool16 notify) {
        Changed(this, WidgetChange::kItems, invalidate);
        Broadcast(this, kStringListChangedMessage, IID_ISTRINGLISTCONTROLDATA, notify, this);
    }

    // Index i here is the same index the controller's fSelected and fDisabled use.
    std::vector<PMString> fItems;
};

// Keeps the chosen index and the set of disabled indices. Count asks the string list on the same
// boss for its length on every call, so range checks always follow the current items.
class DropDownListController final : public CPMUnknown<IDropDownListController> {
public:
    explicit DropDownListController(IPMUnknown* boss) : CPMUnknown<IDropDownListController>(boss) {}

    void Select(int32 index, bool16 invalidate, bool16 notify) override {
        // kNoSelection is accepted and means nothing is chosen. Any other index out of range is
        // ignored, and nothing is broadcast.
        if (index != kNoSelection && (index < 0 || index >= Count())) return;
        if (index != fSelected) {
            fSelected = index;
            Changed(this, WidgetChange::kSelection, invalidate);
        }
        // The broadcast goes out even when the same item is chosen again. Changed fires only when
        // the index really changes.
        Broadcast(this, kPopupChangeStateMessage, IID_ISTRINGLISTCONTROLDATA, notify, this);
    }
    int32 GetSelected() const override { return fSelected; }
    void EnableItem(int32 index, bool16 invalidate) override {
        // No range check is needed here: erasing an index that is not disabled is a no-op and
        // reports no change.
        if (fDisabled.erase(index) > 0) Changed(this, WidgetChange::kSelection, invalidate);
    }
    void DisableItem(int32 index, bool16 invalidate) override {
        if (index < 0 || index >= Count()) return;
        // A second DisableItem call on the same index inserts nothing, so Changed is not repeated.
        if (fDisabled.insert(index).second) Changed(this, WidgetChange::kSelection, invalidate);
    }
    bool16 IsItemEnabled(int32 index) const override {
        // An index out of range reports as not enabled.
        return index >= 0 && index < Count() && fDisabled.count(index) == 0;
    }

    // Example with the chosen index at 4: inserting at 2 makes it 5, removing at 2 makes it 3, and
    // removing at 4 clears it. A chosen index of 1 is untouched by changes at 2.
    void ItemsMoved(int32 index, int32 delta) {
        if (delta == 0) {
            fSelected = kNoSelection;
            fDisabled.clear();
            return;
        }
        if (delta < 0 && fSelected == index) fSelected = kNoSelection;
        else if (fSelected >= index && fSelected != kNoSelection) fSelected += delta;
        // The set is rebuilt because keys cannot be shifted in place. For disabled {1,3}, removing
        // at 1 drops the 1 and shifts the 3, giving {2}.
        std::set<int32> moved;
        for (int32 d : fDisabled) {
            if (delta < 0 && d == index) continue;
            moved.insert(d >= index ? d + delta : d);
        }
        fDisabled.swap(moved);
    }

private:
    // With no string list on the boss the count is 0, so every index is out of range.
    int32 Count() const {
        InterfacePtr<IStringListControlData> items(this, IID_ISTRINGLISTCONTROLDATA);
        return items ? items->Length() : 0;
    }

    int32 fSelected = kNoSelection;
    std::set<int32> fDisabled;
};

// Acts only when the boss's controller is this file's DropDownListController. A controller of any
// other class is not told of moved items.
void StringListControlData::ItemsMoved(int32 index, int32 delta) {
    InterfacePtr<IDropDownListController> controller(this, IID_IDROPDOWNLISTCONTROLLER);
    if (auto* mine = dynamic_cast<DropDownListController*>(controller.get())) mine->ItemsMoved(index, delta);
}

}  // namespace
}  // namespace host::ui

using namespace host::ui;
CREATE_PMINTERFACE(StringListControlData, kStringListControlDataImpl);
CREATE_PMINTERFACE(DropDownListController, kDropDownListControllerImpl);
// Both implementations sit on one boss derived from kWidgetBoss, which is how each one finds the
// other through InterfacePtr.
HOST_CLASS({kDropDownListWidgetBoss,
            kWidgetBoss,
            {{IID_ISTRINGLISTCONTROLDATA, kStringListControlDataImpl},
             {IID_IDROPDOWNLISTCONTROLLER, kDropDownListControllerImpl}},
            "kDropDownListWidgetBoss"});
