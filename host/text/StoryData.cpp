/*
 * Keeps a story's content: the characters in a gap buffer, three run trees over the same positions
 * (character attribute lists, paragraph values whose runs end at paragraph marks, owned items on
 * single characters) and a list of threads whose lengths split the text. Replace edits all of them
 * together and returns the removed Piece, which a later Replace can put back; Extract,
 * GetCharSegs, SetCharSegs and SetParaVals read or change parts without touching the text. Thread
 * starts, the thread-key index and the owned-item index are caches that are built lazily and then
 * patched or dropped on edits. Write and Read store threads, text, character runs, paragraph runs
 * and owned runs in that order, and Read checks everything before keeping it.
 */
#include "text/StoryData.h"

#include "base/InputLimits.h"
#include "base/Utf8.h"
#include "text/AttrStream.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <string>
#include <utility>

namespace host::text {

namespace {

// Splits the run holding `pos` so that a run starts at `pos`; returns the ordinal of that run (Count() at
// the end).
template <class V>
int32 SplitAt(RunTree<V>& tree, int32 pos) {
    int32 ord = 0, start = 0;
    // A position at or past the end lies in no run, so the answer is the ordinal behind the last
    // run.
    if (!tree.Locate(pos, &ord, &start)) return tree.Count();
    if (start == pos) return ord;
    int32 len = tree.Length(ord);
    V value = tree.Value(ord);
    // The run is shortened first and its copied value is then inserted with the remaining length,
    // so the total stays the same. Example: a run at 10 of length 5 split at 12 becomes runs of 2
    // and 3, and ord+1 is returned.
    tree.SetLength(ord, pos - start);
    tree.Insert(ord + 1, std::move(value), len - (pos - start));
    return ord + 1;
}

template <class V>
std::vector<Seg<V>> Segments(const RunTree<V>& tree, int32 pos, int32 len) {
    // Gives the (length, value) pieces covering [pos, pos+len), with the first and last clipped.
    // Example: runs A over [0,4) and B over [4,10), with pos 2 and len 5, give {2,A},{3,B}.
    std::vector<Seg<V>> out;
    int32 ord = 0, start = 0;
    if (len <= 0 || !tree.Locate(pos, &ord, &start)) return out;
    int32 end = pos + len;
    for (int32 p = pos; p < end && ord < tree.Count(); ++ord) {
        int32 runEnd = start + tree.Length(ord);
        int32 take = std::min(runEnd, end) - p;
        out.push_back({take, tree.Value(ord)});
        p += take;
        start = runEnd;
    }
    return out;
}

template <class V>
std::vector<Seg<V>> RemoveRange(RunTree<V>& tree, int32 pos, int32 len) {
    // The pieces are taken before splitting so the removed values can be returned. Splitting at
    // both ends turns the range into whole runs; the first split moves no positions, so pos+len is
    // still right for the second.
    std::vector<Seg<V>> out = Segments(tree, pos, len);
    if (len <= 0) return out;
    int32 first = SplitAt(tree, pos);
    int32 last = SplitAt(tree, pos + len);
    // Erasing from the back keeps the ordinals of the runs still to be erased unchanged.
    for (int32 i = last - 1; i >= first; --i) tree.Erase(i);
    return out;
}

template <class V>
void InsertSegs(RunTree<V>& tree, int32 pos, const std::vector<Seg<V>>& segs) {
    int32 ord = SplitAt(tree, pos);
    // Zero-length pieces are skipped, so no run of length 0 enters the tree.
    for (const Seg<V>& s : segs)
        if (s.len > 0) tree.Insert(ord++, s.value, s.len);
}

// Merges neighbouring runs over the positions [from, to] (runs touching them included) when `mergeable`
// says so for the boundary position between them.
template <class V, class F>
void MergeRuns(RunTree<V>& tree, int32 from, int32 to, F&& mergeable) {
    if (tree.Count() < 2) return;
    int32 lo = 0, hi = 0, s = 0;
    // lo is the run holding from-1 and hi the run holding to, both clamped into the text, so runs
    // on both sides of the range can join it.
    if (!tree.Locate(std::max(0, std::min(from - 1, tree.TotalLength() - 1)), &lo, &s)) return;
    if (!tree.Locate(std::max(0, std::min(to, tree.TotalLength() - 1)), &hi, &s)) hi = tree.Count() - 1;
    // boundary is always the end of run i, which is the position between runs i and i+1 that is
    // passed to mergeable.
    int32 boundary = tree.Start(lo) + tree.Length(lo);
    for (int32 i = lo; i < hi && i + 1 < tree.Count();) {
        if (mergeable(boundary, tree.Value(i), tree.Value(i + 1))) {
            int32 next = tree.Length(i + 1);
            // Example: A[0,3), A[3,5), B[5,9) with from 3 and to 5: lo=0, hi=2 and boundary=3. The
            // two A runs merge to A[0,5), so hi=1 and boundary=5. A and B differ, so i becomes 1
            // and the loop ends.
            tree.SetLength(i, tree.Length(i) + next);
            tree.Erase(i + 1);
            --hi;
            boundary += next;
        } else {
            ++i;
            boundary += tree.Length(i);
        }
    }
}

std::vector<int32> MarkOffsets(const std::u32string& text) {
    std::vector<int32> marks;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == TextChar::kParagraphMark) marks.push_back(static_cast<int32>(i));
    return marks;
}

}  // namespace

