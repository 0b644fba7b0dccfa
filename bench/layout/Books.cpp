/*
 * Makes the books the benchmarks compose and keeps them for the process. A description is read
 * from the sample file or written by the book script, optionally reworded with a Zipf vocabulary,
 * and cached by key for the process's life. TheBook reads that description into a document in the
 * one library's session, keeps each story's text model, picks the longest as main and composes
 * everything once. The library is made on first use and must be ended by EndSession.
 * PangoParagraphs reads a composed book back as plain paragraphs for Pango.
 */
#include "Books.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "db/IDocument.h"
#include "layout/ILayoutUtils.h"
#include "layout/IWaxStrand.h"
#include "layout/StoryLayout.h"
#include "support/HostSession.h"
#include "text/IComposeScanner.h"
#include "text/ITextAttr.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

namespace bench_layout {

namespace {

// Ends the whole process with status 2 instead of skipping one benchmark, so every caller can
// assume success afterwards.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_layout: %s\n", why.c_str());
    std::exit(2);
}

// Binary mode and rdbuf read the file's bytes unchanged and whole.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sample book, or a longer one written by the book's script.
std::string SampleDescription(int pages) {
    // Only 42 pages is read directly; any other count runs the script.
    const std::string source = std::string(CORVANE_SOURCE_DIR) + "/examples/";
    if (pages == 42) return ReadFile(source + "sample-book.json");
    // The process id in the name keeps two runs at once from sharing a file.
    const std::string out =
        "/tmp/corvane-bench-book-" + std::to_string(pages) + "-" + std::to_string(getpid()) + ".json";
    const std::string command =
        "python3 " + source + "make-sample-book.py --pages " + std::to_string(pages) + " " + out;
    if (std::system(command.c_str()) != 0) Fail("cannot run " + command);
    std::string json = ReadFile(out);
    // The file is removed once read; its content lives on in the returned string.
    std::remove(out.c_str());
    return json;
}

// A vocabulary of made-up words, used with Zipf's frequencies (the n-th word about 1/n as often as the first),
// as the words of a real book are: a few very common, most rare.
class Vocabulary {
public:
    // A fixed seed gives the same words, and the same draws from them, in every run.
    explicit Vocabulary(size_t size) : fRandom(1871) {
        static const char* const kOnsets[] = {"b",  "c",  "d",  "f",  "g",  "h",   "l",  "m",  "n",  "p",
                                              "r",  "s",  "t",  "v",  "w",  "br",  "ch", "cl", "dr", "fl",
                                              "gr", "pl", "pr", "sh", "st", "str", "th", "tr", "wh", ""};
        static const char* const kVowels[] = {"a", "e", "i", "o", "u", "ai", "ea", "ee", "ou", "oa", "y"};
        static const char* const kCodas[] = {"", "", "n", "r", "s", "t", "nd", "ng", "st", "ck", "ll", "rd", "m"};
        // Duplicates are dropped, so the loop runs until `size` distinct words of one to four
        // syllables exist.
        std::set<std::string> seen;
        std::uniform_int_distribution<int> syllables(1, 4);
        while (fWords.size() < size) {
            std::string w;
            for (int n = syllables(fRandom); n > 0; --n) w += std::string(Pick(kOnsets)) + Pick(kVowels) + Pick(kCodas);
            if (seen.insert(w).second) fWords.push_back(w);
        }
        // Entry r-1 holds the harmonic sum 1 + 1/2 + … + 1/r; for three words: 1, 1.5, 1.833.
        double sum = 0;
        for (size_t r = 1; r <= size; ++r) fCumulative.push_back(sum += 1.0 / static_cast<double>(r));
    }
    const std::string& Next() {
        // With the three words above, u = 1.2 finds 1.5 first at or above it, so the second word,
        // drawn with probability 0.5/1.833.
        const double u = std::uniform_real_distribution<double>(0, fCumulative.back())(fRandom);
        const size_t i =
            static_cast<size_t>(std::lower_bound(fCumulative.begin(), fCumulative.end(), u) - fCumulative.begin());
        // The min keeps the index in range should lower_bound return the end.
        return fWords[std::min(i, fWords.size() - 1)];
    }

private:
    template <size_t N>
    const char* Pick(const char* const (&list)[N]) {
        return list[std::uniform_int_distribution<size_t>(0, N - 1)(fRandom)];
    }
    std::mt19937 fRandom;
    std::vector<std::string> fWords;
    std::vector<double> fCumulative;
};

// Every word (a run of ASCII letters) replaced by one of the vocabulary, capitals kept.
std::string Reword(const std::string& text, Vocabulary& vocabulary) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // Casting to unsigned char keeps isalpha defined for bytes above 127, which are copied
        // unchanged.
        const auto letter = [&](size_t k) { return std::isalpha(static_cast<unsigned char>(text[k])) != 0; };
        if (!letter(i)) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && letter(end)) ++end;
        std::string w = vocabulary.Next();
        // Only the first letter's case is kept: "Hello" and "HELLO" both become a word with one
        // capital.
        if (std::isupper(static_cast<unsigned char>(text[i]))) w[0] = static_cast<char>(std::toupper(w[0]));
        out += w;
        i = end;
    }
    return out;
}

