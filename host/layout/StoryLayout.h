// The composition of one story (layout-internal): its parcel lists, parcels and wax lines, damage and lazy
// recomposition. The public face of all this is the interfaces of IParcel.h and IWaxStrand.h.
//
// Composition of the primary thread runs column by column (parcel by parcel) in frame-list order. A column
// is filled with units (text lines and table rows) from the top; when a unit does not fit, the column ends
// at the latest break that keeps every keep option (keep lines together, keep with next/previous, keep rows
// together). When none does, the column ends where the unit did not fit and the first line of the next
// column carries the keep-violated flag. Footnotes are composed with the line holding their reference, at
// the bottom of its column; table rows are composed from their cells.
//
// Vertical stacking: the first line of a column sits its ascent below the top; every other line its leading
// below the line before (leading: the largest of its runs, auto leading being factor x point size). Between
// two paragraphs come the first one's space after, the second one's space before and its space between
// paragraphs (never less than nothing in all); at the top of a column they are left out, as layout users
// expect of space before. A line fits when its descent ends above the column bottom less the footnotes of
// the column (their heights, the space before the first and between them) and, with footnotes, the
// paragraph's minimum space before footnotes. Lines of paragraphs aligned to the baseline grid move down to
// the next grid line. An inline object (IAnchoredObject.h) taller than its line's text gives the line its
// height as ascent; when that would reach above the bottom of the line before, the line moves down.
//
// Footnotes are kept whole: each one is placed entirely, in the column holding its reference, or not at all.
// A line whose footnotes do not fit below it in the column ends the column (keep options apply as for any
// break), so the line opens the next column with its footnotes. The first line of a column stays (moving it
// would leave the column empty, and every column has the same trouble with it unless a later one is taller):
// it keeps those of its footnotes that fit below it, in reference order; the rest are overset (their parcel
// lists say so) rather than drawn over the text. No footnote ever overlaps body text.
//
// Wax runs are the breaker's style runs, split further wherever the set of attributes asking for an
// adornment (IAttrReport::TellComposition) changes, so an adornment covers exactly its attribute's text.
// Splitting only divides the glyphs already shaped: line breaks and glyph positions stay as they are. Text wrap narrows a line to the widest free stretch beside the wrap areas it meets, or
// moves it below them when that stretch is too narrow.
//
// Damage and recomposition: a text change damages the thread's parcels from the one holding the start of
// the paragraph before the change; so does a new size of an inline object's frame, at the object. A query composes from the first damaged parcel only as far as it needs,
// and stops damaging as soon as a recomposed parcel that lies past the change ends at the same place with
// the same state (the same next text index, table row and keep-violated flag) as before: the parcels after it
// are still right, only shifted.
#pragma once

#include "base/PMRect.h"
#include "base/UIDRef.h"
#include "font/LineBreaker.h"
#include "layout/ParcelKey.h"
#include "objmodel/IPMUnknown.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"
#include "text/TextRange.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class IDataBase;