const AttrListPtr& EmptyAttrList() {
    // A single shared empty list is used for every unattributed run, so neighbouring runs compare
    // equal by pointer and merge.
    static const AttrListPtr empty(new AttributeBossList());
    return empty;
}

bool SameAttrs(const AttrListPtr& a, const AttrListPtr& b) {
    if (a == b) return true;
    // A nil list counts as an empty one, so nil and EmptyAttrList() are the same attributes.
    if (!a || !b) return (a ? a->IsEmpty() : true) && (b ? b->IsEmpty() : true);
    return *a == *b;
}

// ---- GapText -------------------------------------------------------------------------------------------------

void GapText::MoveGap(size_t pos) {
    // pos is a logical text index; the characters between pos and the gap are moved across it.
    // Example: with the gap at [10,20) and pos 6, characters 6..9 move to 16..19 and the gap
    // becomes [6,16). copy_backward is needed because the ranges overlap towards the right.
    if (pos < fGapStart) {
        size_t n = fGapStart - pos;
        std::copy_backward(fBuf.begin() + static_cast<long>(pos), fBuf.begin() + static_cast<long>(fGapStart),
                           fBuf.begin() + static_cast<long>(fGapEnd));
        fGapStart -= n;
        fGapEnd -= n;
    } else if (pos > fGapStart) {
        size_t n = pos - fGapStart;
        std::copy(fBuf.begin() + static_cast<long>(fGapEnd), fBuf.begin() + static_cast<long>(fGapEnd + n),
                  fBuf.begin() + static_cast<long>(fGapStart));
        fGapStart += n;
        fGapEnd += n;
    }
}

void GapText::Insert(int32 pos, const std::u32string& text) {
    if (text.empty()) return;
    MoveGap(static_cast<size_t>(pos));
    if (fGapEnd - fGapStart < text.size()) {
        // The gap grows by at least half the buffer plus 64, so a run of small inserts seldom
        // reallocates.
        size_t grow = std::max(text.size(), fBuf.size() / 2 + 64);
        fBuf.insert(fBuf.begin() + static_cast<long>(fGapEnd), grow, U'\0');
        fGapEnd += grow;
    }
    std::copy(text.begin(), text.end(), fBuf.begin() + static_cast<long>(fGapStart));
    fGapStart += text.size();
}

