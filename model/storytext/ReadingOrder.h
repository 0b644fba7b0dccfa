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
#include <unordered_map>
#include <vector>

class IDocument;

namespace corvane::model {

struct ReadingPlace {
    int32 story = 0;     // the story's rank in reading order
    int32 wholeStory = 0;  // 1 for a story rule's violation
    TextIndex at = -1;   // where in the story's text
    auto operator<=>(const ReadingPlace&) const = default;
};

class ReadingOrder {
public:
    explicit ReadingOrder(const IDocument* document);

    // The story's rank: 0 for the first story a reader meets; stories of no document come after all of them.
    int32 RankOf(UID story) const;
    // The document's stories in reading order.
    const std::vector<UID>& Stories() const { return fStories; }
    // How many of them a spread of the document shows: they come first.
    size_t ShownCount() const { return fShown; }

    // Where a found violation of the given category stands.
    ReadingPlace PlaceOf(const Host::TextRange& range, int32 category) const;
    // Where the user's selection or insertion point stands.
    ReadingPlace PlaceOfSelection(const Host::TextRange& range) const;

private:
    std::vector<UID> fStories;
    std::unordered_map<uint32, int32> fRanks;
    size_t fShown = 0;
};

}  // namespace corvane::model
