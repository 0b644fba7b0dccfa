// The story: ITextModel with its editing operations, and the class declaration of the story boss.
#include "text/TextStory.h"

#include "base/InputLimits.h"
#include "objmodel/Boss.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/IAttrReport.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"
#include "text/StoryJournal.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace host::text {

// ---- core --------------------------------------------------------------------------------------------------

void StoryCore::Notify(TextIndex start, int32 length, int32 delta) const {
    // A listener may remove itself while being told.
    std::vector<ITextModelListener*> copy = listeners;
    // Each listener in the snapshot is told only if it is still registered, so one removed by an
    // earlier listener during this pass is skipped, and one added during the pass is not told.
    for (ITextModelListener* l : copy)
        if (std::find(listeners.begin(), listeners.end(), l) != listeners.end())
            l->TextChanged(model, start, length, delta);
}

// Returns null for a null model, for a model with no boss, or when the boss's ITextModel entry is
// not a TextStory; only the first ITextModel entry is examined.
StoryCorePtr GetStoryCore(const IPMUnknown* model) {
    // Every attribute query and run walk starts here: the boss's text model is known to be a story by its
    // implementation ID and the factory that made it, which costs less than a cast searching its type.
    const Boss* boss = model ? model->GetBossObject() : nullptr;
    if (!boss) return nullptr;
    for (const Boss::Entry& e : boss->GetEntries()) {
        if (e.iid != IID_ITEXTMODEL) continue;
        const bool story = e.impl && e.implID == kTextStoryImpl && e.factory &&
                           e.factory->destroy == &ObjectModelDetail::Destroy<TextStory>;
        return story ? static_cast<TextStory*>(e.impl)->Core() : nullptr;
    }
    return nullptr;
}

namespace {

// The character overrides of `list` that `keep` accepts, sorted by class (run lists are kept sorted so that
// equal runs compare equal).
template <class Keep>
AttrListPtr Filtered(const AttrListPtr& list, Keep&& keep) {
    // A missing or empty list gives the shared empty list; when every override is kept, the input
    // list itself is returned rather than a copy.
    if (!list || list->IsEmpty()) return EmptyAttrList();
    auto out = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
    bool dropped = false;
    for (int32 i = 0; i < list->CountBosses(); ++i) {
        const IPMUnknown* a = list->GetBossN(i);
        if (keep(a))
            out->AppendAttribute(a);
        else
            dropped = true;
    }
    if (!dropped) return list;
    return out->IsEmpty() ? EmptyAttrList() : AttrListPtr(out);
}

// `base` with `attrs` applied (replacing the same classes; of several objects of one class in `attrs` the
// last), sorted by class.
AttrListPtr Merged(const AttrListPtr& base, const AttributeBossList& attrs) {
    // Pairs of class and attribute, so that put can find a class by binary search.
    std::vector<std::pair<ClassID, const IPMUnknown*>> items;  // sorted by class
    items.reserve(static_cast<size_t>(base->CountBosses() + attrs.CountBosses()));
    // Inserts in class order, or replaces the attribute already held for that class, so a later
    // call for the same class wins.
    auto put = [&items](const IPMUnknown* a) {
        const ClassID cls = ::GetClass(a);
        auto at =
            std::lower_bound(items.begin(), items.end(), cls,
                             [](const std::pair<ClassID, const IPMUnknown*>& e, ClassID c) { return e.first < c; });
        if (at != items.end() && at->first == cls)
            at->second = a;
        else
            items.emplace(at, cls, a);
    };
    // A run's list is sorted with each class once: it is taken as it is; any other is put in order one by one.
    for (int32 i = 0; i < base->CountBosses(); ++i) {
        const IPMUnknown* a = base->GetBossN(i);
        items.emplace_back(::GetClass(a), a);
    }
    // True for any adjacent pair whose classes are not strictly ascending, which also catches a
    // repeated class. Example: base classes 3, 3 count as out of order, so the base is rebuilt
    // through put and keeps one entry for class 3, the later one.
    const auto outOfOrder = [](const auto& a, const auto& b) { return !(a.first < b.first); };
    if (std::adjacent_find(items.begin(), items.end(), outOfOrder) != items.end()) {
        items.clear();
        for (int32 i = 0; i < base->CountBosses(); ++i) put(base->GetBossN(i));
    }
    for (int32 i = 0; i < attrs.CountBosses(); ++i) put(attrs.GetBossN(i));
    // An empty base together with an empty attrs gives the shared empty list.
    if (items.empty()) return EmptyAttrList();
    auto out = boost::make_shared<AttributeBossList>();
    out->Reserve(static_cast<int32>(items.size()));
    for (const auto& [cls, a] : items) out->AppendAttribute(a);
    return out;
}

AttrListPtr Without(const AttrListPtr& base, const K2Vector<ClassID>& classes) {
    // Drops the overrides whose class is listed; an empty class list removes every override.
    return Filtered(base, [&](const IPMUnknown* a) { return !classes.empty() && classes.Location(::GetClass(a)) < 0; });
}

bool IsAttrStrand(ClassID strand) { return strand == kCharAttrStrandBoss || strand == kParaAttrStrandBoss; }

}  // namespace