void GapText::Insert(int32 pos, std::u32string&& text) {
    // The caller's string is only adopted when inserting at 0 and it is at least as long as the
    // held text; then the smaller part is the one copied.
    if (pos != 0 || text.size() < static_cast<size_t>(Size())) return Insert(pos, std::as_const(text));
    std::u32string rest;
    Copy(0, Size(), rest);
    // The text's spare capacity becomes the gap, behind the inserted text and before what was held.
    const size_t inserted = text.size();
    // The string's spare capacity becomes the gap: the held text is copied to the string's end,
    // and the space between it and the inserted characters is the gap.
    text.resize(std::max(text.capacity(), inserted + rest.size()));
    std::copy(rest.begin(), rest.end(), text.end() - static_cast<long>(rest.size()));
    fBuf = std::move(text);
    fGapStart = inserted;
    fGapEnd = fBuf.size() - rest.size();
}

void GapText::Erase(int32 pos, int32 len) {
    if (len <= 0) return;
    MoveGap(static_cast<size_t>(pos));
    // Erasing only widens the gap over the len characters behind pos; nothing is freed.
    fGapEnd += static_cast<size_t>(len);
}

void GapText::Copy(int32 pos, int32 len, std::u32string& out) const {
    if (len <= 0) return;
    // The part before the gap, then the part behind it.
    const auto from = static_cast<size_t>(pos), n = static_cast<size_t>(len);
    // before counts the requested characters lying ahead of the gap. Example: with the gap at
    // [5,9), pos 3 and len 4 read buffer [3,5) and then [9,11).
    const size_t before = from >= fGapStart ? 0 : std::min(n, fGapStart - from);
    out.reserve(out.size() + n);  // one block for both parts
    out.append(fBuf, from, before);
    out.append(fBuf, from + before + (fGapEnd - fGapStart), n - before);
}

// ---- threads -------------------------------------------------------------------------------------------------

StoryData::StoryData() { Reset(kInvalidUID); }

void StoryData::Reset(UID story) {
    fText.Clear();
    fChars.Clear();
    fParas.Clear();
    fOwned.Clear();
    // An empty story is one paragraph mark in one thread of length 1, with one run in each tree,
    // which is the smallest state IsConsistent accepts.
    fThreads = {ThreadRec{story, 0, 1}};
    fStartsValid = false;
    fThreadIndex.clear();
    fOwnedIndexValid = false;
    fText.Insert(0, std::u32string(1, TextChar::kParagraphMark));
    fChars.Insert(0, EmptyAttrList(), 1);
    fParas.Insert(0, ParaVal{}, 1);
    fOwned.Insert(0, OwnedVal{}, 1);
}

int32 StoryData::ThreadStart(int32 ordinal) const {
    if (!fStartsValid) {
        // There is one entry per thread plus a last entry holding the total. Example: lengths 3
        // and 5 give starts 0, 3, 8, and ordinals are clamped so that ThreadCount() answers
        // Length().
        fThreadStarts.resize(fThreads.size() + 1);
        int32 s = 0;
        for (size_t i = 0; i < fThreads.size(); ++i) {
            fThreadStarts[i] = s;
            s += fThreads[i].length;
        }
        fThreadStarts[fThreads.size()] = s;
        fStartsValid = true;
    }
    return fThreadStarts[static_cast<size_t>(std::clamp(ordinal, 0, ThreadCount()))];
}

int32 StoryData::ThreadOf(int32 pos) const {
    if (pos < 0 || pos >= Length()) return -1;
    ThreadStart(0);
    // The search leaves out the total entry. Example: with starts 0, 3, 8, pos 3 gives thread 1
    // and pos 2 gives thread 0.
    auto it = std::upper_bound(fThreadStarts.begin(), fThreadStarts.end() - 1, pos);
    return static_cast<int32>(it - fThreadStarts.begin()) - 1;
}

namespace {
// The dictionary is packed into the high 32 bits and the key, as unsigned, into the low 32 bits,
// so a negative key cannot spill into the dictionary part.
uint64 ThreadKey(UID dict, int32 key) { return (uint64(dict.Get()) << 32) | uint32(key); }
}  // namespace

