/*
 * Keeps a composed line's glyph runs compactly in one pooled block and reads them back through
 * lazily made views. A WaxLine's constructor has the shared RunPacker plan how each run is kept,
 * then writes the KeptRun headers followed by each run's packed data. WaxRun views over the kept
 * runs are made on the first query; they decode the packing on read and cache widths, positions
 * and ids in one buffer. A view's reference count is its line's, so views live exactly as long as
 * the line. WaxStrand reaches a story's layout through its text model and hands out a WaxIterator,
 * which steps from line to line and refuses any step that does not move through the text.
 */
#include "layout/Wax.h"

#include "base/InputLimits.h"
#include "layout/BlockPool.h"
#include "layout/StoryLayout.h"
#include "objmodel/CPMUnknown.h"
#include "text/IStrand.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>

namespace host::layout {

// ---- WaxRun -----------------------------------------------------------------------------------------------------

KeptRun::KeptRun(const host::font::GlyphRun& run, TextIndex relStart, double origin, const std::byte* data,
                 Packing packing)
    : face(run.face),
      pointSize(run.pointSize),
      horizontalScale(run.horizontalScale),
      verticalScale(run.verticalScale),
      origin(origin),
      data(data),
      glyphCount(static_cast<int32>(run.glyphs.size())),
      charCount(run.charCount),
      relStart(relStart),
      packing(packing) {}

// The data goes in this order: x positions when placed, then either the distinct advances or one
// advance per glyph, then 2 or 4 bytes of id per glyph, then 2 bytes of cluster per glyph when
// kept, then one index byte per glyph when advances are packed. The total is rounded up so the
// next run's doubles stay aligned. For example, 10 glyphs, not placed, 3 distinct advances, narrow
// ids and no clusters take 24 + 20 + 10 = 54 bytes, rounded to 56.
size_t KeptRun::Packing::Bytes(size_t glyphs) const {
    const size_t doubles = (placed ? glyphs : 0) + (advances ? advances : glyphs);
    const size_t bytes =
        doubles * sizeof(double) + glyphs * (wideIds ? 4 : 2) + (clusters ? glyphs * 2 : 0) + (advances ? glyphs : 0);
    return (bytes + alignof(double) - 1) / alignof(double) * alignof(double);
}

// True when each x is the previous x plus the previous advance, so positions can be rebuilt from
// the origin alone; runs of zero or one glyph qualify.
bool KeptRun::PositionsFollowAdvances(const host::font::GlyphRun& run) {
    for (size_t i = 1; i < run.x.size(); ++i)
        if (run.x[i] != run.x[i - 1] + run.advances[i - 1]) return false;
    return true;
}

// Clusters are dropped when each glyph's offset is its own index and glyphs match characters one
// to one, since Cluster(i) then answers i. For example, 3 glyphs for 3 characters at offsets 0, 1,
// 2 are dropped, while a ligature of 2 glyphs for 3 characters keeps them. Offsets outside
// 0..0xFFFF cannot be stored in 16 bits, so those clusters are not kept.
bool KeptRun::KeepsClusters(const host::font::GlyphRun& run) {
    if (run.clusters.size() != run.glyphs.size()) return false;
    bool pairs = run.glyphs.size() == static_cast<size_t>(run.charCount);
    for (size_t i = 0; i < run.clusters.size(); ++i) {
        const TextIndex offset = run.clusters[i] - run.firstIndex;
        if (offset < 0 || offset > 0xFFFF) return false;
        pairs = pairs && offset == static_cast<TextIndex>(i);
    }
    return !pairs;
}

// Packed advances are looked up through the index bytes, which follow the cluster area; that area
// takes 2 bytes per glyph only when clusters are kept.
double KeptRun::Advance(size_t i) const {
    const double* advances = Advances();
    if (!packing.advances) return advances[i];
    const auto* index = reinterpret_cast<const uint8*>(Clusters() + (packing.clusters ? Count() * 2 : 0));
    return advances[index[i]];
}

int32 KeptRun::Cluster(size_t i) const {
    if (!packing.clusters) return static_cast<int32>(i);
    return reinterpret_cast<const uint16*>(Clusters())[i];
}

// A narrow 0xFFFF is how Write stores kNoGlyph. A real glyph 0xFFFF gives most = 0x10000 in Plan
// and so forces wide ids, which keeps this mapping unambiguous.
uint32 KeptRun::Id(size_t i) const {
    if (packing.wideIds) return reinterpret_cast<const uint32*>(Ids())[i];
    const uint16 id = reinterpret_cast<const uint16*>(Ids())[i];
    return id == 0xFFFF ? IWaxGlyphs::kNoGlyph : id;
}

// ---- WaxRun -----------------------------------------------------------------------------------------------------

double WaxRun::X(size_t n) const { return fRun->packing.placed ? fRun->Xs()[n] : Drawn()[2 * fRun->Count() + n].Get(); }

// One view answers for five interfaces, and each answer holds a reference on the owning line.
IPMUnknown* WaxRun::QueryInterface(PMIID iid) const {
    IPMUnknown* r = nullptr;
    auto* self = const_cast<WaxRun*>(this);
    if (iid == IID_IWAXRUN || iid == IID_IUNKNOWN)
        r = static_cast<IWaxRun*>(self);
    else if (iid == IID_IWAXGLYPHS)
        r = static_cast<IWaxGlyphs*>(self);
    else if (iid == IID_IGLYPHBOUNDS)
        r = static_cast<IGlyphBounds*>(self);
    else if (iid == IID_ITEXTONPATH)
        r = static_cast<ITextOnPath*>(self);
    else if (iid == IID_IWAXRENDERDATA)
        r = static_cast<IWaxRenderData*>(self);
    if (r) AddRef();
    return r;
}

// Views sit in their line's array and are freed with it, so counting on the line keeps a queried
// view valid.
void WaxRun::AddRef() const { fLine->AddRef(); }
void WaxRun::Release() const { fLine->Release(); }

IWaxLine* WaxRun::QueryWaxLine() const {
    fLine->AddRef();
    return fLine;
}

TextIndex WaxRun::TextOrigin() const { return fLine->TextOrigin() + fRun->relStart; }

// Built once, on the first read, into one buffer. It holds n widths, then n x offsets from the
// run's origin, then, when no x is kept, n absolute x values, and after DrawnReals() reals, n ids.
// For example, with origin 100 and advances 5 and 6, the offsets are 0 and 5 and the absolute
// positions 100 and 105.
const PMReal* WaxRun::Drawn() const {
    const size_t n = fRun->Count();
    // An empty run has no buffer, so every getter below answers null for it.
    if (n == 0) return nullptr;
    auto* widths = reinterpret_cast<PMReal*>(fDrawn.get());
    if (!widths) {
        const size_t reals = DrawnReals();
        fDrawn.reset(new std::byte[reals * sizeof(PMReal) + n * sizeof(uint32)]);
        widths = reinterpret_cast<PMReal*>(fDrawn.get());
        PMReal* fromRun = widths + n;
        PMReal* fromLine = fromRun + n;  // when the run keeps no x positions
        auto* ids = reinterpret_cast<uint32*>(widths + reals);
        const double* kept = fRun->Xs();
        const double origin = fRun->origin;
        double x = origin;
        for (size_t i = 0; i < n; ++i) {
            const double advance = fRun->Advance(i);
            widths[i] = advance;
            fromRun[i] = (kept ? kept[i] : x) - origin;
            if (!kept) fromLine[i] = x;
            x += advance;
            ids[i] = fRun->Id(i);
        }
    }
    return widths;
}

const uint32* WaxRun::GetGlyphIDs() const {
    const PMReal* drawn = Drawn();
    return drawn ? reinterpret_cast<const uint32*>(drawn + DrawnReals()) : nullptr;
}

const PMReal* WaxRun::GetGlyphWidths() const { return Drawn(); }

// These are offsets from the run's origin, not line positions.
const PMReal* WaxRun::GetGlyphXPositions() const {
    const PMReal* drawn = Drawn();
    return drawn ? drawn + fRun->Count() : nullptr;
}

// An index out of range gives the identity matrix; y is the line's baseline.
PMMatrix WaxRun::GetGlyphMatrix(int32 n) const {
    if (n < 0 || n >= fRun->glyphCount) return PMMatrix();
    return PMMatrix(fRun->horizontalScale, 0, 0, 1, X(static_cast<size_t>(n)), fLine->GetYPosition());
}

// A negative start counts from 0, and a start past the last glyph gives 0.
PMReal WaxRun::GetTotalWidth(int32 from) const {
    double w = 0;
    for (int32 i = std::max(from, 0); i < fRun->glyphCount; ++i) w += fRun->Advance(static_cast<size_t>(i));
    return w;
}

int32 WaxRun::GetGlyphCluster(int32 n) const {
    return n < 0 || n >= fRun->glyphCount ? -1 : fRun->Cluster(static_cast<size_t>(n));
}

// The face's metrics, scaled vertically, take the place of the line's ascent and descent when the
// run has a face and a positive size.
PMRect WaxRun::GetBounds() const {
    const double y = fLine->GetYPosition();
    double ascent = fLine->GetAscent(), descent = fLine->GetDescent();
    const KeptRun& r = *fRun;
    if (r.face && r.pointSize > 0) {
        host::font::FontMetrics m = r.face->Metrics(r.pointSize);
        ascent = m.ascent * r.verticalScale;
        descent = m.descent * r.verticalScale;
    }
    return PMRect(r.origin, y - ascent, r.origin + GetTotalWidth(0), y + descent);
}

// Only index 0 has a space glyph; any other index, or a run without a face, answers 0.
uint32 WaxRun::GetSpaceGlyph(int32 which) const {
    if (which != 0 || !fRun->face) return 0;
    return fRun->face->SpaceGlyph();
}

// ---- WaxLine ----------------------------------------------------------------------------------------------------

WaxLine::WaxLine(Parcel* parcel, const host::font::Line& line, double x, double y, double leading,
                 double availableWidth)
    : fParcel(parcel),
      fRelStart(line.first - (parcel ? parcel->start : 0)),
      fSpan(line.length),
      fKey(parcel ? parcel->key : ParcelKey()),
      fX(x + line.origin),
      fY(y),
      fWidth(line.width),
      fAvailable(availableWidth),
      fAscent(line.ascent),
      fDescent(line.descent),
      fLeading(leading) {
    KeepRuns(line);
}

// A line for a table part keeps no runs; its height serves as both ascent and leading, with no
// descent.
WaxLine::WaxLine(Parcel* parcel, TextIndex first, int32 span, double x, double y, double width, double height)
    : fParcel(parcel),
      fRelStart(first - (parcel ? parcel->start : 0)),
      fSpan(span),
      fKey(parcel ? parcel->key : ParcelKey()),
      fTablePart(true),
      fX(x),
      fY(y),
      fWidth(width),
      fAvailable(width),
      fAscent(height),
      fDescent(0),
      fLeading(height) {}

namespace {

// Packing a line's runs: each run's advances as its distinct values and an index per glyph, when that is smaller
// (a line sets the same glyph at the same size and spacing many times: a few dozen distinct advances serve
// it), found through a small table kept between lines; glyph ids in 16 bits unless one needs more.
class RunPacker {
public:
    // The packer of the lines being made (wax lines are made by composition, on one thread).
    static RunPacker& Shared() {
        // Never destroyed; its buffers grow to the largest line seen and are reused for every
        // later line.
        static auto* const packer = new RunPacker();
        return *packer;
    }