// ---- TextStory ---------------------------------------------------------------------------------------------

TextStory::TextStory(IPMUnknown* boss) : CPMUnknown<ITextModel>(boss), fCore(std::make_shared<StoryCore>()) {
    // The core is handed to strands and journal entries, so it records the model, database and
    // UID; its data starts as an empty story for this UID.
    fCore->model = this;
    fCore->db = fBoss ? fBoss->GetDataBase() : nullptr;
    fCore->uid = fBoss ? fBoss->GetUID() : kInvalidUID;
    fCore->data.Reset(fCore->uid);
}

// Listeners are moved out and the model pointer cleared before ModelGoing is called, so a listener
// that removes itself during the call does not disturb this loop.
TextStory::~TextStory() {
    std::vector<ITextModelListener*> listeners;
    listeners.swap(fCore->listeners);
    fCore->model = nullptr;
    for (ITextModelListener* l : listeners) l->ModelGoing(this);
}

// Writing stores the story data and then the frame list reference; reading takes the frame list
// reference only when the data read succeeds.
void TextStory::ReadWrite(IPMStream* s, ImplementationID) {
    if (s->IsWriting()) {
        fCore->data.Write(s);
        UID frameList = fCore->frameList;
        s->XferReference(frameList);
        return;
    }
    UID frameList;
    if (fCore->data.Read(s)) s->XferReference(frameList);
    // Damaged data leaves a valid empty story (the stream's error tells the reader why).
    if (s->HasError()) fCore->data.Reset(fCore->uid);
    fCore->frameList = s->HasError() ? kInvalidUID : frameList;
    // After every read, listeners are told that the whole text changed, with a zero delta.
    fCore->Notify(0, fCore->data.Length(), 0);
}

void TextStory::Record(std::unique_ptr<host::db::JournalEntry> entry) { host::db::Journal::Record(std::move(entry)); }

textchar TextStory::GetChar(TextIndex index) const { return fCore->data.CharAt(index); }

// Clips [start, start + length) to the text: a negative start begins at 0, a negative length
// copies nothing, and the end saturates instead of wrapping. Example: start -3, length 10 and
// total 5 give s 0 and e min(5, 7) = 5, so 5 characters are copied.
int32 TextStory::CopyText(TextIndex start, int32 length, std::u32string& out) const {
    const int32 total = TotalLength();
    TextIndex s = std::max(0, start);
    const TextIndex e = std::min(total, SaturatedEnd(start, std::max(0, length)));
    if (e <= s) return 0;
    fCore->data.Text().Copy(s, e - s, out);
    return e - s;
}

// Finds the paragraph containing index in the paragraph run list; when index is not located the
// result is false and the outputs are left untouched.
bool16 TextStory::GetParagraph(TextIndex index, TextIndex* start, int32* length) const {
    int32 ord = 0, s = 0;
    if (!fCore->data.Paras().Locate(index, &ord, &s)) return kFalse;
    if (start) *start = s;
    if (length) *length = fCore->data.Paras().Length(ord);
    return kTrue;
}