// The texts of the stories reworded: paragraph and run strings, "text" values and table cells; names of styles,
// fonts and stories stay.
void RewordTexts(nlohmann::json& j, const std::string& key, Vocabulary& vocabulary) {
    // A string is reworded only as an array element or as the value of "text", so other named
    // string values stay.
    if (j.is_string() && (key.empty() || key == "text")) {
        j = Reword(j.get<std::string>(), vocabulary);
    } else if (j.is_array()) {
        for (auto& e : j) RewordTexts(e, "", vocabulary);
    } else if (j.is_object()) {
        // Skipping these keys keeps references to named styles, stories and fonts valid.
        for (auto& [k, v] : j.items())
            if (k != "style" && k != "story" && k != "font" && k != "fontStyle") RewordTexts(v, k, vocabulary);
    }
}

std::string Describe(BookKey key) {
    std::string json = SampleDescription(key.pages);
    if (!key.vocabulary) return json;
    nlohmann::json d = nlohmann::json::parse(json);
    // Each reworded book starts from a new vocabulary with the same seed, so the same words in the
    // same order.
    Vocabulary vocabulary(30000);
    RewordTexts(d["stories"], "stories", vocabulary);
    return d.dump();
}

// The session and the books it holds; the books go first.
struct Library {
    // Members are destroyed in reverse order, so the books below go before this session.
    HostSession session;
    std::map<std::pair<int, bool>, std::unique_ptr<Book>> books;
};

// Made on first use, ended by EndSession (the host's own statics must still be there when it ends).
std::unique_ptr<Library>& LibraryHolder() {
    // A function-local static lets EndSession reset it explicitly instead of leaving it to the end
    // of the program.
    static std::unique_ptr<Library> library;
    return library;
}

Library& TheLibrary() {
    // After EndSession, the next call makes a fresh library and session.
    if (!LibraryHolder()) LibraryHolder() = std::make_unique<Library>();
    return *LibraryHolder();
}

}  // namespace

void StartSession() { TheLibrary(); }

void EndSession() { LibraryHolder().reset(); }

bool ReadOrSkip(benchmark::State& state, const std::string& json, host::desc::Built* built) {
    std::string message;
    // Any result other than kSuccess skips the benchmark; the caller must then return without
    // using `built`.
    if (host::desc::Read(json, built, &message) == kSuccess) return true;
    state.SkipWithError(message.c_str());
    return false;
}