int32 StoryData::FindThread(UID dict, int32 key) const {
    if (fThreadIndex.empty()) {
        for (size_t i = 0; i < fThreads.size(); ++i)
            fThreadIndex.emplace(ThreadKey(fThreads[i].dict, fThreads[i].key), static_cast<int32>(i));
        fIndexValidBelow = std::numeric_limits<size_t>::max();
    }
    // Entries from fIndexValidBelow on may hold ordinals shifted by earlier inserts or erases;
    // they are renumbered before the lookup.
    for (size_t i = fIndexValidBelow; i < fThreads.size(); ++i)
        fThreadIndex[ThreadKey(fThreads[i].dict, fThreads[i].key)] = static_cast<int32>(i);
    fIndexValidBelow = std::numeric_limits<size_t>::max();
    const auto found = fThreadIndex.find(ThreadKey(dict, key));
    return found == fThreadIndex.end() ? -1 : found->second;
}

bool StoryData::HasThread(UID dict, int32 key) const {
    if (fThreadIndex.empty()) return FindThread(dict, key) >= 0;
    // Which keys are present does not depend on ordinals, so the stale ordinals do not need
    // renumbering here.
    return fThreadIndex.count(ThreadKey(dict, key)) != 0;
}

int32 StoryData::OwnedPosition(UID uid) const {
    if (!uid.IsValid()) return -1;
    // Replace clears fOwnedIndexValid, so the first lookup after an edit scans all owned runs
    // again; for a UID held twice, emplace keeps the first position.
    if (!fOwnedIndexValid) {
        fOwnedIndex.clear();
        int32 pos = 0;
        fOwned.ForEach([&](const OwnedVal& v, int32 len) {
            if (v.uid.IsValid()) fOwnedIndex.emplace(v.uid.Get(), pos);
            pos += len;
        });
        fOwnedIndexValid = true;
    }
    const auto found = fOwnedIndex.find(uid.Get());
    return found == fOwnedIndex.end() ? -1 : found->second;
}

bool StoryData::IsThreadStart(int32 pos) const {
    ThreadStart(0);
    // The total entry is included, so the end of the text also counts as a thread start.
    return std::binary_search(fThreadStarts.begin(), fThreadStarts.end(), pos);
}

// The starts and the index follow a thread added or removed anywhere: a story may have thousands of threads
// (a book's notes and table cells), and a reader that adds a table's cells before those of the tables after it
// would otherwise make both again for every table. The index takes the new key at once and renumbers the
// threads after it only when an ordinal is next asked for.
void StoryData::InsertThreadRecord(int32 ordinal, const ThreadRec& rec) {
    const auto at = static_cast<size_t>(ordinal);
    fThreads.insert(fThreads.begin() + ordinal, rec);
    if (fStartsValid) {
        // Example: starts 0, 3, 8 with a length-2 thread inserted at ordinal 1 become 0, 3, 5, 10:
        // the new thread starts where the old one did.
        fThreadStarts.insert(fThreadStarts.begin() + ordinal + 1, fThreadStarts[at] + rec.length);
        for (size_t i = at + 2; i < fThreadStarts.size(); ++i) fThreadStarts[i] += rec.length;
    }
    if (fThreadIndex.empty()) return;
    fThreadIndex.emplace(ThreadKey(rec.dict, rec.key), ordinal);
    // Only the threads behind the inserted one have moved ordinals.
    if (at + 1 < fThreads.size()) fIndexValidBelow = std::min(fIndexValidBelow, at + 1);
}