namespace host::layout {

class WaxLine;
class StoryLayout;
struct ThreadLayout;

// A new parcel key, unique in the process.
ParcelKey NewParcelKey();
// A counter that every change of layout objects (geometry, columns, threading, wrap) increments; composed
// stories compare it to notice that their parcels may have moved.
uint64 LayoutGeneration();
void BumpLayoutGeneration();

enum class ParcelKind : uint8 { kColumn, kFootnote, kCell };
enum class ThreadKind : uint8 { kPrimary, kFootnote, kCell };

// Where and how large a parcel is.
struct ParcelArea {
    PMRect bounds;  // inner coordinates
    PMMatrix innerToSpread;
    UID spread;
    UID page;
    UID frame;                       // the multi-column item (for footnotes and cells: of the column they are in)
    UID column;                      // the column (for footnotes and cells: the column they are in)
    int32 frameIndex = -1;           // position of the frame in the frame list
    std::vector<PMRect> exclusions;  // wrap areas overlapping the column, inner coordinates
    friend bool operator==(const ParcelArea&, const ParcelArea&) = default;
};

// The state a parcel hands to the next one.
struct ParcelEnd {
    TextIndex next = -1;        // the first text index the next parcel starts with
    int32 tableRow = -1;        // when the next parcel continues a table: the row it starts with
    bool keepViolated = false;  // the next parcel's first unit breaks a keep option
    bool keptBack = false;      // keep options ended the parcel before a unit that would have fitted
    int16 pendingStart = 0;     // a start position (next frame/page) the next parcels must still honour
    friend bool operator==(const ParcelEnd&, const ParcelEnd&) = default;
};
// The beginning (`next`) of a parcel that holds no composition of its own, which no end of the parcel before it
// equals: its area changed since it was composed (its lines were set for another one), or an earlier parcel took
// some of its lines (what it holds no longer follows from where it began).
constexpr TextIndex kBeganInOtherArea = -2;
constexpr TextIndex kLinesTaken = -3;

// One part of a table in a column.
struct TablePart {
    UID table;
    ParcelKey parcel;
    int32 firstRow = 0;
    int32 rowCount = 0;
};

struct Parcel {
    ParcelKey key;
    ParcelKind kind = ParcelKind::kColumn;
    ThreadLayout* thread = nullptr;
    ParcelArea area;
    // The first text index it holds (absolute). Columns keep it up to date through every text change; a footnote
    // or cell parcel follows its thread's start, read on demand (Start()) rather than shifted with every change.
    TextIndex start = -1;
    int32 span = 0;
    mutable uint64 startStamp = 0;  // footnotes and cells: the story's text stamp `start` was read at
    bool damaged = true;
    bool placed = false;                       // footnotes and cells: composed into a column at present
    std::vector<InterfacePtr<WaxLine>> lines;  // in order; their text indices are relative to `start`
    ParcelEnd end;
    ParcelEnd begin;                              // the state it was composed from (its `next` is `start`)
    std::vector<TablePart> tableParts;            // columns: parts of tables they hold
    std::vector<std::pair<UID, int32>> children;  // columns: footnote and cell threads placed in them
    InterfacePtr<IPMUnknown> boss;                // footnote and cell parcels: the object in memory
    // Footnotes and cells: the composed flow their lines were last placed from (kept alive, so that it is known
    // by its address), and the lines their column's commit took away until it places them again: the same flow
    // in the same place takes its lines back instead of making them anew.
    std::shared_ptr<const void> placedFlow;
    double placedOffset = 0;
    std::vector<InterfacePtr<WaxLine>> heldLines;
    size_t index = 0;                             // its place in its thread's list (set by Reindex)
    mutable size_t columnHint = 0;                // footnotes and cells: where their column was last found
    // `start` as it is now (for footnotes and cells: their thread's start).
    TextIndex Start() const;
    ~Parcel();
};

struct ThreadLayout {
    StoryLayout* story = nullptr;
    ThreadKind kind = ThreadKind::kPrimary;
    UID dict;
    int32 key = 0;
    std::vector<std::unique_ptr<Parcel>> parcels;  // after changing the list, Reindex()
    size_t firstDamaged = 0;                       // parcels from here on may be out of date (parcels.size(): none)
    TextIndex changeEnd = -1;                      // end of the text changed since the last composition (absolute)
    TextIndex damageFrom = -1;  // the first paragraph whose lines may have changed (absolute); -1: all
    // The stretches changed since the last composition, each from the changed paragraph's start to the change's
    // end (absolute, both included), in text order and apart: the paragraphs outside them keep their line breaks.
    std::vector<std::pair<TextIndex, TextIndex>> changed;
    InterfacePtr<IPMUnknown> listBoss;  // footnote and cell threads: the parcel list object in memory
    mutable int32 ordinal = 0;          // where the story last had the thread in its order (checked before use)
    // Footnote and cell threads are damaged when their own text changed or the column holding them is damaged
    // (worked out when asked: a change of the primary text does not visit them).
    bool Damaged() const;
    bool IsDamaged(size_t parcelIndex) const;
    // The thread's range in the story now; false when the thread is gone.
    bool Range(TextIndex* start, TextIndex* end) const;
    // Parcels by key and, for columns, by the column's UID (constant time: a story may have tens of thousands).
    Parcel* Find(ParcelKey key) const;
    int32 IndexOf(ParcelKey key) const;
    // The place of one of the thread's parcels in its list without a search; -1 when it is not the thread's.
    int32 IndexOf(const Parcel* parcel) const;
    Parcel* FindColumn(UID column) const;
    int32 ColumnIndex(UID column) const;  // -1 when no parcel is that column
    void Reindex();
    // Whether every parcel after the one at `index` was composed, each from the end of the one before (so that a
    // parcel that ends as before leaves them right). Kept up to date by Reindex and NoteComposed.
    bool ChainedAfter(size_t index) const { return fUnchained.upper_bound(index) == fUnchained.end(); }
    // The parcel at `index` was composed (its start, beginning and end are new).
    void NoteComposed(size_t index);
    // An earlier parcel took lines of the one at `index`: it must be composed again, whatever the parcel before it
    // ends with.
    void NoteLinesTaken(size_t index);
    // Adds the stretch [from, to] to those changed.
    void NoteChange(TextIndex from, TextIndex to);
    // Whether the paragraph [start, end) meets a changed stretch or starts where one ends (it may have lost its
    // first characters to the change).
    bool Touches(TextIndex start, TextIndex end) const;
    ~ThreadLayout();

private:
    std::unordered_map<ParcelKey, size_t> fByKey;
    std::unordered_map<uint32, size_t> fByColumn;  // column UID -> index
    std::set<size_t> fUnchained;  // parcels never composed or not composed from the end of the one before
    void CheckChained(size_t index);
};

class StoryLayout : public ITextModelListener {
public:
    // The composition of the story whose frame list is `frameList` (created by the frame list object).
    StoryLayout(IDataBase* db, UID frameList);
    ~StoryLayout() override;
    StoryLayout(const StoryLayout&) = delete;
    StoryLayout& operator=(const StoryLayout&) = delete;

