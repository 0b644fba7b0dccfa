// Contents and index stories, generated from the document's text and its composition.
#include "layout/IGeneratedStories.h"

#include "db/IPMStream.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ISpread.h"
#include "layout/ITextFrame.h"
#include "layout/LayoutObjects.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "text/IIndexOptions.h"
#include "text/IStoryList.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

namespace host::layout {

namespace {

class GeneratedStoryList final : public CPMUnknown<IGeneratedStoryList> {
public:
    explicit GeneratedStoryList(IPMUnknown* boss) : CPMUnknown<IGeneratedStoryList>(boss) {}
    int32 GetEntryCount() const override { return static_cast<int32>(fEntries.size()); }
    UID GetNthEntryUID(int32 n) const override {
        return n >= 0 && n < GetEntryCount() ? fEntries[static_cast<size_t>(n)] : kInvalidUID;
    }
    UID AddStory(UID story) override {
        IDataBase* db = ::GetDataBase(this);
        for (UID e : fEntries) {
            InterfacePtr<IGeneratedEntry> entry(db, e, UseDefaultIID());
            if (entry && entry->GetStoryUID() == story) return e;
        }
        if (!db || !story.IsValid()) return kInvalidUID;
        const UID e = db->NewUID(kGeneratedEntryBoss);
        InterfacePtr<IGeneratedEntry> entry(db, e, UseDefaultIID());
        if (!entry) return kInvalidUID;
        entry->SetStoryUID(story);
        PreDirty();
        fEntries.push_back(e);
        return e;
    }
    void ReadWrite(IPMStream* s, ImplementationID) { XferUIDList(s, fEntries, true); }

private:
    std::vector<UID> fEntries;
};
CREATE_PERSIST_PMINTERFACE(GeneratedStoryList, kGeneratedStoryListImpl);

class GeneratedEntry final : public CPMUnknown<IGeneratedEntry> {
public:
    explicit GeneratedEntry(IPMUnknown* boss) : CPMUnknown<IGeneratedEntry>(boss) {}
    UID GetStoryUID() const override { return fStory; }
    void SetStoryUID(UID story) override {
        PreDirty();
        fStory = story;
    }
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferReference(fStory); }

private:
    UID fStory;
};
CREATE_PERSIST_PMINTERFACE(GeneratedEntry, kGeneratedEntryImpl);

class StoryGenerationState final : public CPMUnknown<IStoryGenerationState> {
public:
    explicit StoryGenerationState(IPMUnknown* boss) : CPMUnknown<IStoryGenerationState>(boss) {}
    bool16 IsPassedOver(int32 question) const override {
        if (question != kNotPlaced) return kFalse;
        InterfacePtr<ITextModel> model(this, UseDefaultIID());
        InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(model));
        return !frames || frames->GetFrameCount() == 0;
    }
};
CREATE_PMINTERFACE(StoryGenerationState, kStoryGenerationStateImpl);

// The text of a paragraph without its mark and without characters that stand for objects.
std::u32string PlainText(const ITextModel* model, TextIndex start, int32 length) {
    std::u32string raw, out;
    model->CopyText(start, length, raw);
    for (char32_t c : raw) {
        if (c == TextChar::kParagraphMark || c == TextChar::kObject || c == TextChar::kTableAnchor ||
            c == TextChar::kTableContinuation)
            continue;
        out.push_back(c == TextChar::kTab || c == TextChar::kLineFeed || c == TextChar::kLineSeparator ? U' ' : c);
    }
    return out;
}

// Replaces the primary text of `story` by paragraphs, each in its style.
ErrorCode FillStory(IDataBase* db, UID story, const std::vector<std::pair<std::u32string, UID>>& paras) {
    InterfacePtr<ITextModel> model(db, story, UseDefaultIID());
    if (!model) return kInvalidParameterError;
    const int32 old = model->GetPrimaryStoryThreadSpan();
    if (old > 1)
        if (ErrorCode e = model->Delete(0, old - 1); e != kSuccess) return e;
    std::u32string text;
    for (const auto& p : paras) {
        text += p.first;
        text.push_back(TextChar::kParagraphMark);
    }
    if (!text.empty()) text.pop_back();
    if (!text.empty())
        if (ErrorCode e = model->Insert(0, text); e != kSuccess) return e;
    TextIndex at = 0;
    for (const auto& [t, style] : paras) {
        const int32 len = static_cast<int32>(t.size()) + 1;
        if (ErrorCode e = model->ApplyParagraphStyle(at, len, style, kFalse); e != kSuccess) return e;
        at += len;
    }
    return kSuccess;
}