void StoryData::EraseThreadRecord(int32 ordinal) {
    const auto at = static_cast<size_t>(ordinal);
    const ThreadRec rec = fThreads[at];
    fThreads.erase(fThreads.begin() + ordinal);
    if (fStartsValid) {
        fThreadStarts.erase(fThreadStarts.begin() + ordinal + 1);
        // Example: erasing ordinal 1 of length 2 from 0, 3, 5, 10 gives 0, 3, 8.
        for (size_t i = at + 1; i < fThreadStarts.size(); ++i) fThreadStarts[i] -= rec.length;
    }
    if (fThreadIndex.empty()) return;
    fThreadIndex.erase(ThreadKey(rec.dict, rec.key));
    if (at < fThreads.size()) fIndexValidBelow = std::min(fIndexValidBelow, at);
}

void StoryData::AddThreadLength(int32 ordinal, int32 delta) {
    fThreads[static_cast<size_t>(ordinal)].length += delta;
    if (!fStartsValid) return;
    // Every later start and the total move by delta.
    for (size_t i = static_cast<size_t>(ordinal) + 1; i < fThreadStarts.size(); ++i) fThreadStarts[i] += delta;
}

// ---- content -------------------------------------------------------------------------------------------------

void StoryData::MergeChars(int32 from, int32 to) {
    MergeRuns(fChars, from, to, [this](int32 boundary, const AttrListPtr& a, const AttrListPtr& b) {
        // Runs are never merged across a thread start, so each thread's first character begins a
        // run of its own.
        return !IsThreadStart(boundary) && SameAttrs(a, b);
    });
}

void StoryData::MergeOwned(int32 from, int32 to) {
    // Only runs without an owner merge, so each owned item keeps its single-character run.
    MergeRuns(fOwned, from, to,
              [](int32, const OwnedVal& a, const OwnedVal& b) { return !a.uid.IsValid() && !b.uid.IsValid(); });
}

void StoryData::RemoveParas(int32 pos, int32 len, std::vector<ParaVal>* removed) {
    if (len <= 0) return;
    int32 k0 = 0, s0 = 0;
    if (!fParas.Locate(pos, &k0, &s0)) return;
    int32 end = pos + len;
    int32 k = k0, s = s0, marks = 0;
    // Every paragraph whose mark falls inside the removed range is collected; the first paragraph
    // not removed takes over the remaining head of the first one.
    while (k < fParas.Count() && s + fParas.Length(k) - 1 < end) {  // its mark lies in the removed range
        removed->push_back(fParas.Value(k));
        s += fParas.Length(k);
        ++k;
        ++marks;
    }
    if (marks == 0) {
        // The range lies inside one paragraph without reaching its mark, so only that paragraph
        // shortens.
        fParas.SetLength(k0, fParas.Length(k0) - len);
        return;
    }
    // Example: paragraphs [0,5), [5,12), [12,20) with [3,8) removed. Paragraph 0 is removed, and
    // paragraph 1 becomes 3 + 4 = 7 long, giving [0,7), [7,15).
    if (k < fParas.Count()) fParas.SetLength(k, (pos - s0) + (s + fParas.Length(k) - end));
    for (int32 i = k - 1; i >= k0; --i) fParas.Erase(i);
}

void StoryData::InsertParas(int32 pos, const std::u32string& text, const std::vector<ParaVal>& vals) {
    if (text.empty()) return;
    std::vector<int32> marks = MarkOffsets(text);
    // Values missing from vals repeat the last one given, or the default when none are given.
    auto valueOf = [&vals](size_t i) { return i < vals.size() ? vals[i] : (vals.empty() ? ParaVal{} : vals.back()); };
    const int32 ins = static_cast<int32>(text.size());
    int32 k = 0, s = 0;
    // Inserting at the very end: each mark in the text closes a new paragraph of length
    // marks[i]-prev.
    if (!fParas.Locate(pos, &k, &s)) {
        // Appending behind the last paragraph: the text ends with its own mark.
        int32 ord = fParas.Count(), prev = -1;
        for (size_t i = 0; i < marks.size(); ++i) {
            fParas.Insert(ord++, valueOf(i), marks[i] - prev);
            prev = marks[i];
        }
        return;
    }
    if (marks.empty()) {
        fParas.SetLength(k, fParas.Length(k) + ins);
        return;
    }
    const int32 l = fParas.Length(k);
    ParaVal last = fParas.Value(k);
    // The first inserted mark ends the paragraph holding pos, which takes the first new value; the
    // old value moves to the paragraph ending at the old mark. Example: "ab¶cd" inserted at 4 into
    // [0,10) gives runs of 7 and 8.
    fParas.SetLength(k, (pos - s) + marks[0] + 1);
    fParas.Value(k) = valueOf(0);
    int32 ord = k + 1;
    for (size_t i = 1; i < marks.size(); ++i) fParas.Insert(ord++, valueOf(i), marks[i] - marks[i - 1]);
    fParas.Insert(ord, std::move(last), (s + l - pos) + (ins - marks.back() - 1));
}