bool16 TextStory::GetNthParagraph(int32 n, TextIndex* start, int32* length) const {
    const auto& paras = fCore->data.Paras();
    if (n < 0 || n >= paras.Count()) return kFalse;
    if (start) *start = paras.Start(n);
    if (length) *length = paras.Length(n);
    return kTrue;
}

// Gives -1 for an index outside every paragraph.
int32 TextStory::GetParagraphNumber(TextIndex index) const {
    int32 ord = 0, s = 0;
    return fCore->data.Paras().Locate(index, &ord, &s) ? ord : -1;
}

bool16 TextStory::GetNthStoryThread(int32 n, StoryThreadInfo* info) const {
    const StoryData& d = fCore->data;
    if (n < 0 || n >= d.ThreadCount()) return kFalse;
    if (info) {
        info->start = d.ThreadStart(n);
        // The end is exclusive: start plus the thread's length, and that length includes the mark
        // ending the thread.
        info->end = info->start + d.Thread(n).length;
        info->dictUID = d.Thread(n).dict;
        info->key = d.Thread(n).key;
        info->ordinal = n;
    }
    return kTrue;
}

// An index in no thread gives a negative ordinal, so GetNthStoryThread answers false.
bool16 TextStory::FindStoryThread(TextIndex index, StoryThreadInfo* info) const {
    return GetNthStoryThread(fCore->data.ThreadOf(index), info);
}

bool16 TextStory::FindStoryThreadByKey(UID dict, int32 key, StoryThreadInfo* info) const {
    return GetNthStoryThread(fCore->data.FindThread(dict, key), info);
}

// Each of the four strands has a fixed slot and is created on its first query, and every
// StrandPart on the new strand boss is attached to the shared core. Unknown strand classes give
// null, and a failed creation is tried again at the next query.
IPMUnknown* TextStory::QueryStrand(ClassID strand, PMIID iid) const {
    size_t slot;
    if (strand == kCharAttrStrandBoss)
        slot = 0;
    else if (strand == kParaAttrStrandBoss)
        slot = 1;
    else if (strand == kOwnedItemStrandBoss)
        slot = 2;
    else if (strand == kWaxStrandBoss)
        slot = 3;
    else
        return nullptr;
    if (!fStrands[slot]) {
        fStrands[slot].reset(CreateObject(strand, IID_IUNKNOWN));
        if (!fStrands[slot]) return nullptr;
        for (const Boss::Entry& e : fStrands[slot]->GetBossObject()->GetEntries())
            if (auto* part = dynamic_cast<StrandPart*>(e.impl)) part->Attach(fCore, strand);
    }
    return fStrands[slot]->QueryInterface(iid);
}

// Journals the previous frame list before changing it; an unchanged value records nothing.
void TextStory::SetFrameListUID(UID frameList) {
    if (fCore->frameList == frameList) return;
    Record(host::text::NewFrameListEntry(fCore, fCore->frameList));
    fCore->frameList = frameList;
}

// Null and already registered listeners are ignored, so each listener appears once in the list.
void TextStory::AddListener(ITextModelListener* listener) {
    if (listener && std::find(fCore->listeners.begin(), fCore->listeners.end(), listener) == fCore->listeners.end())
        fCore->listeners.push_back(listener);
}

void TextStory::RemoveListener(ITextModelListener* listener) { std::erase(fCore->listeners, listener); }

// ---- editing -----------------------------------------------------------------------------------------------

ErrorCode TextStory::ReplaceText(int32 thread, TextIndex pos, int32 len, Piece piece) {
    // Limits are checked before anything is touched, so a refused edit changes nothing.
    if (!FitsLimits(pos, len, piece.text)) return kTextTooLongError;
    StoryData& d = fCore->data;
    const int32 ins = static_cast<int32>(piece.text.size());
    d.AddThreadLength(thread, ins - len);
    Piece removed = d.ReplaceRange(pos, len, std::move(piece));
    Record(host::text::NewTextEditEntry(fCore, thread, pos, ins, std::move(removed)));
    fCore->Notify(pos, ins, ins - len);
    return kSuccess;
}