    IDataBase* GetDataBase() const { return fDB; }
    UID GetFrameListUID() const { return fFrameList; }
    UID GetStoryUID() const;
    // The story (no reference added); nil when the frame list has none or it is gone.
    ITextModel* Model();
    // The story if it is at hand already (never instantiates anything: safe while objects go away).
    ITextModel* LoadedModel() const { return fModel.get(); }
    // Whether the story is going or the layout is being destroyed: nothing may be read from the story then.
    bool Ending() const { return fGone || fEnding; }

    // Threads. The primary thread is always there (it may have no parcels); footnote and cell threads are
    // made on first use. nil for an index outside the story.
    ThreadLayout* Primary();
    ThreadLayout* ThreadAt(TextIndex index);
    ThreadLayout* ThreadOf(UID dict, int32 key);
    // The thread at `ordinal` in the story's order of threads (nil outside), and a thread's ordinal (-1 when the
    // story no longer has it). Both remember what they found and check it against the story's record, so that a
    // walk through the threads in order costs no search.
    ThreadLayout* ThreadAtOrdinal(int32 ordinal);
    int32 OrdinalOf(const ThreadLayout* t);

    // Composition on demand.
    void ComposeThrough(ThreadLayout* t, TextIndex index);
    // Composes the primary thread `t` until the character at `index` is composed, or, with `placing` (a cell's
    // thread), until a composed column places it, whichever comes first.
    void ComposePrimaryThrough(ThreadLayout* t, TextIndex index, const ThreadLayout* placing);
    void ComposeThroughParcel(ThreadLayout* t, ParcelKey key);
    void ComposeThroughParcel(ThreadLayout* t, size_t parcelIndex);
    void ComposeAll(ThreadLayout* t);
    void ComposeEverything();