Piece StoryData::Replace(int32 pos, int32 len, const Piece& insert, std::u32string* take) {
    // Any edit shifts positions, so the owned index is dropped first.
    fOwnedIndexValid = false;
    Piece removed;
    if (len > 0) {
        // The removed characters and runs are copied before anything is erased, so the returned
        // Piece can restore them.
        fText.Copy(pos, len, removed.text);
        removed.chars = RemoveRange(fChars, pos, len);
        removed.owned = RemoveRange(fOwned, pos, len);
        RemoveParas(pos, len, &removed.paras);
        fText.Erase(pos, len);
    }
    const int32 ins = static_cast<int32>(insert.text.size());
    if (ins > 0) {
        // Paragraphs are rebuilt before the text goes in; InsertParas reads only the paragraph
        // runs and the inserted string.
        InsertParas(pos, insert.text, insert.paras);
        if (take)
            fText.Insert(pos, std::move(*take));
        else
            fText.Insert(pos, insert.text);
        // When no character or owner pieces are given, the inserted text gets one unattributed,
        // unowned run.
        if (insert.chars.empty())
            InsertSegs(fChars, pos, CharSegs{{ins, EmptyAttrList()}});
        else
            InsertSegs(fChars, pos, insert.chars);
        if (insert.owned.empty())
            InsertSegs(fOwned, pos, std::vector<Seg<OwnedVal>>{{ins, OwnedVal{}}});
        else
            InsertSegs(fOwned, pos, insert.owned);
    }
    // Merging covers the runs on both sides of the edit, so new runs can join their neighbours.
    MergeChars(pos, pos + ins);
    MergeOwned(pos, pos + ins);
    return removed;
}

Piece StoryData::Extract(int32 pos, int32 len) const {
    Piece p;
    if (len <= 0) return p;
    fText.Copy(pos, len, p.text);
    p.chars = Segments(fChars, pos, len);
    p.owned = Segments(fOwned, pos, len);
    int32 k = 0, s = 0;
    if (fParas.Locate(pos, &k, &s)) {
        // Like the removal in Replace, only paragraphs whose mark lies in the range are taken.
        for (; k < fParas.Count() && s + fParas.Length(k) - 1 < pos + len; ++k) {
            p.paras.push_back(fParas.Value(k));
            s += fParas.Length(k);
        }
    }
    return p;
}

CharSegs StoryData::GetCharSegs(int32 pos, int32 len) const { return Segments(fChars, pos, len); }

CharSegs StoryData::SetCharSegs(int32 pos, const CharSegs& segs) {
    int32 len = 0;
    for (const auto& s : segs) len += s.len;
    // The runs over the total length of segs are replaced; the old ones are returned so they can
    // be put back.
    CharSegs old = RemoveRange(fChars, pos, len);
    InsertSegs(fChars, pos, segs);
    MergeChars(pos, pos + len);
    return old;
}

