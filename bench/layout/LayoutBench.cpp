// Composition benchmarks.
//   BM_ComposeBook: composing the sample book (examples/sample-book.json) from scratch, lines per second, with
//     the word cache warm and cold.
//   BM_PangoBook: Pango laying out the same paragraphs at the same widths with the same fonts (a comparison).
//   BM_TrackOneParagraph: changing the tracking of one paragraph on page 1, or on the last page, then asking
//     for its line count; local recomposition makes both cost about the same, a small part of BM_ComposeBook.
#include "bench/common/LineCounters.h"
#include "desc/DocumentDescription.h"
#include "font/WordCache.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ITextFrame.h"
#include "layout/IWaxStrand.h"
#include "layout/StoryLayout.h"
#include "support/HostSession.h"
#include "text/AttributeBossList.h"
#include "text/IComposeScanner.h"
#include "text/IStoryThreads.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include "bench/common/PangoSupport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// One session with the sample book, shared by the benchmarks of this program.
struct Book {
    std::unique_ptr<HostSession> session;
    host::desc::Built built;
    IDataBase* db = nullptr;
    std::vector<InterfacePtr<ITextModel>> stories;
    UID main;  // the story with the most text

    Book() {
        session = std::make_unique<HostSession>();
        std::string message;
        const std::string path = std::string(CORVANE_SOURCE_DIR) + "/examples/sample-book.json";
        if (host::desc::ReadFile(path, &built, &message) != kSuccess) {
            std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), message.c_str());
            std::abort();
        }
        db = built.document.GetDataBase();
        int32 longest = -1;
        for (const auto& [name, uid] : built.stories) {
            stories.emplace_back(db, uid, UseDefaultIID());
            if (stories.back()->TotalLength() > longest) {
                longest = stories.back()->TotalLength();
                main = uid;
            }
        }
    }

    // Composes every story from scratch; returns the number of lines composed.
    int64 ComposeAll() {
        int64 lines = 0;
        for (auto& model : stories) {
            host::layout::StoryLayout* layout = host::layout::GetStoryLayout(model);
            if (!layout) continue;
            layout->DamageAll();
            layout->ComposeEverything();
            lines += CountLines(model);
        }
        return lines;
    }

    static int64 CountLines(const ITextModel* model) {
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
        if (!wax) return 0;
        int64 n = 0;
        auto it = wax->NewWaxIterator();
        for (IWaxLine* l = it->GetFirstWaxLine(0); l; l = it->GetNextWaxLine()) ++n;
        return n;
    }
};

Book& TheBook() {
    static Book book;
    return book;
}

void BM_ComposeBook(benchmark::State& state) {
    Book& book = TheBook();
    const bool cold = state.range(0) == 1;
    int64 lines = 0;
    book.ComposeAll();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            host::font::WordCache::Instance().Clear();
            state.ResumeTiming();
        }
        lines += book.ComposeAll();
    }
    bench_common::SetLineCounters(state, lines);
    state.SetLabel(cold ? "cold word cache" : "warm word cache");
}
BENCHMARK(BM_ComposeBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef CORVANE_BENCH_PANGO
// The book's paragraphs as composed: text, font, size, width and alignment of their first line.
struct PangoParagraph {
    std::string text;
    std::string font;
    double width;
    double indent;
    bool justify;
};

std::vector<PangoParagraph> BookParagraphs() {
    Book& book = TheBook();
    std::vector<PangoParagraph> out;
    for (auto& model : book.stories) {
        InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
        for (TextIndex at = 0; at < model->TotalLength();) {
            TextIndex start;
            int32 len;
            if (!model->GetParagraph(at, &start, &len) || len <= 0) break;
            at = start + len;
            InterfacePtr<IWaxLine> line(wax->QueryWaxLine(start));
            if (!line || len < 2) continue;
            auto str = [&](ClassID cls) {
                InterfacePtr<ITextAttrString> s(static_cast<ITextAttrString*>(
                    scanner->QueryAttributeAt(start, start + 1, cls, IID_ITEXTATTRSTRING)));
                return s ? s->GetString().GetString() : std::string();
            };
            auto real = [&](ClassID cls) {
                InterfacePtr<IPMUnknown> a(scanner->QueryAttributeAt(start, start + 1, cls, IID_IUNKNOWN));
                PMReal v = 0;
                TextAttr::GetAsReal(a, &v);
                return v.Get();
            };
            const std::string style = str(kTextAttrFontStyleBoss);
            PangoParagraph p;
            p.text = TextModelUtils::GetUTF8(model, start, start + len - 1);
            p.font = str(kTextAttrFontFamilyBoss) + (style == "Regular" ? "" : " " + style) + " " +
                     std::to_string(real(kTextAttrPointSizeBoss));
            p.width = line->GetWidth(IWaxLine::kAvailableWidth) - real(kTextAttrLeftIndentBoss) -
                      real(kTextAttrRightIndentBoss);
            p.indent = real(kTextAttrFirstLineIndentBoss);
            p.justify = real(kTextAttrAlignmentBoss) >= 3;
            out.push_back(std::move(p));
        }
    }
    return out;
}

void BM_PangoBook(benchmark::State& state) {
    const std::vector<PangoParagraph> paragraphs = BookParagraphs();
    const bench_pango::Context context;
    std::vector<bench_pango::Font> fonts;
    for (const auto& p : paragraphs) fonts.push_back(bench_pango::MakeFont(p.font));
    int64 lines = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            const PangoParagraph& p = paragraphs[i];
            lines += context.LineCount(p.text, fonts[i].get(), p.width, p.justify, p.indent);
        }
    }
    bench_common::SetLineCounters(state, lines);
}
BENCHMARK(BM_PangoBook)->Unit(benchmark::kMillisecond);
#endif

