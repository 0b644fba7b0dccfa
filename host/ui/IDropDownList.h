// Drop-down lists: the items (string list data, 0x637) and the chosen one (drop-down controller, 0x636).
//
// Items keep the string they were given and give back its untranslated key: a drop-down filled with
// localisation keys answers keys, whatever the presenter shows. Both interfaces broadcast on the string list's
// protocol (0x637): kPopupChangeStateMessage when the chosen item changes, kStringListChangedMessage when the
// items change. Setters take (invalidate, notify) as every widget's data does (IWidgetData.h).
#pragma once

#include "base/PMString.h"
#include "objmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IStringListControlData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x637 };
    static constexpr int32 kEnd = -1;

    // Inserts at `index` (kEnd or an index past the end: appends). The chosen item stays the same item.
    virtual void AddString(const PMString& item, int32 index = kEnd, bool16 invalidate = kTrue,
                           bool16 notify = kTrue) = 0;
    virtual void SetString(int32 index, const PMString& item, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    // Removing the chosen item leaves nothing chosen. An index outside the list changes nothing.
    virtual void RemoveString(int32 index, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    // Removes every item; nothing is chosen afterwards.
    virtual void Clear(bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    virtual int32 Length() const = 0;
    // The item's untranslated key; empty outside the list.
    virtual PMString GetString(int32 index) const = 0;
    // The first item whose key or shown text equals `item`'s key or text; -1 when none does.
    virtual int32 GetIndex(const PMString& item) const = 0;
};

class IDropDownListController : public IPMUnknown {
public:
    enum { kDefaultIID = 0x636 };
    static constexpr int32 kNoSelection = -1;

    // Chooses an item (kNoSelection: none). An index outside the list changes nothing and broadcasts nothing.
    virtual void Select(int32 index, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    virtual int32 GetSelected() const = 0;
    // Items are enabled unless disabled here; a user cannot choose a disabled item.
    virtual void EnableItem(int32 index, bool16 invalidate = kTrue) = 0;
    virtual void DisableItem(int32 index, bool16 invalidate = kTrue) = 0;
    virtual bool16 IsItemEnabled(int32 index) const = 0;
};