std::vector<ParaVal> StoryData::SetParaVals(int32 pos, const std::vector<ParaVal>& vals) {
    std::vector<ParaVal> old;
    int32 k = 0, s = 0;
    if (!fParas.Locate(pos, &k, &s)) return old;
    // Values go to consecutive paragraphs starting at the one holding pos and stop at the last
    // paragraph, so fewer old values than given may come back.
    for (size_t i = 0; i < vals.size() && k < fParas.Count(); ++i, ++k) {
        old.push_back(fParas.Value(k));
        fParas.Value(k) = vals[i];
    }
    return old;
}

// ---- persistence ---------------------------------------------------------------------------------------------

void StoryData::Write(IPMStream* s) const {
    int32 version = 1;
    s->XferInt32(version);
    int32 n = ThreadCount();
    s->XferInt32(n);
    for (ThreadRec t : fThreads) {
        s->XferReference(t.dict);
        s->XferInt32(t.key);
        s->XferInt32(t.length);
    }
    int32 len = Length();
    s->XferInt32(len);
    // Each character as four bytes, handed to the stream a block at a time.
    static_assert(sizeof(char32_t) == sizeof(uint32));
    // The text is copied out 65,536 characters at a time, so the whole story is never copied at
    // once.
    constexpr int32 kBlock = 1 << 16;
    std::u32string block;
    for (int32 at = 0; at < len; at += kBlock) {
        block.clear();
        fText.Copy(at, std::min(kBlock, len - at), block);
        s->XferBytes(block.data(), block.size() * sizeof(char32_t));
    }
    n = fChars.Count();
    s->XferInt32(n);
    fChars.ForEach([s](const AttrListPtr& v, int32 l) {
        s->XferInt32(l);
        AttrStream::WriteList(s, *v);
    });
    n = fParas.Count();
    s->XferInt32(n);
    fParas.ForEach([s](const ParaVal& v, int32 l) {
        s->XferInt32(l);
        UID style = v.style;
        s->XferReference(style);
        AttrStream::WriteList(s, *v.attrs);
    });
    n = fOwned.Count();
    s->XferInt32(n);
    fOwned.ForEach([s](const OwnedVal& v, int32 l) {
        s->XferInt32(l);
        UID uid = v.uid;
        ClassID cls = v.cls;
        s->XferReference(uid);
        s->XferClassID(cls);
    });
}

