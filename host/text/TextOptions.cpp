// Workspace and document text services (story list, footnote options, contents styles, index options,
// swatches) and the story-thread objects.
#include "text/ITextOptions.h"

#include "app/AppIDs.h"
#include "db/DataBase.h"
#include "db/IDataBase.h"
#include "db/IPMStream.h"
#include "objmodel/ObjectModel.h"
#include "text/AttrStream.h"
#include "text/IStoryThreads.h"
#include "text/ITextModel.h"

#include <array>

namespace {

// A persistent list of owned objects (stories, contents styles, swatches), each at most once.
template <class I>
class OwnedUIDs : public CPMUnknown<I> {
public:
    using CPMUnknown<I>::CPMUnknown;
    void ReadWrite(IPMStream* s, ImplementationID) { AttrStream::XferUIDList(s, fUIDs, true); }

protected:
    void Add(UID uid) {
        if (!uid.IsValid() || fUIDs.Contains(uid)) return;
        this->PreDirty();
        fUIDs.Append(uid);
    }
    bool16 Drop(UID uid) {
        const int32 at = fUIDs.Location(uid);
        if (at < 0) return kFalse;
        this->PreDirty();
        fUIDs.Remove(at);
        return kTrue;
    }
    UIDList fUIDs;
};

class StoryListImpl final : public OwnedUIDs<IStoryList> {
public:
    using OwnedUIDs::OwnedUIDs;
    int32 GetUserAccessibleStoryCount() const override { return fUIDs.Length(); }
    UID GetNthUserAccessibleStoryUID(int32 n) const override { return fUIDs.At(n); }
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
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReal(fBefore);
        s->XferReal(fBetween);
        if (s->IsReading()) {
            fBefore = Valid(fBefore) ? fBefore : PMReal(12);
            fBetween = Valid(fBetween) ? fBetween : PMReal(6);
        }
    }

private:
    // Spacing is a distance: negative or absurd values are refused.
    static bool Valid(PMReal v) { return std::isfinite(v.Get()) && v >= 0 && v <= 8640; }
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
    TOCFormatEntryInfo GetNthFormatEntry(int32 n) const override {
        return n >= 0 && n < fEntries.Length() ? fEntries[static_cast<size_t>(n)]
                                               : TOCFormatEntryInfo{kInvalidUID, 0, kInvalidUID};
    }
    void SetFormatEntries(const K2Vector<TOCFormatEntryInfo>& entries) override {
        PreDirty();
        fEntries = entries;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferString(fName);
        s->XferString(fTitle);
        int32 n = fEntries.Length();
        s->XferInt32(n);
        if (s->IsReading()) {
            fEntries.clear();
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
    PMString GetLevelStyleName(int32 level) const override {
        return level >= 1 && level <= 4 ? fNames[static_cast<size_t>(level)] : PMString();
    }
    void SetLevelStyleName(int32 level, const PMString& name) override {
        if (level < 1 || level > 4) return;
        PreDirty();
        fNames[static_cast<size_t>(level)] = name;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        for (PMString& n : fNames) s->XferString(n);
    }

private:
    std::array<PMString, 5> fNames{PMString("Index Section Head"), PMString("Index Level 1"), PMString("Index Level 2"),
                                   PMString("Index Level 3"), PMString("Index Level 4")};
};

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

// ---- story threads ----------------------------------------------------------------------------------------------

ITextModel* QueryStory(IDataBase* db, UID story) {
    return static_cast<ITextModel*>(InstantiateObject(db, story, IID_ITEXTMODEL));
}

// A thread dictionary: on a story (its primary thread), a footnote reference or a table.
class TextStoryThreadDictImpl final : public CPMUnknown<ITextStoryThreadDict> {
public:
    using CPMUnknown::CPMUnknown;
    ITextModel* QueryTextModel() const override {
        if (InterfacePtr<ITextModel> self(this, UseDefaultIID()); self) return self.forget();
        return QueryStory(::GetDataBase(this), fStory);
    }
    int32 GetKeyCount() const override { return static_cast<int32>(Keys().size()); }
    int32 GetNthKey(int32 n) const override {
        std::vector<int32> keys = Keys();
        return n >= 0 && static_cast<size_t>(n) < keys.size() ? keys[static_cast<size_t>(n)] : -1;
    }
    bool16 GetThreadRange(int32 key, TextIndex* start, TextIndex* end) const override {
        InterfacePtr<ITextModel> model(QueryTextModel());
        StoryThreadInfo info;
        if (!model || !model->FindStoryThreadByKey(::GetUID(this), key, &info)) return kFalse;
        if (start) *start = info.start;
        if (end) *end = info.end;
        return kTrue;
    }
    void SetTextModel(UID story) override {
        PreDirty();
        fStory = story;
    }
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferReference(fStory); }

private:
    std::vector<int32> Keys() const {
        std::vector<int32> keys;
        InterfacePtr<ITextModel> model(QueryTextModel());
        StoryThreadInfo info;
        for (int32 i = 0; model && model->GetNthStoryThread(i, &info); ++i)
            if (info.dictUID == ::GetUID(this)) keys.push_back(info.key);
        return keys;
    }
    UID fStory;
};

class TextStoryThreadImpl final : public CPMUnknown<ITextStoryThread> {
public:
    using CPMUnknown::CPMUnknown;
    ITextModel* QueryTextModel() const override { return QueryStory(::GetDataBase(this), fStory); }
    TextIndex GetTextStart() const override { return Info().start; }
    TextIndex GetTextEnd() const override { return Info().end; }
    int32 GetTextSpan() const override {
        StoryThreadInfo i = Info();
        return i.start < 0 ? 0 : i.Span();
    }
    UID GetDictUID() const override { return fDict; }
    int32 GetThreadKey() const override { return fKey; }
    void SetThread(UID story, UID dict, int32 key) override {
        PreDirty();
        fStory = story;
        fDict = dict;
        fKey = key;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fStory);
        s->XferReference(fDict);
        s->XferInt32(fKey);
    }

private:
    StoryThreadInfo Info() const {
        StoryThreadInfo info;
        InterfacePtr<ITextModel> model(QueryTextModel());
        if (!model || !model->FindStoryThreadByKey(fDict, fKey, &info)) return StoryThreadInfo{};
        return info;
    }
    UID fStory, fDict;
    int32 fKey = 0;
};

}  // namespace

