#include "layout/Wax.h"

#include "base/InputLimits.h"
#include "layout/BlockPool.h"
#include "layout/StoryLayout.h"
#include "objmodel/CPMUnknown.h"
#include "text/IStrand.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <new>

namespace host::layout {

// ---- WaxRun -----------------------------------------------------------------------------------------------------

WaxRun::WaxRun(WaxLine* line, const host::font::GlyphRun& run, TextIndex relStart, double origin)
    : fLine(line),
      fFace(run.face),
      fPointSize(run.pointSize),
      fHorizontalScale(run.horizontalScale),
      fVerticalScale(run.verticalScale),
      fGlyphs(run.glyphs.data()),
      fAdvances(run.advances.data()),
      fX(run.x.empty() ? nullptr : run.x.data()),
      fGlyphCount(static_cast<int32>(run.glyphs.size())),
      fCharCount(run.charCount),
      fRelStart(relStart),
      fOrigin(origin) {}

bool WaxRun::PositionsFollowAdvances(const host::font::GlyphRun& run) {
    for (size_t i = 1; i < run.x.size(); ++i)
        if (run.x[i] != run.x[i - 1] + run.advances[i - 1]) return false;
    return true;
}

double WaxRun::X(size_t n) const { return fX ? fX[n] : Drawn()[2 * static_cast<size_t>(fGlyphCount) + n].Get(); }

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

void WaxRun::AddRef() const { fLine->AddRef(); }
void WaxRun::Release() const { fLine->Release(); }

IWaxLine* WaxRun::QueryWaxLine() const {
    fLine->AddRef();
    return fLine;
}

TextIndex WaxRun::TextOrigin() const { return fLine->TextOrigin() + fRelStart; }

const PMReal* WaxRun::Drawn() const {
    const auto n = static_cast<size_t>(fGlyphCount);
    if (n == 0) return nullptr;
    if (!fDrawn) {
        // Without x positions of its own, the run also keeps each glyph's x from the line's origin (see X).
        fDrawn = std::make_unique<PMReal[]>((fX ? 2 : 3) * n);
        fLine->fRunsDrawn = true;
        double x = fOrigin;
        for (size_t i = 0; i < n; ++i) {
            fDrawn[i] = fAdvances[i];
            fDrawn[n + i] = (fX ? fX[i] : x) - fOrigin;
            if (!fX) fDrawn[2 * n + i] = x;
            x += fAdvances[i];
        }
    }
    return fDrawn.get();
}

const PMReal* WaxRun::GetGlyphWidths() const { return Drawn(); }

const PMReal* WaxRun::GetGlyphXPositions() const {
    const PMReal* drawn = Drawn();
    return drawn ? drawn + fGlyphCount : nullptr;
}

PMMatrix WaxRun::GetGlyphMatrix(int32 n) const {
    if (n < 0 || n >= fGlyphCount) return PMMatrix();
    return PMMatrix(fHorizontalScale, 0, 0, 1, X(static_cast<size_t>(n)), fLine->GetYPosition());
}

PMReal WaxRun::GetTotalWidth(int32 from) const {
    double w = 0;
    for (int32 i = std::max(from, 0); i < fGlyphCount; ++i) w += fAdvances[i];
    return w;
}

PMRect WaxRun::GetBounds() const {
    const double y = fLine->GetYPosition();
    double ascent = fLine->GetAscent(), descent = fLine->GetDescent();
    if (fFace && fPointSize > 0) {
        host::font::FontMetrics m = fFace->Metrics(fPointSize);
        ascent = m.ascent * fVerticalScale;
        descent = m.descent * fVerticalScale;
    }
    return PMRect(fOrigin, y - ascent, fOrigin + GetTotalWidth(0), y + descent);
}

uint32 WaxRun::GetSpaceGlyph(int32 which) const {
    if (which != 0 || !fFace) return 0;
    return fFace->SpaceGlyph();
}

// ---- WaxLine ----------------------------------------------------------------------------------------------------

WaxLine::WaxLine(Parcel* parcel, const host::font::Line& line, double x, double y, double leading,
                 double availableWidth)
    : fParcel(parcel),
      fRelStart(line.first - (parcel ? parcel->start : 0)),
      fKey(parcel ? parcel->key : ParcelKey()),
      fSpan(line.length),
      fX(x + line.origin),
      fY(y),
      fWidth(line.width),
      fAvailable(availableWidth),
      fAscent(line.ascent),
      fDescent(line.descent),
      fLeading(leading) {
    KeepRuns(line);
}

WaxLine::WaxLine(Parcel* parcel, TextIndex first, int32 span, double x, double y, double width, double height)
    : fParcel(parcel),
      fRelStart(first - (parcel ? parcel->start : 0)),
      fKey(parcel ? parcel->key : ParcelKey()),
      fTablePart(true),
      fSpan(span),
      fX(x),
      fY(y),
      fWidth(width),
      fAvailable(width),
      fAscent(height),
      fDescent(0),
      fLeading(height) {}

void WaxLine::KeepRuns(const host::font::Line& line) {
    if (line.runs.empty()) return;
    // Runs, then the advances and the x positions that do not follow from them, then the glyph ids.
    // Whether each run keeps x positions (the first runs' answers remembered: few lines have more).
    constexpr size_t kRemembered = 64;
    std::bitset<kRemembered> follow;
    auto follows = [&](size_t i) {
        return i < kRemembered ? follow[i] : WaxRun::PositionsFollowAdvances(line.runs[i]);
    };
    size_t glyphs = 0, placed = 0;
    for (size_t i = 0; i < line.runs.size(); ++i) {
        const auto& r = line.runs[i];
        const bool f = WaxRun::PositionsFollowAdvances(r);
        if (i < kRemembered) follow[i] = f;
        glyphs += r.glyphs.size();
        if (!f) placed += r.glyphs.size();
    }
    static_assert(sizeof(WaxRun) % alignof(double) == 0 && alignof(WaxRun) >= alignof(double));
    auto* block = static_cast<std::byte*>(::operator new(line.runs.size() * sizeof(WaxRun) +
                                                         (glyphs + placed) * sizeof(double) + glyphs * sizeof(uint32)));
    fRuns = reinterpret_cast<WaxRun*>(block);
    auto* advances = reinterpret_cast<double*>(block + line.runs.size() * sizeof(WaxRun));
    double* xs = advances + glyphs;
    auto* ids = reinterpret_cast<uint32*>(xs + placed);
    for (size_t i = 0; i < line.runs.size(); ++i) {
        const auto& r = line.runs[i];
        const size_t n = r.glyphs.size();
        host::font::GlyphRun kept = r;
        auto keep = [n](auto& view, auto*& to) {
            std::copy(view.begin(), view.end(), to);
            view = {to, n};
            to += n;
        };
        keep(kept.advances, advances);
        keep(kept.glyphs, ids);
        if (follows(i))
            kept.x = {};
        else
            keep(kept.x, xs);
        new (fRuns + fRunCount) WaxRun(this, kept, r.firstIndex - line.first, r.x.empty() ? 0.0 : r.x.front());
        ++fRunCount;
    }
}

WaxLine::~WaxLine() {
    // A run holds nothing to drop until drawing asked for its arrays: most lines are dropped without reading
    // their runs again.
    if (fRunsDrawn)
        for (int32 i = 0; i < fRunCount; ++i) fRuns[i].~WaxRun();
    ::operator delete(static_cast<void*>(fRuns));
}

namespace {

// Made once and never destroyed: a line may be released while the program's statics are going.
BlockPool& LinePool() {
    static auto* pool = new BlockPool(sizeof(WaxLine));
    return *pool;
}

}  // namespace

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

TextIndex WaxLine::TextOrigin() const { return fParcel ? fParcel->Start() + fRelStart : fRelStart; }

void WaxLine::SetTextOrigin(TextIndex origin) { fRelStart = fParcel ? origin - fParcel->Start() : origin; }

ParcelKey WaxLine::GetParcelKey() const { return fKey; }

IWaxRun* WaxLine::QueryRun(int32 n) const {
    if (n < 0 || n >= fRunCount) return nullptr;
    AddRef();
    return const_cast<WaxRun*>(&fRuns[n]);
}

bool16 WaxLine::IsLastRun(const IWaxRun* run) const {
    return run && fRunCount > 0 && static_cast<const IWaxRun*>(&fRuns[fRunCount - 1]) == run;
}

ITextModel* WaxLine::QueryTextModel() const {
    if (fParcel && fParcel->thread && fParcel->thread->story) {
        ITextModel* m = fParcel->thread->story->LoadedModel();
        if (m) m->AddRef();
        return m;
    }
    if (!fModel) return nullptr;
    return static_cast<ITextModel*>(fModel->QueryInterface(IID_ITEXTMODEL));
}

IWaxStrand* WaxLine::QueryWaxStrand() const {
    if (!fParcel) return nullptr;
    InterfacePtr<ITextModel> model(QueryTextModel());
    return model ? static_cast<IWaxStrand*>(model->QueryStrand(kWaxStrandBoss, IID_IWAXSTRAND)) : nullptr;
}

PMRect WaxLine::GetBounds() const { return PMRect(fX, fY - fAscent, fX + fWidth, fY + fDescent); }
PMLineSeg WaxLine::GetLineSeg() const { return PMLineSeg(fX, fY - fAscent, fX + fWidth, fY + fDescent); }

void WaxLine::MoveTo(Parcel* parcel, TextIndex origin, double x, double y, double leading) {
    fParcel = parcel;
    fKey = parcel ? parcel->key : ParcelKey();
    fModel.reset();  // the parcel names the story again
    fRelStart = parcel ? origin - parcel->Start() : origin;
    fX = x;
    fY = y;
    fLeading = leading;
}

void WaxLine::LeaveParcel() {
    if (!fParcel || fRefCount == 1) return;
    if (fParcel->thread && fParcel->thread->story) {
        if (ITextModel* m = fParcel->thread->story->LoadedModel())
            fModel.reset(static_cast<IPMUnknown*>(m->QueryInterface(IID_IUNKNOWN)));
    }
    fRelStart += fParcel->Start();
    fParcel = nullptr;
}

// ---- The wax strand and its iterator -----------------------------------------------------------------------------

namespace {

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
    IWaxLine* Step(bool forward) {
        StoryLayout* layout = LayoutOfCurrent();
        if (!layout || !fCurrent) return nullptr;
        WaxLine* next = forward ? layout->NextLine(fCurrent.get()) : layout->PrevLine(fCurrent.get());
        if (!next) return nullptr;
        const TextIndex a = fCurrent->TextOrigin(), b = next->TextOrigin();
        if (!Progresses(*fCurrent, a, *next, b, forward)) return nullptr;  // stays on the current line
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

    std::unique_ptr<IWaxIterator> NewWaxIterator() const override {
        InterfacePtr<ITextModel> model;
        LayoutOfStrand(this, &model);
        return std::make_unique<WaxIterator>(model);
    }
    ITextModel* QueryTextModel() const override {
        InterfacePtr<IStrand> strand(this, UseDefaultIID());
        return strand ? strand->QueryTextModel() : nullptr;
    }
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