    // Works out how each run of `line` is kept; answers the bytes they take.
    size_t Plan(const host::font::Line& line) {
        size_t glyphs = 0;
        for (const auto& r : line.runs) glyphs += r.glyphs.size();
        // The shared buffers must be big enough before Distinct writes into them.
        Reserve(glyphs, line.runs.size());
        // Planning a line discards the previous plan, so each Write must follow the Plan of its
        // own line.
        fPackings.clear();
        fDistinctUsed = fIndexUsed = 0;
        size_t bytes = 0;
        for (const auto& r : line.runs) {
            KeptRun::Packing p;
            p.placed = !KeptRun::PositionsFollowAdvances(r);
            uint32 most = 0;  // the largest id + 1, kNoGlyph's wrapping to 0: past 16 bits only for wide ids
            for (uint32 id : r.glyphs) most = std::max(most, id + 1);
            p.wideIds = most > 0xFFFF;
            p.clusters = KeptRun::KeepsClusters(r);
            // Distinct fills the shared buffers at the running offsets, which StartWriting rewinds
            // for Write to read back in the same order.
            p.advances = Distinct(r.advances);
            fPackings.push_back(p);
            bytes += p.Bytes(r.glyphs.size());
        }
        return bytes;
    }

    const KeptRun::Packing& PackingOf(size_t i) const { return fPackings[i]; }
    // Must come between Plan and the first Write, because Plan left the offsets at the end of what
    // it stored.
    void StartWriting() { fDistinctUsed = fIndexUsed = 0; }
    // Writes run `i` of the line last planned at `to` (runs in order, after StartWriting).
    void Write(size_t i, const host::font::GlyphRun& r, std::byte* to) {
        const KeptRun::Packing& p = fPackings[i];
        const size_t n = r.glyphs.size();
        auto* doubles = reinterpret_cast<double*>(to);
        // Positions are kept only when they cannot be rebuilt from the advances.
        if (p.placed) doubles = std::copy(r.x.begin(), r.x.end(), doubles);
        if (p.advances) {
            doubles = std::copy_n(fDistinct.get() + fDistinctUsed, p.advances, doubles);
            fDistinctUsed += p.advances;
        } else {
            doubles = std::copy(r.advances.begin(), r.advances.end(), doubles);
        }
        auto* ids = reinterpret_cast<std::byte*>(doubles);
        if (p.wideIds) {
            std::copy(r.glyphs.begin(), r.glyphs.end(), reinterpret_cast<uint32*>(ids));
        } else {
            auto* narrow = reinterpret_cast<uint16*>(ids);
            // Narrow ids are known to fit in 16 bits, because Plan's maximum stayed at or below
            // 0xFFFF.
            for (size_t g = 0; g < n; ++g) narrow[g] = static_cast<uint16>(r.glyphs[g]);  // kNoGlyph as 0xFFFF
        }
        std::byte* after = ids + n * (p.wideIds ? 4 : 2);
        if (p.clusters) {
            auto* clusters = reinterpret_cast<uint16*>(after);
            // KeepsClusters already checked that every offset fits in 0..0xFFFF.
            for (size_t g = 0; g < n; ++g) clusters[g] = static_cast<uint16>(r.clusters[g] - r.firstIndex);
            after += n * 2;
        }
        if (p.advances) {
            // One byte per glyph, as Distinct refuses more than 255 distinct values.
            std::copy_n(fIndex.get() + fIndexUsed, n, reinterpret_cast<uint8*>(after));
            fIndexUsed += n;
        }
    }

private:
    struct Slot {
        uint64_t bits = 0;
        uint32 stamp = 0;
        uint32 index = 0;
    };
    // The hash keeps the top 9 of 64 bits (64 − 55), which gives slots 0..511. With at most 255
    // entries the table is never more than half full, so linear probing always reaches a free
    // slot.
    static constexpr size_t kSlots = 512;  // at most half full: 255 distinct advances
    static constexpr size_t kMostDistinct = 255;