// Arg 0: a paragraph on page 1; arg 1: a paragraph on the last page that holds the main story.
void BM_TrackOneParagraph(benchmark::State& state) {
    Book& book = TheBook();
    book.ComposeAll();
    InterfacePtr<ITextModel> model(book.db, book.main, UseDefaultIID());
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, 0));
    // The first paragraph of more than two lines on page 1, and the last composed paragraph of as many lines,
    // each within one column.
    TextIndex start = -1;
    int32 length = 0;
    const TextIndex end =
        list->GetOversetTextStart() >= 0 ? list->GetOversetTextStart() : model->GetPrimaryStoryThreadSpan();
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    // Lines of a paragraph that lies in one column (0 for one that a column break divides).
    auto lineCount = [&](TextIndex s, int32 len) {
        auto it = wax->NewWaxIterator();
        int32 lines = 0;
        ParcelKey parcel;
        for (IWaxLine* l = it->GetFirstWaxLine(s); l && l->TextOrigin() < s + len; l = it->GetNextWaxLine()) {
            if (lines == 0) parcel = l->GetParcelKey();
            if (l->GetParcelKey() != parcel) return 0;
            ++lines;
        }
        return lines;
    };
    int32 wanted = 0;
    for (TextIndex at = 0; at < end && wanted == 0;) {
        TextIndex s;
        int32 len;
        if (!model->GetParagraph(at, &s, &len)) break;
        if (lineCount(s, len) > 2) wanted = lineCount(s, len);
        at = s + len;
    }
    for (TextIndex at = state.range(0) == 0 ? 0 : end - 1; at >= 0 && at < end;) {
        TextIndex s;
        int32 len;
        if (!model->GetParagraph(at, &s, &len)) break;
        if (lineCount(s, len) == wanted) {
            start = s;
            length = len;
            break;
        }
        at = state.range(0) == 0 ? s + len : s - 1;
    }
    if (start < 0) {
        state.SkipWithError("no paragraph found");
        return;
    }
    host::layout::StoryLayout* layout = host::layout::GetStoryLayout(model);
    const uint64 parcelsBefore = layout->ComposedParcelCount();
    const uint64 linesBefore = layout->ComposedLineCount();
    int64 n = 0, lines = 0;
    for (auto _ : state) {
        AttributeBossList attrs;
        InterfacePtr<IPMUnknown> tracking(TextAttr::CreateReal(kTextAttrTrackingBoss, (n++ % 2) ? 0 : -0.015));
        attrs.ApplyAttribute(tracking);
        if (model->ApplyAttributes(start, length, attrs, kCharAttrStrandBoss) != kSuccess) {
            state.SkipWithError("the tracking was refused");
            break;
        }
        auto it = wax->NewWaxIterator();
        for (IWaxLine* l = it->GetFirstWaxLine(start); l && l->TextOrigin() < start + length; l = it->GetNextWaxLine())
            ++lines;
    }
    state.counters["parcels_per_change"] =
        static_cast<double>(layout->ComposedParcelCount() - parcelsBefore) / static_cast<double>(n);
    state.counters["lines_per_change"] =
        static_cast<double>(layout->ComposedLineCount() - linesBefore) / static_cast<double>(n);
    state.SetLabel(std::string(state.range(0) == 0 ? "page 1" : "last page") + ", a paragraph of " +
                   std::to_string(wanted) + " lines");
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_TrackOneParagraph)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
