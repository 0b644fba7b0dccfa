// The styles of a workspace (the session workspace or a document's), in the order they were added, and the
// current style: the one the panel and the rule runner work with.
//
// The table holds UIDs only; names live in the style objects. It is changed by the style commands and saved
// with its workspace. It checks nothing: an entry need not name an existing style, the current style need
// not be an entry, and nothing prevents two styles of one name.
#pragma once

#include "base/PMString.h"
#include "base/UIDRef.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"

class IVessaStyleNameTable : public IPMUnknown {
public:
    enum { kDefaultIID = kIVessaStyleNameTableIIDValue };

    virtual int32 GetNumStyles() const = 0;
    // kInvalidUID outside 0 .. count - 1.
    virtual UID GetNthStyle(int32 index) const = 0;
    // Always kInvalidUID: the table has no root style.
    virtual UID GetRootStyle() const = 0;
    virtual bool16 IsStyleInTable(UID style) const = 0;
    // The style `name` names: the first (in table order) whose stored name it is, else the first whose name as
    // the user sees it (a key's translation) it is, both case-sensitive; kInvalidUID when none or when the
    // table lies in no database. Styles that cannot be instantiated are passed over.
    virtual UID FindByName(const PMString& name) const = 0;
    // Appends the style and makes it current; an invalid UID changes nothing.
    virtual void AddStyle(UID style) = 0;
    // Removes the first entry of the style (marking the table changed even when there is none). When it was
    // the current style, the last remaining entry becomes current (none when the table is now empty).
    virtual void RemoveStyle(UID style) = 0;
    // Stores the UID as given.
    virtual void SetCurrentStyle(const UID& style) = 0;
    virtual UID GetCurrentStyle() = 0;
    // Removes every entry; the current style stays. (Marked changed like every other change, so that it is
    // saved and undone.)
    virtual void ClearTable() = 0;
};