    // The buffers only ever grow. A run cannot have more distinct advances than glyphs, nor more
    // than 255 under packing, which bounds the distinct buffer.
    void Reserve(size_t glyphs, size_t runs) {
        if (glyphs > fIndexRoom) {
            fIndex = std::make_unique_for_overwrite<uint8[]>(glyphs);
            fIndexRoom = glyphs;
        }
        const size_t distinct = std::min(glyphs, runs * kMostDistinct);
        if (distinct > fDistinctRoom) {
            fDistinct = std::make_unique_for_overwrite<double[]>(distinct);
            fDistinctRoom = distinct;
        }
    }

    // The run's distinct advances (after those of the runs before, with an index per glyph), or 0 when one
    // advance per glyph takes less room.
    uint16 Distinct(std::span<const double> advances) {
        // Slots stamped for an earlier run count as empty, so raising the stamp clears the table
        // without touching it; only when the stamp wraps to 0 are the slots really wiped.
        if (++fStamp == 0) {  // the stamps went round: forget every slot
            fSlots.fill(Slot{});
            fStamp = 1;
        }
        double* distinct = fDistinct.get() + fDistinctUsed;
        uint8* index = fIndex.get() + fIndexUsed;
        uint32 count = 0;
        for (size_t i = 0; i < advances.size(); ++i) {
            const auto bits = std::bit_cast<uint64_t>(advances[i]);
            // Fibonacci hashing on the advance's bit pattern, so equal values meet in one slot;
            // 0.0 and -0.0 count as different.
            size_t h = static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 55);
            while (fSlots[h].stamp == fStamp && fSlots[h].bits != bits) h = (h + 1) % kSlots;
            Slot& slot = fSlots[h];
            if (slot.stamp != fStamp) {
                // A 256th distinct value would not fit a byte index. Giving up leaves the used
                // offsets unchanged, so whatever was stored is overwritten by the next run.
                if (count == kMostDistinct) return 0;
                slot = Slot{bits, fStamp, count};
                distinct[count++] = advances[i];
            }
            index[i] = static_cast<uint8>(slot.index);
        }
        const size_t n = advances.size();
        // Packing pays only if count·8 + n < n·8. For example, 10 glyphs with 3 distinct advances
        // take 34 bytes against 80 and are packed; 9 distinct take 82 bytes and are not. An empty
        // run answers 0.
        if (count * sizeof(double) + n >= n * sizeof(double)) return 0;
        fDistinctUsed += count;
        fIndexUsed += n;
        return static_cast<uint16>(count);
    }

