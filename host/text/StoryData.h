// The data of a story and the primitive operations on it: text in a gap buffer, character runs, paragraph
// runs (one per paragraph), owned items and story threads. The primitives neither journal nor notify; each
// returns what it replaced, so the same primitive applied with the returned value undoes it (journal
// entries are built on this). Internal to the text model.
#pragma once

#include "db/IPMStream.h"
#include "text/AttributeBossList.h"
#include "text/RunTree.h"

#include <boost/shared_ptr.hpp>

#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace host::text {

using AttrListPtr = boost::shared_ptr<const AttributeBossList>;
// The shared empty list (runs without overrides).
const AttrListPtr& EmptyAttrList();
// Value equality of two run lists (same object, or equal attributes in the same order).
bool SameAttrs(const AttrListPtr& a, const AttrListPtr& b);

struct ParaVal {
    UID style;  // kInvalidUID: the root style
    AttrListPtr attrs = EmptyAttrList();
};

struct OwnedVal {
    UID uid;  // kInvalidUID: no owned item (a gap)
    ClassID cls;
};

template <class V>
struct Seg {
    int32 len = 0;
    V value;
};

using CharSegs = std::vector<Seg<AttrListPtr>>;

// A stretch of story content: its text and what rides on it. `paras` holds one value per paragraph mark of
// the text, in order (the attributes that ride on that mark).
struct Piece {
    std::u32string text;
    CharSegs chars;
    std::vector<ParaVal> paras;
    std::vector<Seg<OwnedVal>> owned;
};

struct ThreadRec {
    UID dict;
    int32 key = 0;
    int32 length = 0;
};

class GapText {
public:
    int32 Size() const { return static_cast<int32>(fBuf.size() - (fGapEnd - fGapStart)); }
    char32_t At(int32 i) const {
        size_t k = static_cast<size_t>(i);
        return k < fGapStart ? fBuf[k] : fBuf[k + (fGapEnd - fGapStart)];
    }
    void Copy(int32 pos, int32 len, std::u32string& out) const;
    void Insert(int32 pos, const std::u32string& text);
    // As Insert; inserting at the start a text at least as long as the one held takes the text's buffer over
    // instead of copying it (a story made in one piece), its spare capacity becoming the gap.
    void Insert(int32 pos, std::u32string&& text);
    void Erase(int32 pos, int32 len);
    void Clear() {
        fBuf.clear();
        fGapStart = fGapEnd = 0;
    }

private:
    void MoveGap(size_t pos);
    std::u32string fBuf;
    size_t fGapStart = 0;
    size_t fGapEnd = 0;
};

class StoryData {
public:
    StoryData();

    int32 Length() const { return fText.Size(); }
    char32_t CharAt(int32 i) const { return i >= 0 && i < Length() ? fText.At(i) : 0; }
    const GapText& Text() const { return fText; }
    const RunTree<AttrListPtr>& Chars() const { return fChars; }
    const RunTree<ParaVal>& Paras() const { return fParas; }
    const RunTree<OwnedVal>& Owned() const { return fOwned; }
    // Where the owned item `uid` is; -1 when the story does not own it. Found through an index made on first use
    // after a change of the text.
    int32 OwnedPosition(UID uid) const;

    // Threads.
    int32 ThreadCount() const { return static_cast<int32>(fThreads.size()); }
    const ThreadRec& Thread(int32 ordinal) const { return fThreads[static_cast<size_t>(ordinal)]; }
    int32 ThreadStart(int32 ordinal) const;
    // The thread holding `pos` (-1 outside the story).
    int32 ThreadOf(int32 pos) const;
    // Found through an index (a story may have thousands of threads: footnotes and table cells).
    int32 FindThread(UID dict, int32 key) const;
    // Whether the story has the thread; unlike FindThread, never renumbers the index.
    bool HasThread(UID dict, int32 key) const;
    bool IsThreadStart(int32 pos) const;
    void InsertThreadRecord(int32 ordinal, const ThreadRec& rec);
    void EraseThreadRecord(int32 ordinal);
    void AddThreadLength(int32 ordinal, int32 delta);

    // Replaces [pos, pos + len) by `insert` (thread records must already describe the result). Returns the
    // removed content. `insert.chars` / `insert.owned` may be empty (no overrides, no owned items).
    Piece ReplaceRange(int32 pos, int32 len, const Piece& insert) { return Replace(pos, len, insert, nullptr); }
    // As above, the inserted text taken from `insert` rather than copied where it can be.
    Piece ReplaceRange(int32 pos, int32 len, Piece&& insert) { return Replace(pos, len, insert, &insert.text); }
    // The content of [pos, pos + len) without removing it.
    Piece Extract(int32 pos, int32 len) const;
    CharSegs GetCharSegs(int32 pos, int32 len) const;
    // Sets the character runs of [pos, pos + total length of segs) and returns the old ones.
    CharSegs SetCharSegs(int32 pos, const CharSegs& segs);
    // Sets the values of the paragraphs starting with the one holding `pos`, one per value; returns the old.
    std::vector<ParaVal> SetParaVals(int32 pos, const std::vector<ParaVal>& vals);

    // The whole story, for saving; Read returns false (and leaves a valid story) on inconsistent data.
    void Write(IPMStream* s) const;
    bool Read(IPMStream* s);
    // Every structural rule holds (lengths agree, threads end with paragraph marks, runs canonical).
    bool IsConsistent() const;
    // A story holding one empty primary thread of the dictionary `story`.
    void Reset(UID story);

private:
    // `take`, when given, is `insert.text`, which may be moved from.
    Piece Replace(int32 pos, int32 len, const Piece& insert, std::u32string* take);
    void MergeChars(int32 from, int32 to);
    void MergeOwned(int32 from, int32 to);
    void RemoveParas(int32 pos, int32 len, std::vector<ParaVal>* removed);
    void InsertParas(int32 pos, const std::u32string& text, const std::vector<ParaVal>& vals);

    GapText fText;
    RunTree<AttrListPtr> fChars;
    RunTree<ParaVal> fParas;
    RunTree<OwnedVal> fOwned;
    std::vector<ThreadRec> fThreads;
    mutable std::vector<int32> fThreadStarts;
    mutable bool fStartsValid = false;
    mutable std::unordered_map<uint64, int32> fThreadIndex;  // (dict, key) -> ordinal; empty: to be made
    // The index's ordinals from this one on may be out of date (threads were added or removed before them): they
    // are renumbered when an ordinal is next asked for, so that adding many threads before others, as a reader
    // making tables from the story's end does, does not renumber the others each time.
    mutable size_t fIndexValidBelow = std::numeric_limits<size_t>::max();
    mutable std::unordered_map<uint32, int32> fOwnedIndex;   // owned item UID -> position
    mutable bool fOwnedIndexValid = false;
};

}  // namespace host::text
