// Workspace and document text services: the story list of a document (0x238), footnote options (0x243),
// contents styles (list 0x11603 on the workspace, a contents style 0x11602), index options (0x1301C) and the
// swatch list (0x1F03). All persistent; setters call PreDirty first (use them inside commands).
#pragma once

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"

// On a document: its stories in the order a user edits them.
class IStoryList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x238 };
    virtual int32 GetUserAccessibleStoryCount() const = 0;
    virtual UID GetNthUserAccessibleStoryUID(int32 n) const = 0;  // kInvalidUID outside the list
    virtual UIDRef GetNthTextModelUID(int32 n) const = 0;         // (document database, story)
    virtual void AppendStory(UID story) = 0;
    virtual bool16 RemoveStory(UID story) = 0;
};

// On a workspace: footnote spacing, in points.
class IFootnoteOptions : public IPMUnknown {
public:
    enum { kDefaultIID = 0x243 };
    virtual PMReal GetSpaceBeforeFirstFootnote() const = 0;
    virtual void SetSpaceBeforeFirstFootnote(PMReal v) = 0;
    virtual PMReal GetSpaceBetweenFootnotes() const = 0;
    virtual void SetSpaceBetweenFootnotes(PMReal v) = 0;
};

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

// On a workspace (0x1301C): which paragraph styles index generation uses (by style name).
class IIndexOptions : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1301C };
    virtual PMString GetSectionHeadingStyleName() const = 0;
    virtual void SetSectionHeadingStyleName(const PMString& name) = 0;
    // level 1..4; an empty string for another level.
    virtual PMString GetLevelStyleName(int32 level) const = 0;
    virtual void SetLevelStyleName(int32 level, const PMString& name) = 0;
};

// A colour swatch (ISwatchInfo on kSwatchBoss): name and RGB components 0..1.
class ISwatchInfo : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70040032 };
    virtual PMString GetName() const = 0;
    virtual K2Vector<PMReal> GetRGB() const = 0;
    virtual void Set(const PMString& name, const K2Vector<PMReal>& rgb) = 0;
};

// On a workspace (0x1F03): its swatches. The user-interface colours (a fixed table of named colours,
// indices 0..kUIColorCount-1) are created as swatches on first use.
class ISwatchList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1F03 };
    static constexpr int32 kUIColorCount = 24;
    virtual int32 GetSwatchCount() const = 0;
    virtual UID GetNthSwatch(int32 n) const = 0;
    virtual UID FindSwatch(const PMString& name) const = 0;
    virtual void AppendSwatch(UID swatch) = 0;
    // The swatch of UI colour `index` (created in the workspace's database when missing, which changes
    // the database: call inside a command); kInvalidUID for an index outside the table.
    virtual UID GetUIColorSwatch(int32 index) = 0;
    // The name and RGB of UI colour `index` (false outside the table).
    static bool GetUIColor(int32 index, PMString* name, K2Vector<PMReal>* rgb);
};