    std::vector<KeptRun::Packing> fPackings;
    std::unique_ptr<double[]> fDistinct;  // the runs' distinct advances, one run after the other
    std::unique_ptr<uint8[]> fIndex;      // the runs' advance indices, one run after the other
    size_t fDistinctRoom = 0, fIndexRoom = 0, fDistinctUsed = 0, fIndexUsed = 0;
    std::array<Slot, kSlots> fSlots{};
    uint32 fStamp = 0;
};

}  // namespace

// Header size and alignment keep the data after the headers aligned for doubles.
void WaxLine::KeepRuns(const host::font::Line& line) {
    if (line.runs.empty()) return;
    RunPacker& packer = RunPacker::Shared();
    static_assert(sizeof(KeptRun) % alignof(double) == 0 && alignof(KeptRun) >= alignof(double));
    const size_t bytes = line.runs.size() * sizeof(KeptRun) + packer.Plan(line);
    // All runs share one block, whose size is kept for SizedBlocks::Free.
    auto* block = static_cast<std::byte*>(SizedBlocks::Allocate(bytes));
    fBlockBytes = static_cast<uint32>(bytes);
    fRuns = reinterpret_cast<KeptRun*>(block);
    std::byte* data = block + line.runs.size() * sizeof(KeptRun);
    packer.StartWriting();
    for (size_t i = 0; i < line.runs.size(); ++i) {
        const auto& r = line.runs[i];
        const KeptRun::Packing& p = packer.PackingOf(i);
        packer.Write(i, r, data);
        // relStart is relative to the line's first character; the origin is the first x, or 0 for
        // a run without glyphs.
        new (fRuns + fRunCount) KeptRun(r, r.firstIndex - line.first, r.x.empty() ? 0.0 : r.x.front(), data, p);
        ++fRunCount;
        data += p.Bytes(r.glyphs.size());
    }
}