bool StoryData::Read(IPMStream* s) {
    // The first thread's dictionary is kept, so a failed read leaves an empty story of the same
    // story.
    UID primary = fThreads.empty() ? kInvalidUID : fThreads.front().dict;
    auto fail = [&] {
        s->SetError(kCorruptDataError);
        Reset(primary);
        return false;
    };
    int32 version = 0;
    s->XferInt32(version);
    if (version != 1) return fail();
    int32 n = 0;
    s->XferInt32(n);
    // A story always has at least one thread.
    if (!s->CheckCount(n, 12) || n < 1) return fail();
    std::vector<ThreadRec> threads(static_cast<size_t>(n));
    for (ThreadRec& t : threads) {
        s->XferReference(t.dict);
        s->XferInt32(t.key);
        s->XferInt32(t.length);
    }
    int32 len = 0;
    s->XferInt32(len);
    if (!s->CheckCount(len, 4) || len > host::limits::kLargestStory) return fail();
    std::u32string text(static_cast<size_t>(len), U'\0');
    s->XferBytes(text.data(), text.size() * sizeof(char32_t));
    int32 paragraph = 0;  // characters of the paragraph being read
    for (const char32_t c : text) {
        // Each character must be a valid code point, and no paragraph, counting its mark, may
        // exceed the limit.
        if (!Utf8::IsValidCodePoint(c) || ++paragraph > host::limits::kLargestParagraph) return fail();
        if (c == TextChar::kParagraphMark) paragraph = 0;
    }
    // Nothing held changes until the text has been read and checked; any failure after this point
    // resets the story.
    fText.Clear();
    fChars.Clear();
    fParas.Clear();
    fOwned.Clear();
    fThreads = std::move(threads);
    fStartsValid = false;
    fThreadIndex.clear();
    fOwnedIndexValid = false;
    fText.Insert(0, text);
    // Every run covers 1 to the rest of the text: the runs of a strand never add up to more than the text.
    int32 left = len;
    // Example: with a text of 10, runs of 4 and 6 fit but 4 and 7 do not. Runs adding up to less
    // than the text are caught by IsConsistent.
    auto runFits = [&left](int32 l) {
        if (l <= 0 || l > left) return false;
        left -= l;
        return true;
    };
    s->XferInt32(n);
    if (!s->CheckCount(n, 8)) return fail();
    for (int32 i = 0; i < n; ++i) {
        int32 l = 0;
        s->XferInt32(l);
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
        if (!AttrStream::ReadList(s, *list) || !runFits(l)) return fail();
        // Empty lists read from the file are replaced by the shared empty list, so runs merge as
        // they do after an edit.
        fChars.Insert(i, list->IsEmpty() ? EmptyAttrList() : AttrListPtr(list), l);
    }
    left = len;
    s->XferInt32(n);
    if (!s->CheckCount(n, 12)) return fail();
    for (int32 i = 0; i < n; ++i) {
        int32 l = 0;
        ParaVal v;
        s->XferInt32(l);
        s->XferReference(v.style);
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
        if (!AttrStream::ReadList(s, *list) || !runFits(l)) return fail();
        if (!list->IsEmpty()) v.attrs = list;
        fParas.Insert(i, std::move(v), l);
    }
    left = len;
    s->XferInt32(n);
    if (!s->CheckCount(n, 12)) return fail();
    for (int32 i = 0; i < n; ++i) {
        int32 l = 0;
        OwnedVal v;
        s->XferInt32(l);
        s->XferReference(v.uid);
        s->XferClassID(v.cls);
        if (!runFits(l)) return fail();
        fOwned.Insert(i, v, l);
    }
    // HasError catches failed transfers, and IsConsistent catches counts and positions that
    // disagree.
    if (s->HasError() || !IsConsistent()) return fail();
    // Attributes read from a story are applied ones: immutable.
    fChars.ForEach([](const AttrListPtr& v, int32) {
        for (int32 i = 0; i < v->CountBosses(); ++i) TextAttr::Freeze(v->GetBossN(i));
    });
    fParas.ForEach([](const ParaVal& v, int32) {
        for (int32 i = 0; i < v.attrs->CountBosses(); ++i) TextAttr::Freeze(v.attrs->GetBossN(i));
    });
    return true;
}

bool StoryData::IsConsistent() const {
    const int32 len = Length();
    if (len < 1 || fChars.TotalLength() != len || fParas.TotalLength() != len || fOwned.TotalLength() != len)
        return false;
    int32 sum = 0;
    for (const ThreadRec& t : fThreads) {
        // Comparing with len - sum rather than adding keeps large lengths from overflowing; each
        // thread must end on a paragraph mark.
        if (t.length < 1 || t.length > len - sum) return false;
        sum += t.length;
        if (fText.At(sum - 1) != TextChar::kParagraphMark) return false;
    }
    if (sum != len) return false;
    // Paragraph runs end exactly at the paragraph marks.
    int32 start = 0;
    bool ok = true;
    fParas.ForEach([&](const ParaVal&, int32 l) {
        // Each paragraph run holds exactly one mark, as its last character.
        for (int32 i = start; i < start + l - 1 && ok; ++i)
            if (fText.At(i) == TextChar::kParagraphMark) ok = false;
        if (fText.At(start + l - 1) != TextChar::kParagraphMark) ok = false;
        start += l;
    });
    if (!ok) return false;
    // Owned items sit on single characters.
    fOwned.ForEach([&](const OwnedVal& v, int32 l) {
        // An owned item covers exactly one character; unowned runs may have any length.
        if (v.uid.IsValid() && l != 1) ok = false;
    });
    return ok;
}

}  // namespace host::text
