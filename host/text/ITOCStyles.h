// Contents styles: a contents style (0x11602) and the list of them on a workspace (0x11603). Persistent; the
// setters call PreDirty first (use them inside commands).
#pragma once

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"

// One entry of a contents style: paragraphs of `formatStyle` (a paragraph style) appear at `level` (1..).
struct TOCFormatEntryInfo {
    UID formatStyle;
    int32 level = 1;
    UID entryStyle;  // the paragraph style of the generated entry (0: the root style)
    friend bool operator==(const TOCFormatEntryInfo&, const TOCFormatEntryInfo&) = default;
};

// A contents style (0x11602): name, title and format entries.
class ITOCStyleInfo : public IPMUnknown {
public:
    enum { kDefaultIID = 0x11602 };
    virtual PMString GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual PMString GetTitle() const = 0;
    virtual void SetTitle(const PMString& title) = 0;
    virtual int32 GetFormatEntryCount() const = 0;
    virtual TOCFormatEntryInfo GetNthFormatEntry(int32 n) const = 0;  // empty entry outside the list
    virtual void SetFormatEntries(const K2Vector<TOCFormatEntryInfo>& entries) = 0;
};

// On a workspace (0x11603): the contents styles.
class ITOCStyleList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x11603 };
    virtual int32 GetNumTOCStyles() const = 0;
    virtual UID GetNthTOCStyle(int32 n) const = 0;  // kInvalidUID outside the list
    virtual void AppendTOCStyle(UID style) = 0;
    virtual bool16 RemoveTOCStyle(UID style) = 0;
};