WaxLine::~WaxLine() {
    // Kept runs hold nothing to drop: most lines are dropped without reading their runs again.
    if (WaxRun* views = fExtras ? fExtras->views : nullptr) {
        // The views were placement-constructed in raw memory, so each is destroyed by hand before
        // the memory goes.
        for (int32 i = 0; i < fRunCount; ++i) views[i].~WaxRun();
        ::operator delete(static_cast<void*>(views));
    }
    SizedBlocks::Free(fRuns, fBlockBytes);
}

WaxLine::Extras& WaxLine::Extra() const {
    if (!fExtras) fExtras = std::make_unique<Extras>();
    return *fExtras;
}

// Made on the first run query and kept until the line is destroyed; lines never queried pay
// nothing.
WaxRun* WaxLine::Views() const {
    if (fRunCount == 0) return nullptr;
    Extras& extra = Extra();
    if (!extra.views) {
        auto* views = static_cast<WaxRun*>(::operator new(static_cast<size_t>(fRunCount) * sizeof(WaxRun)));
        auto* self = const_cast<WaxLine*>(this);
        for (int32 i = 0; i < fRunCount; ++i) new (views + i) WaxRun(self, &fRuns[i]);
        extra.views = views;
    }
    return extra.views;
}

namespace {

// Two cache lines: a line's block in the pool starts on one (the pool's chunks are aligned, its blocks a multiple
// of a cache line), so that walking or dropping a line reads one line of memory.
static_assert(sizeof(WaxLine) % SizedBlocks::kLine == 0);

// Made once and never destroyed: a line may be released while the program's statics are going.
BlockPool& LinePool() {
    static auto* pool = new BlockPool(sizeof(WaxLine));
    return *pool;
}

}  // namespace