std::u32string Number(int32 n) {
    std::u32string s;
    for (char c : std::to_string(n)) s.push_back(static_cast<char32_t>(c));
    return s;
}

// Letters and digits: what a word is made of (an index topic matches whole words only).
bool IsWordCharacter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    return c < 0x2000 && !(c >= 0x02B0 && c < 0x0370);  // Latin, Greek, Cyrillic... without spacing modifiers
}

// Whether `needle` stands at `at` of `text` as a whole word (or words): no letter or digit right before or after.
bool WholeWordAt(const std::u32string& text, size_t at, size_t length) {
    return (at == 0 || !IsWordCharacter(text[at - 1])) &&
           (at + length >= text.size() || !IsWordCharacter(text[at + length]));
}

// The places where `needle` occurs in `text`, in order (Horspool's search: the window moves by a shift looked up by
// the low byte of the character under its last place; characters sharing a low byte share the smallest shift).
std::vector<size_t> Occurrences(const std::u32string& text, const std::u32string& needle) {
    std::vector<size_t> found;
    const size_t n = needle.size();
    if (n == 0 || n > text.size()) return found;
    size_t shift[256];
    std::fill(std::begin(shift), std::end(shift), n);
    for (size_t i = 0; i + 1 < n; ++i) shift[needle[i] & 0xFF] = n - 1 - i;
    const char32_t last = needle[n - 1];
    for (size_t at = 0; at + n <= text.size();) {
        const char32_t c = text[at + n - 1];
        if (c == last && text.compare(at, n - 1, needle, 0, n - 1) == 0) found.push_back(at);
        at += shift[c & 0xFF];
    }
    return found;
}

// Page numbers (from 1, in spread order) of the document's pages, looked up once for a whole generation.
class PageNumbers {
public:
    explicit PageNumbers(IDataBase* db) : fDB(db) {
        InterfacePtr<ISpreadList> spreads(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
        int32 number = 0;
        for (int32 s = 0; spreads && s < spreads->GetSpreadCount(); ++s) {
            InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(s), UseDefaultIID());
            for (int32 p = 0; spread && p < spread->GetNumPages(); ++p)
                fNumbers.emplace(spread->GetNthPageUID(p).Get(), ++number);
        }
    }
    // The number of the page holding the character at `index` of `model`; -1 when it is not composed. The parcel
    // last asked about is remembered (indices asked in text order mostly fall in it).
    int32 Of(const ITextModel* model, TextIndex index) {
        if (model == fLastModel && index >= fLastRange.Start() && index < fLastRange.End()) return fLastPage;
        InterfacePtr<IParcel> parcel(LayoutUtils::QueryParcelContaining(model, index));
        if (!parcel) return -1;
        auto found = fNumbers.find(LayoutUtils::GetPageOf(parcel).Get());
        const int32 number = found != fNumbers.end() ? found->second : -1;
        InterfacePtr<ITextParcelList> list(parcel->QueryParcelList());
        fLastModel = model;
        fLastRange = list ? list->GetParcelTextRange(parcel->GetParcelKey()) : RangeData();
        fLastPage = number;
        return number;
    }

private:
    IDataBase* fDB;
    std::unordered_map<uint32, int32> fNumbers;  // page UID -> number
    const ITextModel* fLastModel = nullptr;
    RangeData fLastRange;
    int32 fLastPage = -1;
};

// Where index entries occur as whole words in a text: one pass over the words of the text, each entry checked
// where its first word stands (an entry that starts with no letter or digit: searched for on its own).
class EntryFinder {
public:
    // `entries` (lowercase) must outlive the finder.
    explicit EntryFinder(const std::vector<std::u32string>& entries) : fEntries(entries) {
        for (size_t e = 0; e < entries.size(); ++e) {
            const std::u32string& n = entries[e];
            size_t end = 0;
            while (end < n.size() && IsWordCharacter(n[end])) ++end;
            if (end == 0) {
                fAlone.push_back(e);
            } else {
                const std::u32string_view first(n.data(), end);
                fByFirstWord[first].push_back(e);
                fFirstWords.set(Sieve(first));
            }
        }
    }
    // Calls found(entry, position) for each whole-word occurrence in `text`, in text order per entry.
    template <class F>
    void Find(const std::u32string& text, F&& found) const {
        for (size_t i = 0; i < text.size();) {
            if (!IsWordCharacter(text[i])) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < text.size() && IsWordCharacter(text[end])) ++end;
            const std::u32string_view word(text.data() + i, end - i);
            const auto candidates = fFirstWords.test(Sieve(word)) ? fByFirstWord.find(word) : fByFirstWord.end();
            if (candidates != fByFirstWord.end())
                for (size_t e : candidates->second)
                    if (text.compare(i, fEntries[e].size(), fEntries[e]) == 0 &&
                        WholeWordAt(text, i, fEntries[e].size()))
                        found(e, i);
            i = end;
        }
        for (size_t e : fAlone)
            for (size_t at : Occurrences(text, fEntries[e]))
                if (WholeWordAt(text, at, fEntries[e].size())) found(e, at);
    }