namespace {

// Whether every paragraph of `text` stays within the largest paragraph, when its first paragraph continues
// `before` characters and its last one goes on for `after` characters.
bool ParagraphsFit(int64 before, const std::u32string& text, int64 after) {
    // Counts the characters of the current paragraph, starting with those before the edit; a
    // paragraph mark counts toward its own paragraph and then restarts the count. Example: before
    // 2 and text a, b, mark, c give counts 3, 4, 5, then 1 for c, and 1 + after must fit.
    int64 paragraph = before;
    for (char32_t c : text) {
        if (++paragraph > host::limits::kLargestParagraph) return false;
        if (c == TextChar::kParagraphMark) paragraph = 0;
    }
    return paragraph + after <= host::limits::kLargestParagraph;
}

bool StoryFits(int64 length) { return length <= host::limits::kLargestStory; }

}  // namespace

// Whether replacing [pos, pos + len) by `text` leaves the story, and every paragraph the edit touches, within
// the largest a document may hold. The edit's first paragraph keeps what comes before `pos`, its last one
// what comes after the replaced range.
bool TextStory::FitsLimits(TextIndex pos, int32 len, const std::u32string& text) const {
    // The length after the edit is computed in 64 bits so that it cannot overflow.
    if (!StoryFits(static_cast<int64>(TotalLength()) - len + static_cast<int64>(text.size()))) return false;
    TextIndex first = 0, last = 0;
    int32 lastLength = 0;
    // If either end cannot be placed in a paragraph, only the story length is checked.
    if (!GetParagraph(pos, &first, nullptr) || !GetParagraph(pos + len, &last, &lastLength)) return true;
    // The first argument is the part of pos's paragraph ahead of pos; the last is what follows the
    // replaced range in the paragraph holding pos + len.
    return ParagraphsFit(pos - first, text, last + lastLength - pos - len);
}

// The thread holding [start, start + length) when the range may be removed (it does not take the mark
// that ends its thread); -1 otherwise.
int32 TextStory::EditableThread(TextIndex start, int32 length) const {
    const StoryData& d = fCore->data;
    const int32 t = d.ThreadOf(start);
    if (t < 0 || length < 0) return -1;
    const int32 threadEnd = d.ThreadStart(t) + d.Thread(t).length;
    // The range must stop before the thread's last character. Example: a thread at 10 of length 5
    // ends at 15 with its mark at 14, so start 12 with length 2 is allowed but length 3 is not.
    return start + length <= threadEnd - 1 ? t : -1;
}

// Every paragraph mark in text gets the value of the paragraph at paraSource, or a default ParaVal
// when none is found; the whole text becomes one character run when chars is non-empty.
Piece TextStory::NewPiece(std::u32string text, TextIndex paraSource, AttrListPtr chars) const {
    Piece p;
    p.text = std::move(text);
    int32 marks = static_cast<int32>(std::count(p.text.begin(), p.text.end(), TextChar::kParagraphMark));
    int32 ord = 0, s = 0;
    ParaVal para;
    if (fCore->data.Paras().Locate(paraSource, &ord, &s)) para = fCore->data.Paras().Value(ord);
    p.paras.assign(static_cast<size_t>(marks), para);
    if (chars && !chars->IsEmpty()) p.chars = {{static_cast<int32>(p.text.size()), chars}};
    return p;
}

AttrListPtr TextStory::CharAttrsAt(TextIndex index) const {
    int32 ord = 0, s = 0;
    return fCore->data.Chars().Locate(index, &ord, &s) ? fCore->data.Chars().Value(ord) : EmptyAttrList();
}

// Explicit attributes must all be character attributes and are frozen before use; merging them
// into an empty list sorts them and keeps the last one of each class.
ErrorCode TextStory::Insert(TextIndex at, std::u32string text, const AttributeBossList* charAttrs) {
    if (text.empty()) return kSuccess;
    const int32 t = fCore->data.ThreadOf(at);
    if (t < 0) return kTextIndexOutOfRangeError;
    AttrListPtr chars;
    if (charAttrs) {
        for (int32 i = 0; i < charAttrs->CountBosses(); ++i)
            if (TextAttr::GetStrandOf(charAttrs->GetBossN(i)) != kCharAttrStrandBoss) return kWrongStrandError;
        for (int32 i = 0; i < charAttrs->CountBosses(); ++i) TextAttr::Freeze(charAttrs->GetBossN(i));
        chars = Merged(EmptyAttrList(), *charAttrs);
    } else {
        // Typing continues the attributes of the character before, within the thread.
        const TextIndex source = at > fCore->data.ThreadStart(t) ? at - 1 : at;
        chars = Filtered(CharAttrsAt(source),
                         [](const IPMUnknown* a) { return AttrReportUtils::AutomaticContinuation(a) != 0; });
    }
    // The new text's paragraph marks take the values of the paragraph at the insertion point.
    return ReplaceText(t, at, 0, NewPiece(std::move(text), at, chars));
}