// Only objects of exactly WaxLine's size come from the pool; any other size goes to the global
// allocator, and delete routes the same way.
void* WaxLine::operator new(std::size_t size) {
    return size == sizeof(WaxLine) ? LinePool().Allocate() : ::operator new(size);
}

void WaxLine::operator delete(void* block, std::size_t size) noexcept {
    if (size == sizeof(WaxLine))
        LinePool().Free(block);
    else
        ::operator delete(block);
}

IPMUnknown* WaxLine::QueryInterface(PMIID iid) const {
    IPMUnknown* r = nullptr;
    auto* self = const_cast<WaxLine*>(this);
    if (iid == IID_IWAXLINE || iid == IID_IUNKNOWN)
        r = static_cast<IWaxLine*>(self);
    else if (iid == IID_IWAXLINESHAPE)
        r = static_cast<IWaxLineShape*>(self);
    if (r) AddRef();
    return r;
}

// Inside a parcel the origin is relative to the parcel's start, so moving that start shifts every
// line without touching the lines.
TextIndex WaxLine::TextOrigin() const { return fParcel ? fParcel->Start() + fRelStart : fRelStart; }

void WaxLine::SetTextOrigin(TextIndex origin) { fRelStart = fParcel ? origin - fParcel->Start() : origin; }

ParcelKey WaxLine::GetParcelKey() const { return fKey; }

