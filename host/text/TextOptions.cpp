// Workspace and document text options: the story list of a document, footnote options, contents styles and
// index options.
#include "text/IFootnoteOptions.h"
#include "text/IIndexOptions.h"
#include "text/IStoryList.h"
#include "text/ITOCStyles.h"

#include "db/DBIDs.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "text/OwnedUIDs.h"

#include <array>
#include <cmath>

namespace {

using host::text::OwnedUIDs;

// Story UIDs of a document, in append order, kept by the OwnedUIDs base through fUIDs, Add and
// Drop; every listed story counts as user accessible.
class StoryListImpl final : public OwnedUIDs<IStoryList> {
public:
    using OwnedUIDs::OwnedUIDs;
    int32 GetUserAccessibleStoryCount() const override { return fUIDs.Length(); }
    UID GetNthUserAccessibleStoryUID(int32 n) const override { return fUIDs.At(n); }
    // Pairs the nth story UID with the database that this interface belongs to.
    UIDRef GetNthTextModelUID(int32 n) const override { return UIDRef(::GetDataBase(this), fUIDs.At(n)); }
    void AppendStory(UID story) override { Add(story); }
    bool16 RemoveStory(UID story) override { return Drop(story); }
};

class FootnoteOptionsImpl final : public CPMUnknown<IFootnoteOptions> {
public:
    using CPMUnknown::CPMUnknown;
    PMReal GetSpaceBeforeFirstFootnote() const override { return fBefore; }
    void SetSpaceBeforeFirstFootnote(PMReal v) override { Set(fBefore, v); }
    PMReal GetSpaceBetweenFootnotes() const override { return fBetween; }
    void SetSpaceBetweenFootnotes(PMReal v) override { Set(fBetween, v); }
    // Reading and writing use one order, before and then between; a read value outside 0 to
    // kLargestSpacing falls back to the default of 12 or 6.
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReal(fBefore);
        s->XferReal(fBetween);
        if (s->IsReading()) {
            // Spacing the setters refuse is damage: the document is refused.
            if (!s->CheckRange(fBefore.Get(), 0, kLargestSpacing)) fBefore = 12;
            if (!s->CheckRange(fBetween.Get(), 0, kLargestSpacing)) fBetween = 6;
        }
    }

private:
    // Spacing is a distance: negative or absurd values are refused.
    static constexpr double kLargestSpacing = 8640;
    static bool Valid(PMReal v) { return v.Get() >= 0 && v.Get() <= kLargestSpacing; }
    // An invalid or unchanged value returns early without calling PreDirty; for a real change,
    // PreDirty runs before the field is written.
    void Set(PMReal& field, PMReal v) {
        if (!Valid(v) || field == v) return;
        PreDirty();
        field = v;
    }
    PMReal fBefore = 12;
    PMReal fBetween = 6;
};

class TOCStyleInfoImpl final : public CPMUnknown<ITOCStyleInfo> {
public:
    using CPMUnknown::CPMUnknown;
    PMString GetName() const override { return fName; }
    void SetName(const PMString& name) override {
        PreDirty();
        fName = name;
    }
    PMString GetTitle() const override { return fTitle; }
    void SetTitle(const PMString& title) override {
        PreDirty();
        fTitle = title;
    }
    int32 GetFormatEntryCount() const override { return fEntries.Length(); }
    // An out-of-range n gets an entry with invalid style UIDs and level 0 instead of failing.
    TOCFormatEntryInfo GetNthFormatEntry(int32 n) const override {
        return n >= 0 && n < fEntries.Length() ? fEntries[static_cast<size_t>(n)]
                                               : TOCFormatEntryInfo{kInvalidUID, 0, kInvalidUID};
    }
    void SetFormatEntries(const K2Vector<TOCFormatEntryInfo>& entries) override {
        PreDirty();
        fEntries = entries;
    }
    // Stream layout: name, title, entry count, then for each entry its format style reference, its
    // level and its entry style reference.
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferString(fName);
        s->XferString(fTitle);
        int32 n = fEntries.Length();
        s->XferInt32(n);
        if (s->IsReading()) {
            fEntries.clear();
            // On a read the list is cleared first, so a count that CheckCount refuses leaves no
            // entries and nothing more is read.
            if (!s->CheckCount(n, 12)) return;
            fEntries.resize(static_cast<size_t>(n));
        }
        for (TOCFormatEntryInfo& e : fEntries) {
            s->XferReference(e.formatStyle);
            s->XferInt32(e.level);
            s->XferReference(e.entryStyle);
        }
    }

private:
    PMString fName, fTitle;
    K2Vector<TOCFormatEntryInfo> fEntries;
};

// TOC style UIDs of a workspace, in append order, kept by the OwnedUIDs base.
class TOCStyleListImpl final : public OwnedUIDs<ITOCStyleList> {
public:
    using OwnedUIDs::OwnedUIDs;
    int32 GetNumTOCStyles() const override { return fUIDs.Length(); }
    UID GetNthTOCStyle(int32 n) const override { return fUIDs.At(n); }
    void AppendTOCStyle(UID style) override { Add(style); }
    bool16 RemoveTOCStyle(UID style) override { return Drop(style); }
};

class IndexOptionsImpl final : public CPMUnknown<IIndexOptions> {
public:
    using CPMUnknown::CPMUnknown;
    PMString GetSectionHeadingStyleName() const override { return fNames[0]; }
    void SetSectionHeadingStyleName(const PMString& name) override {
        PreDirty();
        fNames[0] = name;
    }
    // Levels 1 to 4 map to fNames[1] through fNames[4], and fNames[0] is the section heading; any
    // other level reads as an empty string and is ignored when set.
    PMString GetLevelStyleName(int32 level) const override {
        return level >= 1 && level <= 4 ? fNames[static_cast<size_t>(level)] : PMString();
    }
    void SetLevelStyleName(int32 level, const PMString& name) override {
        if (level < 1 || level > 4) return;
        PreDirty();
        fNames[static_cast<size_t>(level)] = name;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        // All five names are transferred in array order, section heading first, so the stream
        // always holds exactly five strings.
        for (PMString& n : fNames) s->XferString(n);
    }

private:
    std::array<PMString, 5> fNames{PMString("Index Section Head"), PMString("Index Level 1"), PMString("Index Level 2"),
                                   PMString("Index Level 3"), PMString("Index Level 4")};
};

}  // namespace

CREATE_PERSIST_PMINTERFACE(StoryListImpl, kStoryListImpl);
CREATE_PERSIST_PMINTERFACE(FootnoteOptionsImpl, kFootnoteOptionsImpl);
CREATE_PERSIST_PMINTERFACE(TOCStyleInfoImpl, kTOCStyleInfoImpl);
CREATE_PERSIST_PMINTERFACE(TOCStyleListImpl, kTOCStyleListImpl);
CREATE_PERSIST_PMINTERFACE(IndexOptionsImpl, kIndexOptionsImpl);

// A TOC style object carries only its style info; the workspace gains footnote, TOC list and index
// options, and each document gains its story list.
HOST_CLASS({kTOCStyleBoss, kInvalidClass, {{IID_ITOCSTYLEINFO, kTOCStyleInfoImpl}}, "kTOCStyleBoss"});
HOST_ADDIN({kWorkspaceBoss,
            {{IID_IFOOTNOTEOPTIONS, kFootnoteOptionsImpl},
             {IID_ITOCSTYLELIST, kTOCStyleListImpl},
             {IID_IINDEXOPTIONS, kIndexOptionsImpl}}});
HOST_ADDIN({kDocBoss, {{IID_ISTORYLIST, kStoryListImpl}}});