ErrorCode TextStory::Delete(TextIndex start, int32 length) {
    // An empty deletion inside a thread does nothing; at an invalid index it goes on to the error
    // below.
    if (length == 0 && fCore->data.ThreadOf(start) >= 0) return kSuccess;
    const int32 t = EditableThread(start, length);
    // A bad index or a negative length is out of range; any other refusal means that the range
    // reached the thread's closing mark.
    if (t < 0) return fCore->data.ThreadOf(start) < 0 || length < 0 ? kTextIndexOutOfRangeError : kThreadEndError;
    return ReplaceText(t, start, length, Piece{});
}

ErrorCode TextStory::Replace(TextIndex start, int32 length, const std::u32string& text) {
    const int32 t = EditableThread(start, length);
    if (t < 0) return fCore->data.ThreadOf(start) < 0 || length < 0 ? kTextIndexOutOfRangeError : kThreadEndError;
    // Only the overrides at start that survive replacement carry over to the new text.
    AttrListPtr chars =
        Filtered(CharAttrsAt(start), [](const IPMUnknown* a) { return AttrReportUtils::SurvivesReplace(a) != 0; });
    return ReplaceText(t, start, length, NewPiece(text, start, chars));
}

ErrorCode TextStory::InsertOwnedItem(TextIndex at, textchar ch, UID item, ClassID itemClass) {
    const int32 t = fCore->data.ThreadOf(at);
    if (t < 0) return kTextIndexOutOfRangeError;
    if (!item.IsValid() || ch == TextChar::kParagraphMark) return kInvalidParameterError;
    // The object must exist, in this story's database, as what it is said to be: readers of the strand
    // instantiate it by that class.
    if (fCore->db && (!fCore->db->IsValidUID(item) || fCore->db->GetClass(item) != itemClass))
        return kInvalidParameterError;
    // The item character takes the unfiltered character attributes of the character before it in
    // the thread, and it gets one owned-item run of length 1.
    Piece p = NewPiece(std::u32string(1, ch), at, CharAttrsAt(at > fCore->data.ThreadStart(t) ? at - 1 : at));
    p.owned = {{1, OwnedVal{item, itemClass}}};
    return ReplaceText(t, at, 0, std::move(p));
}

// Gives the span of whole paragraphs touched by [start, start + length). An empty range gives the
// paragraph holding start, and the last index is clamped to the story's last character.
bool TextStory::ParagraphSpan(TextIndex start, int32 length, TextIndex* pStart, TextIndex* pEnd) const {
    TextIndex s1 = 0, s2 = 0;
    int32 l2 = 0;
    if (length < 0 || !GetParagraph(start, &s1, nullptr)) return false;
    TextIndex last = std::min(TotalLength() - 1, std::max(start, start + length - 1));
    if (!GetParagraph(last, &s2, &l2)) return false;
    *pStart = s1;
    *pEnd = s2 + l2;
    return true;
}

template <class F>
ErrorCode TextStory::ChangeChars(TextIndex start, int32 length, F&& change) {
    const int32 total = TotalLength();
    // start must lie inside the text even for an empty range, so length 0 at the very end is out
    // of range.
    if (start < 0 || length < 0 || start + length > total || start >= total) return kTextIndexOutOfRangeError;
    if (length == 0) return kSuccess;
    // Each segment is a run of equal character attributes within the range; when change leaves
    // every run the same, nothing is journaled or notified.
    CharSegs segs = fCore->data.GetCharSegs(start, length);
    bool changed = false;
    for (auto& s : segs) {
        AttrListPtr next = change(s.value);
        if (!SameAttrs(next, s.value)) changed = true;
        s.value = next;
    }
    if (!changed) return kSuccess;
    // SetCharSegs returns the previous runs, and they are recorded with the journal entry.
    CharSegs old = fCore->data.SetCharSegs(start, segs);
    Record(host::text::NewCharAttrEntry(fCore, start, std::move(old)));
    fCore->Notify(start, length, 0);
    return kSuccess;
}