// The reference taken here is the line's, and the view's Release drops it again.
IWaxRun* WaxLine::QueryRun(int32 n) const {
    if (n < 0 || n >= fRunCount) return nullptr;
    WaxRun* views = Views();
    AddRef();
    return &views[n];
}

// False when no view was ever made, since then no run can have been handed out.
bool16 WaxLine::IsLastRun(const IWaxRun* run) const {
    const WaxRun* views = fExtras ? fExtras->views : nullptr;
    return run && views && fRunCount > 0 && static_cast<const IWaxRun*>(&views[fRunCount - 1]) == run;
}

// The parcel's story comes first; without one, the model kept by LeaveParcel is used.
ITextModel* WaxLine::QueryTextModel() const {
    if (fParcel && fParcel->thread && fParcel->thread->story) {
        ITextModel* m = fParcel->thread->story->LoadedModel();
        if (m) m->AddRef();
        return m;
    }
    if (!fExtras || !fExtras->model) return nullptr;
    return static_cast<ITextModel*>(fExtras->model->QueryInterface(IID_ITEXTMODEL));
}

IWaxStrand* WaxLine::QueryWaxStrand() const {
    if (!fParcel) return nullptr;
    InterfacePtr<ITextModel> model(QueryTextModel());
    return model ? static_cast<IWaxStrand*>(model->QueryStrand(kWaxStrandBoss, IID_IWAXSTRAND)) : nullptr;
}

// fY is the baseline: the line spans from ascent above it to descent below it.
PMRect WaxLine::GetBounds() const { return PMRect(fX, fY - fAscent, fX + fWidth, fY + fDescent); }
PMLineSeg WaxLine::GetLineSeg() const { return PMLineSeg(fX, fY - fAscent, fX + fWidth, fY + fDescent); }

void WaxLine::MoveTo(Parcel* parcel, TextIndex origin, double x, double y, double leading) {
    fParcel = parcel;
    fKey = parcel ? parcel->key : ParcelKey();
    // The model kept by LeaveParcel is dropped, because the new parcel leads to the story again.
    if (fExtras) fExtras->model.reset();  // the parcel names the story again
    fRelStart = parcel ? origin - parcel->Start() : origin;
    fX = x;
    fY = y;
    fLeading = leading;
}

// Only when others still hold the line does it keep its story's model and make its origin
// absolute, so TextOrigin and QueryTextModel no longer go through the parcel.
void WaxLine::LeaveParcel() {
    if (!fParcel || fRefCount == 1) return;
    if (fParcel->thread && fParcel->thread->story) {
        if (ITextModel* m = fParcel->thread->story->LoadedModel())
            Extra().model.reset(static_cast<IPMUnknown*>(m->QueryInterface(IID_IUNKNOWN)));
    }
    fRelStart += fParcel->Start();
    fParcel = nullptr;
}

// ---- The wax strand and its iterator -----------------------------------------------------------------------------

namespace {

// The model is handed out even when the story has no layout; a strand without a model gives
// neither.
StoryLayout* LayoutOfStrand(const IPMUnknown* strandObject, InterfacePtr<ITextModel>* modelOut) {
    InterfacePtr<IStrand> strand(strandObject, UseDefaultIID());
    if (!strand) return nullptr;
    InterfacePtr<ITextModel> model(strand->QueryTextModel());
    if (!model) return nullptr;
    StoryLayout* layout = GetStoryLayout(model);
    if (modelOut) *modelOut = model;
    return layout;
}

class WaxIterator final : public IWaxIterator {
public:
    explicit WaxIterator(const InterfacePtr<ITextModel>& model) : fModel(model) {}

