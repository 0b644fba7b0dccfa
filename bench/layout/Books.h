// The books the layout benchmarks compose: the sample book (examples/sample-book.json, 42 pages) and longer
// ones that examples/make-sample-book.py writes with --pages, each also with its words replaced by a large
// vocabulary (the sample's prose repeats some 1,200 words, which flatters a word cache). One host session
// holds them all; a book is read once, on first use.
#pragma once

#include "desc/DocumentDescription.h"
#include "text/ITextModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

namespace bench_layout {

struct BookKey {
    int pages = 42;
    bool vocabulary = false;  // words drawn from a large vocabulary instead of the sample's
};

struct Book {
    std::string json;  // the description
    host::desc::Built built;
    IDataBase* db = nullptr;
    std::vector<InterfacePtr<ITextModel>> stories;
    InterfacePtr<ITextModel> main;  // the story with the most text

    // Composes every story from scratch; the number of lines composed.
    std::int64_t ComposeAll();
    // The lines of a story, walked with the wax iterator (composing what is damaged).
    static std::int64_t CountLines(const ITextModel* model);
};

// The book (read and composed on first use); aborts the benchmark program when it cannot be made.
Book& TheBook(BookKey key);
// The description of a book, without reading it.
const std::string& BookDescription(BookKey key);

// The paragraphs of a composed book as Pango gets them: text, font, width and alignment of their first line.
struct PangoParagraph {
    std::string text;
    std::string font;
    double width;
    double indent;
    bool justify;
};
std::vector<PangoParagraph> PangoParagraphs(Book& book);

// Makes sure the process has a host session (the first book makes it too); EndSession closes the books and
// ends it, before the program returns from main.
void StartSession();
void EndSession();

// Reads a description into `built`; false, with the benchmark skipped with the reader's message, when it cannot.
bool ReadOrSkip(benchmark::State& state, const std::string& json, host::desc::Built* built);
// Closes a document a benchmark read (a failure to close only leaves memory behind).
void Close(const host::desc::Built& built);

}  // namespace bench_layout