template <class F>
ErrorCode TextStory::ChangeParas(TextIndex start, int32 length, F&& change) {
    TextIndex ps = 0, pe = 0;
    if (!ParagraphSpan(start, length, &ps, &pe)) return kTextIndexOutOfRangeError;
    std::vector<ParaVal> vals;
    bool changed = false;
    // Walks paragraph by paragraph from ps to pe, collecting one new value for each paragraph in
    // order.
    for (TextIndex p = ps; p < pe;) {
        int32 ord = 0, s = 0;
        fCore->data.Paras().Locate(p, &ord, &s);
        const ParaVal& old = fCore->data.Paras().Value(ord);
        ParaVal next = change(old);
        if (next.style != old.style || !SameAttrs(next.attrs, old.attrs)) changed = true;
        vals.push_back(std::move(next));
        p = s + fCore->data.Paras().Length(ord);
    }
    if (!changed) return kSuccess;
    // The previous values go into the journal entry, and listeners hear of the whole paragraph
    // span.
    std::vector<ParaVal> old = fCore->data.SetParaVals(ps, vals);
    Record(host::text::NewParaAttrEntry(fCore, ps, pe - ps, std::move(old)));
    fCore->Notify(ps, pe - ps, 0);
    return kSuccess;
}

// The strand is checked even for an empty list, and every attribute must belong to that strand
// before anything is applied.
ErrorCode TextStory::ApplyAttributes(TextIndex start, int32 length, const AttributeBossList& attrs, ClassID strand) {
    if (!IsAttrStrand(strand)) return kWrongStrandError;
    for (int32 i = 0; i < attrs.CountBosses(); ++i)
        if (TextAttr::GetStrandOf(attrs.GetBossN(i)) != strand) return kWrongStrandError;
    if (attrs.IsEmpty()) return kSuccess;
    for (int32 i = 0; i < attrs.CountBosses(); ++i) TextAttr::Freeze(attrs.GetBossN(i));
    // Character attributes merge into each character run; paragraph attributes merge into each
    // paragraph's overrides while its style is kept.
    if (strand == kCharAttrStrandBoss)
        return ChangeChars(start, length, [&](const AttrListPtr& v) { return Merged(v, attrs); });
    return ChangeParas(start, length, [&](const ParaVal& v) { return ParaVal{v.style, Merged(v.attrs, attrs)}; });
}

ErrorCode TextStory::ClearOverrides(TextIndex start, int32 length, const K2Vector<ClassID>& classes, ClassID strand) {
    if (!IsAttrStrand(strand)) return kWrongStrandError;
    if (strand == kCharAttrStrandBoss)
        return ChangeChars(start, length, [&](const AttrListPtr& v) { return Without(v, classes); });
    return ChangeParas(start, length, [&](const ParaVal& v) { return ParaVal{v.style, Without(v.attrs, classes)}; });
}

ErrorCode TextStory::ApplyParagraphStyle(TextIndex start, int32 length, UID style, bool16 clearOverrides) {
    if (style.IsValid()) {
        // The root paragraph style is stored as kInvalidUID, so both mean the same; any other
        // valid UID must be a paragraph style in this database.
        if (style == StyleUtils::GetRootParagraphStyle(fCore->db)) {
            style = kInvalidUID;
        } else {
            InterfacePtr<IStyleInfo> info(fCore->db, style, UseDefaultIID());
            if (!info || info->GetStyleKind() != IStyleInfo::kParagraphStyle) return kStyleNotFoundError;
        }
    }
    auto lasts = [](const IPMUnknown* a) { return AttrReportUtils::LastsThroughStyleChange(a) != 0; };
    ErrorCode err = ChangeParas(start, length, [&](const ParaVal& v) {
        return ParaVal{style, clearOverrides ? Filtered(v.attrs, lasts) : v.attrs};
    });
    // With clearOverrides, the character overrides of the same paragraph span are also cut down to
    // those that last through a style change.
    if (err != kSuccess || !clearOverrides) return err;
    TextIndex ps = 0, pe = 0;
    // ParagraphSpan has already succeeded inside ChangeParas for this range, so its result is not
    // checked again.
    ParagraphSpan(start, length, &ps, &pe);
    return ChangeChars(ps, pe - ps, [&](const AttrListPtr& v) { return Filtered(v, lasts); });
}