    // Starting a walk resets the count of steps taken without moving.
    IWaxLine* GetFirstWaxLine(TextIndex index) override {
        StoryLayout* layout = Layout();
        fCurrent.reset();
        fStill = 0;
        if (!layout) return nullptr;
        if (WaxLine* line = layout->LineAt(index)) {
            line->AddRef();
            fCurrent.reset(line);
        }
        return fCurrent.get();
    }
    IWaxLine* GetNextWaxLine() override { return Step(true); }
    IWaxLine* GetPrevWaxLine() override { return Step(false); }
    IWaxLine* GetCurrentWaxLine() const override { return fCurrent.get(); }

private:
    StoryLayout* Layout() const { return fModel ? GetStoryLayout(fModel) : nullptr; }
    // The layout of the current line: the one holding it when it still has a parcel of the walk's story (no
    // look-up through the database on every step).
    StoryLayout* LayoutOfCurrent() const {
        const Parcel* p = fCurrent ? fCurrent->GetParcel() : nullptr;
        StoryLayout* layout = p && p->thread ? p->thread->story : nullptr;
        return layout && layout->LoadedModel() == fModel.get() ? layout : Layout();
    }
    // A step is refused, and the current line kept, when no neighbour exists or the neighbour does
    // not move on through the text.
    IWaxLine* Step(bool forward) {
        StoryLayout* layout = LayoutOfCurrent();
        if (!layout || !fCurrent) return nullptr;
        WaxLine* next = forward ? layout->NextLine(fCurrent.get()) : layout->PrevLine(fCurrent.get());
        if (!next) return nullptr;
        const TextIndex a = fCurrent->TextOrigin(), b = next->TextOrigin();
        if (!Progresses(*fCurrent, a, *next, b, forward)) return nullptr;  // stays on the current line
        // Counts consecutive steps that stay at one text origin; any real move resets it.
        fStill = b == a ? fStill + 1 : 0;
        next->AddRef();
        fCurrent.reset(next);
        return fCurrent.get();
    }

    // Every step moves through the text, so that no walk over the lines can go round in circles, whatever the
    // layout holds. Only the parts of a table before its last hold no text and share its start: a walk may stay
    // at one text position for as many steps as a document may have frames, no more.
    // `a` and `b` are the lines' text origins.
    bool Progresses(const WaxLine& from, TextIndex a, const WaxLine& to, TextIndex b, bool forward) const {
        // Forward, the next line must start at or after the current line's end; backward, the
        // earlier line must end at or before the current start. For example, a line at 100 with
        // span 20 may step to 120. A textless table part at 50 may step to another line at 50, up
        // to kMostFrames times in a row.
        const bool ordered = forward ? b >= a + from.GetTextSpan() : b + to.GetTextSpan() <= a;
        const bool textless = forward ? from.GetTextSpan() == 0 : to.GetTextSpan() == 0;
        return ordered && (a != b || (textless && fStill < host::limits::kMostFrames));
    }

    InterfacePtr<ITextModel> fModel;
    InterfacePtr<WaxLine> fCurrent;
    int32 fStill = 0;  // steps taken without moving through the text
};

class WaxStrand final : public CPMUnknown<IWaxStrand> {
public:
    explicit WaxStrand(IPMUnknown* boss) : CPMUnknown<IWaxStrand>(boss) {}

    // Without a model the iterator still comes back, but every call on it answers null.
    std::unique_ptr<IWaxIterator> NewWaxIterator() const override {
        InterfacePtr<ITextModel> model;
        LayoutOfStrand(this, &model);
        return std::make_unique<WaxIterator>(model);
    }
    ITextModel* QueryTextModel() const override {
        InterfacePtr<IStrand> strand(this, UseDefaultIID());
        return strand ? strand->QueryTextModel() : nullptr;
    }
    // The returned line carries a reference the caller must release.
    IWaxLine* QueryWaxLine(TextIndex index) const override {
        StoryLayout* layout = LayoutOfStrand(this, nullptr);
        WaxLine* line = layout ? layout->LineAt(index) : nullptr;
        if (line) line->AddRef();
        return line;
    }
};

}  // namespace

CREATE_PMINTERFACE(WaxStrand, kWaxStrandImpl);

}  // namespace host::layout