bool ISwatchList::GetUIColor(int32 index, PMString* name, K2Vector<PMReal>* rgb) {
    if (index < 0 || index >= kUIColorCount) return false;
    const UIColor& c = kUIColors[static_cast<size_t>(index)];
    if (name) *name = PMString(c.name);
    if (rgb) *rgb = K2Vector<PMReal>{c.r, c.g, c.b};
    return true;
}

CREATE_PERSIST_PMINTERFACE(StoryListImpl, kStoryListImpl);
CREATE_PERSIST_PMINTERFACE(FootnoteOptionsImpl, kFootnoteOptionsImpl);
CREATE_PERSIST_PMINTERFACE(TOCStyleInfoImpl, kTOCStyleInfoImpl);
CREATE_PERSIST_PMINTERFACE(TOCStyleListImpl, kTOCStyleListImpl);
CREATE_PERSIST_PMINTERFACE(IndexOptionsImpl, kIndexOptionsImpl);
CREATE_PERSIST_PMINTERFACE(SwatchInfoImpl, kSwatchInfoImpl);
CREATE_PERSIST_PMINTERFACE(SwatchListImpl, kSwatchListImpl);
CREATE_PERSIST_PMINTERFACE(TextStoryThreadDictImpl, kTextStoryThreadDictImpl);
CREATE_PERSIST_PMINTERFACE(TextStoryThreadImpl, kTextStoryThreadImpl);

HOST_CLASS({kTOCStyleBoss, kInvalidClass, {{IID_ITOCSTYLEINFO, kTOCStyleInfoImpl}}, "kTOCStyleBoss"});
HOST_CLASS({kSwatchBoss, kInvalidClass, {{IID_ISWATCHINFO, kSwatchInfoImpl}}, "kSwatchBoss"});
HOST_CLASS({kFootnoteReferenceBoss,
            kInvalidClass,
            {{IID_ITEXTSTORYTHREADDICT, kTextStoryThreadDictImpl}, {IID_ITEXTSTORYTHREAD, kTextStoryThreadImpl}},
            "kFootnoteReferenceBoss"});
HOST_ADDIN({kWorkspaceBoss,
            {{IID_IFOOTNOTEOPTIONS, kFootnoteOptionsImpl},
             {IID_ITOCSTYLELIST, kTOCStyleListImpl},
             {IID_IINDEXOPTIONS, kIndexOptionsImpl},
             {IID_ISWATCHLIST, kSwatchListImpl}}});
HOST_ADDIN({kDocBoss, {{IID_ISTORYLIST, kStoryListImpl}}});