    // Answers (composing as needed).
    Parcel* ParcelContaining(ThreadLayout* t, TextIndex index);
    TextIndex OversetStart(ThreadLayout* t);
    // The line holding `index` (composing through it); nil when none. `parcel` and `line` give its place.
    WaxLine* LineAt(TextIndex index, Parcel** parcel = nullptr, size_t* lineIndex = nullptr);
    // Whether a line is one of the layout's, in a parcel that is composed and up to date.
    bool IsCurrent(const WaxLine* line);
    // The line after / before a line in story order (composing as needed).
    WaxLine* NextLine(const WaxLine* line);
    WaxLine* PrevLine(const WaxLine* line);
    // The first line of the thread at `ordinal` (composing as needed); nil when it has none placed.
    WaxLine* FirstLineOfThread(int32 ordinal);
    // Table parts in composition order (composing through the table).
    std::vector<TablePart> TablePartsOf(UID table);

    // Parcel geometry is rebuilt when the layout changed (frames, columns, wrap).
    void CheckLayout();
    // Forgets all composition (damages everything).
    void DamageAll();
    // The frame list now names another story.
    void SetStory(UID story);

    // ITextModelListener
    void TextChanged(const ITextModel* model, TextIndex start, int32 length, int32 delta) override;
    void ModelGoing(const ITextModel* model) override;

    // Statistics for tests and benchmarks: parcels composed since the story layout was made.
    uint64 ComposedParcelCount() const { return fComposedParcels; }
    // Lines broken since the story layout was made (lines kept from an earlier composition do not count).
    uint64 ComposedLineCount() const { return fComposedLines; }
    // Lines of footnotes and cells made to place them (lines they took back unchanged do not count).
    uint64 PlacedFlowLineCount() const { return fPlacedFlowLines; }
    // Counts the text changes the layout heard of (footnote and cell parcels read their starts again after one).
    uint64 TextStamp() const { return fTextStamp; }
    // The primary thread as it stands (nothing checked or composed).
    ThreadLayout* PrimaryAsItStands() const { return fPrimary.get(); }

    struct Impl;

private:
    void Attach();
    void Damage(ThreadLayout* t, TextIndex start, TextIndex changeEnd);
    // Composes the first damaged parcel of the thread; false when it cannot (no story, no text).
    bool ComposeNext(ThreadLayout* t);
    // The ordinal of the thread holding a line of `t` whose text starts at `origin`.
    int32 OrdinalOfLine(const ThreadLayout* t, TextIndex origin);
    void RebuildPrimaryParcels();

    IDataBase* fDB;
    UID fFrameList;
    InterfacePtr<ITextModel> fModel;
    bool fAttached = false;
    bool fGone = false;    // the story went away (its database is closing)
    bool fEnding = false;  // letting go of the threads (their parcels must not ask the story for their starts)
    uint64 fLayoutGen = 0;
    std::pair<double, double> fGrid{0, 0};  // the baseline grid the composition used
    std::unique_ptr<ThreadLayout> fPrimary;
    std::unordered_map<uint64, std::unique_ptr<ThreadLayout>> fThreads;  // by dictionary UID and key
    // The threads by the ordinals they were last found at (may be stale), with their parcels once they have one
    // (a thread keeps its one parcel while it lives).
    struct ThreadEntry {
        ThreadLayout* thread = nullptr;
        Parcel* parcel = nullptr;
    };
    std::vector<ThreadEntry> fByOrdinal;
    // Starts bringing in what a walk over the lines reads of the threads after `ordinal`, a few threads ahead.
    void PrefetchThreadsAfter(int32 ordinal) const;
    std::unordered_map<uint32, ParcelKey> fColumnKeys;  // column UID -> its parcel key (kept across rebuilds)
    std::unique_ptr<Impl> fImpl;
    uint64 fComposedParcels = 0;
    uint64 fComposedLines = 0;
    uint64 fPlacedFlowLines = 0;
    uint64 fTextStamp = 1;
    friend struct Impl;
};

// The composition of a story (nil when it has no frame list or no database).
StoryLayout* GetStoryLayout(const ITextModel* model);
StoryLayout* GetStoryLayout(IDataBase* db, UID frameList);

}  // namespace host::layout