private:
    // A word's place in fFirstWords, from its length and its first and last characters.
    static size_t Sieve(std::u32string_view word) {
        return (word.size() * 0x9E37u ^ word.front() * 0x85EBu ^ word.back() * 0xC2B3u) % kSieve;
    }
    static constexpr size_t kSieve = 1024;

    const std::vector<std::u32string>& fEntries;
    std::unordered_map<std::u32string_view, std::vector<size_t>> fByFirstWord;
    // The places of the entries' first words: a word whose place is not set is no entry's first word, so most
    // of a text's words are passed over without hashing them.
    std::bitset<kSieve> fFirstWords;
    std::vector<size_t> fAlone;
};

std::u32string Lower(std::u32string s) {
    for (char32_t& c : s)
        if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    return s;
}

UID StyleNamed(IDataBase* db, const PMString& name) {
    InterfacePtr<IStyleGroupManager> mgr(StyleUtils::QueryStyleManager(db, IStyleInfo::kParagraphStyle));
    if (!mgr) return kInvalidUID;
    const UID found = name.empty() ? kInvalidUID : mgr->FindByName(name);
    return found.IsValid() ? found : mgr->GetRootStyleUID();
}

// The document's stories except `except` and the stories generated from contents styles.
std::vector<UID> DocumentStories(IDataBase* db, UID except) {
    std::set<UID> generated{except};
    InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(db));
    InterfacePtr<ITOCStyleList> styles(workspace, UseDefaultIID());
    for (int32 i = 0; styles && i < styles->GetNumTOCStyles(); ++i) {
        InterfacePtr<IGeneratedStoryList> list(db, styles->GetNthTOCStyle(i), UseDefaultIID());
        for (int32 n = 0; list && n < list->GetEntryCount(); ++n) {
            InterfacePtr<IGeneratedEntry> entry(db, list->GetNthEntryUID(n), UseDefaultIID());
            if (entry) generated.insert(entry->GetStoryUID());
        }
    }
    std::vector<UID> out;
    InterfacePtr<IStoryList> stories(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
    for (int32 i = 0; stories && i < stories->GetUserAccessibleStoryCount(); ++i) {
        const UID s = stories->GetNthUserAccessibleStoryUID(i);
        if (s.IsValid() && !generated.count(s)) out.push_back(s);
    }
    return out;
}

}  // namespace

HOST_ADDIN({kTOCStyleBoss, {{IID_IGENERATEDSTORYLIST, kGeneratedStoryListImpl}}});
HOST_ADDIN({kTextStoryBoss, {{IID_ISTORYGENERATIONSTATE, kStoryGenerationStateImpl}}});
HOST_CLASS({kGeneratedEntryBoss, kInvalidClass, {{IID_IGENERATEDENTRY, kGeneratedEntryImpl}}, "kGeneratedEntryBoss"});

}  // namespace host::layout

