// The order in which a reader meets a document's violations, which the runner's list keeps and its steps follow.
//
// Stories come in the order in which the document's spreads show their first frames (page by page on a spread,
// then top to bottom and left to right on a page), so that a step from the contents of a book goes on in its
// first chapter whatever order the stories were made in; stories that no spread shows (no frame, master pages)
// follow in the order of the document's story list. Within a story, violations come by where they stand in its
// text; a column's violation stands at the column's last character, after the paragraphs of the column, and a
// story's violation stands for the whole story, after everything else found in it.
#pragma once

#include "text/TextRange.h"

#include <compare>
#include <limits>
#include <unordered_map>
#include <vector>

class IDocument;
class IStoryList;

namespace corvane::model {

// Where a story stands for a reader: where its first frame stands (its spread's place in the document, the page of
// the spread, its top and left on the spread), then its place in the document's story list; everything at its
// largest for a story that no spread shows (then the list decides) and for one that is not listed at all.
struct StoryPlace {
    int32 spread = std::numeric_limits<int32>::max();
    int32 page = 0;
    double top = 0;
    double left = 0;
    int32 listed = std::numeric_limits<int32>::max();
    auto operator<=>(const StoryPlace&) const = default;
};

struct ReadingPlace {
    StoryPlace story;      // where the story stands among the document's stories
    int32 wholeStory = 0;  // 1 for a story rule's violation
    TextIndex at = -1;     // where in the story's text
    auto operator<=>(const ReadingPlace&) const = default;
};

// The places of a document's stories in its story list, kept from one reading order to the next: a place is checked
// against the list when it is used, and the list is read again when it no longer holds (a story added, removed or
// moved), so that placing a story costs the same however many stories the document has.
class StoryListIndex {
public:
    // The story's place in the list; -1 when the list does not hold it.
    int32 IndexOf(const IStoryList* list, UID story);

private:
    std::unordered_map<uint32, int32> fIndex;
};

// Each story is placed when it is first asked about, and the whole order is made only when it is asked for, so that
// placing the violations of one story costs what that story costs, not what the document's stories do.
class ReadingOrder {
public:
    // `kept` keeps the story list's index from one reading order to the next (nil: this order reads its own).
    explicit ReadingOrder(const IDocument* document, StoryListIndex* kept = nullptr);
    ~ReadingOrder();
    // Not copied: an order reading its own index points at it.
    ReadingOrder(const ReadingOrder&) = delete;
    ReadingOrder& operator=(const ReadingOrder&) = delete;

    // The story's rank: 0 for the first story a reader meets; stories of no document come after all of them.
    int32 RankOf(UID story) const;
    // The document's stories in reading order.
    const std::vector<UID>& Stories() const;
    // How many of them a spread of the document shows: they come first.
    size_t ShownCount() const;

    // Where a found violation of the given category stands.
    ReadingPlace PlaceOf(const Host::TextRange& range, int32 category) const;
    // Where the user's selection or insertion point stands.
    ReadingPlace PlaceOfSelection(const Host::TextRange& range) const;

private:
    StoryPlace PlaceOfStory(UID story) const;
    // The story's place in the document's story list; kNowhere for a story it does not hold.
    int32 ListedIndex(UID story) const;
    void MakeOrder() const;

    const IDocument* fDocument;
    mutable StoryListIndex fOwnIndex;
    StoryListIndex* fIndex;
    mutable std::unordered_map<uint32, StoryPlace> fPlaces;
    mutable bool fOrdered = false;
    mutable std::vector<UID> fStories;
    mutable std::unordered_map<uint32, int32> fRanks;
    mutable size_t fShown = 0;
};

}  // namespace corvane::model