void Close(const host::desc::Built& built) {
    InterfacePtr<IApplication> app(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDocument> doc(built.document, UseDefaultIID());
    // Without an application the document stays open.
    if (app) (void)app->CloseDocument(doc);  // a failure to close only leaves memory behind
}

const std::string& BookDescription(BookKey key) {
    // Kept apart from the library, so descriptions outlive EndSession; map nodes never move, so
    // returned references stay valid.
    static std::map<std::pair<int, bool>, std::string> descriptions;
    auto [it, made] = descriptions.try_emplace({key.pages, key.vocabulary});
    // try_emplace inserts an empty string first; Describe fills it only for a new key.
    if (made) it->second = Describe(key);
    return it->second;
}

Book& TheBook(BookKey key) {
    // operator[] makes an empty entry on first use, so the book is owned by the map while it is
    // built.
    std::unique_ptr<Book>& book = TheLibrary().books[{key.pages, key.vocabulary}];
    if (book) return *book;
    book = std::make_unique<Book>();
    book->json = BookDescription(key);
    std::string message;
    if (host::desc::Read(book->json, &book->built, &message) != kSuccess) Fail("cannot read the book: " + message);
    book->db = book->built.document.GetDataBase();
    // Starting at -1 makes the first story main even if empty; on a tie the earlier story stays.
    int32 longest = -1;
    for (const auto& [name, uid] : book->built.stories) {
        book->stories.emplace_back(book->db, uid, UseDefaultIID());
        if (book->stories.back()->TotalLength() > longest) {
            longest = book->stories.back()->TotalLength();
            book->main = book->stories.back();
        }
    }
    // Composed once here, so benchmarks start from a composed book.
    book->ComposeAll();
    return *book;
}

std::int64_t Book::ComposeAll() {
    std::int64_t lines = 0;
    for (auto& model : stories) {
        host::layout::StoryLayout* layout = host::layout::GetStoryLayout(model);
        // A story without a layout adds no lines.
        if (!layout) continue;
        layout->DamageAll();
        layout->ComposeEverything();
        lines += CountLines(model);
    }
    return lines;
}

std::int64_t Book::CountLines(const ITextModel* model) {
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    if (!wax) return 0;
    std::int64_t n = 0;
    auto it = wax->NewWaxIterator();
    // The walk starts at text index 0 and counts every line the iterator yields.
    for (IWaxLine* l = it->GetFirstWaxLine(0); l; l = it->GetNextWaxLine()) ++n;
    return n;
}

std::vector<PangoParagraph> PangoParagraphs(Book& book) {
    std::vector<PangoParagraph> out;
    for (auto& model : book.stories) {
        InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
        for (TextIndex at = 0; at < model->TotalLength();) {
            TextIndex start;
            int32 len;
            // Stopping on failure or an empty paragraph keeps `at` from standing still.
            if (!model->GetParagraph(at, &start, &len) || len <= 0) break;
            // `at` moves on before the checks below, so a skipped paragraph is not met again.
            at = start + len;
            InterfacePtr<IWaxLine> line(wax->QueryWaxLine(start));
            // Paragraphs with no first line, or shorter than two characters, are left out.
            if (!line || len < 2) continue;
            auto str = [&](ClassID cls) {
                InterfacePtr<ITextAttrString> s(static_cast<ITextAttrString*>(
                    scanner->QueryAttributeAt(start, start + 1, cls, IID_ITEXTATTRSTRING)));
                // A missing string attribute gives an empty string.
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
            // The end index start + len - 1 leaves out the paragraph's last character.
            p.text = TextModelUtils::GetUTF8(model, start, start + len - 1);
            // std::to_string prints six decimals: family "Minion", style "Regular" and 11 points
            // give "Minion 11.000000".
            p.font = str(kTextAttrFontFamilyBoss) + (style == "Regular" ? "" : " " + style) + " " +
                     std::to_string(real(kTextAttrPointSizeBoss));
            // The first line's available width, less both indents, is the width Pango is given.
            p.width = line->GetWidth(IWaxLine::kAvailableWidth) - real(kTextAttrLeftIndentBoss) -
                      real(kTextAttrRightIndentBoss);
            p.indent = real(kTextAttrFirstLineIndentBoss);
            p.justify = real(kTextAttrAlignmentBoss) >= 3;
            out.push_back(std::move(p));
        }
    }
    return out;
}

}  // namespace bench_layout