// Adds a thread for (dict, key) and returns where its text starts. It returns -1 for an invalid
// dict, a negative key, an existing thread, or text that would go past the limits. An atOrdinal
// outside 1 to the thread count appends the thread, so it never takes ordinal 0.
TextIndex TextStory::NewStoryThread(UID dict, int32 key, const std::u32string& text, UID paraStyle, int32 atOrdinal) {
    StoryData& d = fCore->data;
    if (!dict.IsValid() || key < 0 || d.HasThread(dict, key)) return -1;
    std::u32string t = text;
    if (t.empty() || t.back() != TextChar::kParagraphMark) t.push_back(TextChar::kParagraphMark);
    if (paraStyle == StyleUtils::GetRootParagraphStyle(fCore->db)) paraStyle = kInvalidUID;
    if (!StoryFits(static_cast<int64>(TotalLength()) + static_cast<int64>(t.size())) || !ParagraphsFit(0, t, 0))
        return -1;
    const int32 ord = atOrdinal >= 1 && atOrdinal <= d.ThreadCount() ? atOrdinal : d.ThreadCount();
    const int32 pos = d.ThreadStart(ord);
    const int32 len = static_cast<int32>(t.size());
    Piece p;
    p.text = t;
    // Each paragraph gets paraStyle with no overrides, and no character runs are set.
    p.paras.assign(static_cast<size_t>(std::count(t.begin(), t.end(), TextChar::kParagraphMark)),
                   ParaVal{paraStyle, EmptyAttrList()});
    ThreadRec rec{dict, key, len};
    // The record already carries the full length, so unlike ReplaceText no AddThreadLength call is
    // made here.
    d.InsertThreadRecord(ord, rec);
    d.ReplaceRange(pos, 0, p);
    Record(host::text::NewThreadEntry(fCore, ord, rec, Piece{}, true));
    fCore->Notify(pos, len, len);
    return pos;
}

ErrorCode TextStory::DeleteStoryThread(UID dict, int32 key) {
    StoryData& d = fCore->data;
    const int32 ord = d.FindThread(dict, key);
    // An unknown key and ordinal 0 are both refused, so the thread at ordinal 0 is never deleted.
    if (ord <= 0) return kInvalidParameterError;
    const ThreadRec rec = d.Thread(ord);
    const int32 pos = d.ThreadStart(ord);
    // The thread length is reduced to zero before its text is removed, and then the record is
    // erased.
    d.AddThreadLength(ord, -rec.length);
    Piece removed = d.ReplaceRange(pos, rec.length, Piece{});
    d.EraseThreadRecord(ord);
    Record(host::text::NewThreadEntry(fCore, ord, rec, std::move(removed), false));
    // Listeners get an empty span at pos together with the negative change in length.
    fCore->Notify(pos, 0, -rec.length);
    return kSuccess;
}

CREATE_PERSIST_PMINTERFACE(TextStory, kTextStoryImpl);

// A story boss carries the text model together with its compose scanner, its commands and its
// thread dictionaries.
HOST_CLASS({kTextStoryBoss,
            kInvalidClass,
            {{IID_ITEXTMODEL, kTextStoryImpl},
             {IID_ICOMPOSESCANNER, kComposeScannerImpl},
             {IID_ITEXTMODELCMDS, kTextModelCmdsImpl},
             {IID_ITEXTSTORYTHREADDICT, kTextStoryThreadDictImpl},
             {IID_ITEXTSTORYTHREADDICTHIER, kStoryThreadDictHierImpl}},
            "text story"});

}  // namespace host::text