namespace GeneratedStories {

using namespace host::layout;

int32 PageNumberOf(IDataBase* db, UID story, TextIndex index) {
    InterfacePtr<ITextModel> model(db, story, UseDefaultIID());
    PageNumbers numbers(db);
    return model ? numbers.Of(model, index) : -1;
}

ErrorCode BuildContents(IDataBase* db, UID tocStyle, UID story) {
    InterfacePtr<ITOCStyleInfo> info(db, tocStyle, UseDefaultIID());
    InterfacePtr<IGeneratedStoryList> generated(db, tocStyle, UseDefaultIID());
    if (!info || !generated) return kInvalidParameterError;
    std::map<UID, UID> entryStyleOf;  // format style -> entry style
    for (int32 i = 0; i < info->GetFormatEntryCount(); ++i) {
        const TOCFormatEntryInfo e = info->GetNthFormatEntry(i);
        entryStyleOf[e.formatStyle] = e.entryStyle.IsValid() ? e.entryStyle : StyleNamed(db, PMString());
    }
    PageNumbers pageNumbers(db);
    std::vector<std::pair<std::u32string, UID>> paras;
    if (!info->GetTitle().empty())
        paras.emplace_back(TextModelUtils::FromUTF8(info->GetTitle().GetString()), StyleNamed(db, PMString()));
    for (UID s : DocumentStories(db, story)) {
        InterfacePtr<ITextModel> model(db, s, UseDefaultIID());
        if (!model) continue;
        const int32 span = model->GetPrimaryStoryThreadSpan();
        for (TextIndex at = 0; at < span;) {
            TextIndex ps = -1;
            int32 len = 0;
            if (!model->GetParagraph(at, &ps, &len) || len <= 0) break;
            auto it = entryStyleOf.find(TextModelUtils::GetParagraphStyleAt(model, ps));
            if (it != entryStyleOf.end()) {
                std::u32string line = PlainText(model, ps, len);
                const int32 page = pageNumbers.Of(model, ps);
                if (page > 0) {
                    line.push_back(TextChar::kTab);
                    line += Number(page);
                }
                paras.emplace_back(std::move(line), it->second);
            }
            at = ps + len;
        }
    }
    if (paras.empty()) paras.emplace_back(U"", StyleNamed(db, PMString()));
    if (ErrorCode e = FillStory(db, story, paras); e != kSuccess) return e;
    return generated->AddStory(story).IsValid() ? kSuccess : kFailure;
}

ErrorCode BuildIndex(IDataBase* db, UID story, const std::vector<IndexTopic>& topics) {
    InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(db));
    InterfacePtr<IIndexOptions> options(workspace, UseDefaultIID());
    if (!options) return kInvalidParameterError;
    const UID headingStyle = StyleNamed(db, options->GetSectionHeadingStyleName());
    const UID level1 = StyleNamed(db, options->GetLevelStyleName(1));
    const UID level2 = StyleNamed(db, options->GetLevelStyleName(2));
    // The pages on which each topic and subtopic occurs as whole words, the stories' texts read once.
    std::vector<std::u32string> entries;
    for (const IndexTopic& t : topics) {
        entries.push_back(Lower(TextModelUtils::FromUTF8(t.name)));
        for (const std::string& sub : t.subtopics) entries.push_back(Lower(TextModelUtils::FromUTF8(sub)));
    }
    std::map<std::u32string, std::set<int32>> pagesOf;
    const EntryFinder finder(entries);
    PageNumbers pageNumbers(db);
    for (UID s : DocumentStories(db, story)) {
        InterfacePtr<ITextModel> model(db, s, UseDefaultIID());
        if (!model) continue;
        std::u32string t;
        model->CopyText(0, model->GetPrimaryStoryThreadSpan(), t);
        finder.Find(Lower(std::move(t)), [&](size_t e, size_t at) {
            const int32 page = pageNumbers.Of(model, static_cast<TextIndex>(at));
            if (page > 0) pagesOf[entries[e]].insert(page);
        });
    }
    auto pages = [&](const std::string& name) {
        std::u32string out;
        const auto found = pagesOf.find(Lower(TextModelUtils::FromUTF8(name)));
        if (found != pagesOf.end())
            for (int32 p : found->second) out += U", " + Number(p);
        return out;
    };
    std::vector<IndexTopic> sorted = topics;
    std::sort(sorted.begin(), sorted.end(), [](const IndexTopic& a, const IndexTopic& b) {
        return Lower(TextModelUtils::FromUTF8(a.name)) < Lower(TextModelUtils::FromUTF8(b.name));
    });
    std::vector<std::pair<std::u32string, UID>> paras;
    char32_t section = 0;
    for (const IndexTopic& t : sorted) {
        const std::u32string name = TextModelUtils::FromUTF8(t.name);
        // Sections by the first letter, capitalised as the entries are lowercased: ASCII letters only.
        const char32_t first = name.empty()                         ? U'?'
                               : name[0] >= U'a' && name[0] <= U'z' ? name[0] - (U'a' - U'A')
                                                                    : name[0];
        if (first != section) {
            section = first;
            paras.emplace_back(std::u32string(1, section), headingStyle);
        }
        paras.emplace_back(name + pages(t.name), level1);
        for (const std::string& sub : t.subtopics)
            paras.emplace_back(TextModelUtils::FromUTF8(sub) + pages(sub), level2);
    }
    if (paras.empty()) paras.emplace_back(U"", StyleNamed(db, PMString()));
    return FillStory(db, story, paras);
}

}  // namespace GeneratedStories
