/*
 * Works out, lazily and with caches, the order in which a reader meets a document's stories.
 * PlaceOfStory finds where a story's first spread-shown frame stands (spread index, page by
 * largest overlap, top, left), adds its list index from a StoryListIndex, and caches the result
 * per UID in fPlaces. MakeOrder runs once, on the first call of RankOf, Stories or ShownCount: it
 * stable-sorts every user-accessible story by that place and fills fRanks, fStories and fShown.
 * PlaceOf pairs a story's place with a character index so violations compare across stories.
 * Nothing here clears fPlaces or fOrdered, so an order keeps what it saw when each story was first
 * asked about.
 */
#include "model/storytext/ReadingOrder.h"

#include "model/interfaces/IPellixRule.h"
#include "model/storytext/StoryText.h"

#include "db/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "text/IStoryList.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace corvane::model {
namespace {

// Equal to StoryPlace's defaults, so an unlisted story's place is the largest possible and sorts
// after every listed one.
constexpr int32 kNowhere = std::numeric_limits<int32>::max();

// Area of the intersection, or 0 when the rectangles only touch or lie apart; e.g. (0,0)-(10,10)
// and (5,5)-(20,20) give w = 5, h = 5, area 25.
double Overlap(const PMRect& a, const PMRect& b) {
    const double w = std::min(a.Right(), b.Right()).Get() - std::max(a.Left(), b.Left()).Get();
    const double h = std::min(a.Bottom(), b.Bottom()).Get() - std::max(a.Top(), b.Top()).Get();
    return w > 0 && h > 0 ? w * h : 0;
}

// The page of the spread that holds most of `bounds` (spread coordinates): a reader takes the pages of a
// spread one after the other, whatever stands higher on the right-hand page. The first page when none does.
int32 PageHolding(IDataBase* db, UID spread, const PMRect& bounds) {
    InterfacePtr<ISpread> pages(db, spread, UseDefaultIID());
    int32 best = 0;
    double most = 0;
    for (int32 n = 0; pages && n < pages->GetNumPages(); ++n) {
        InterfacePtr<IGeometry> page(db, pages->GetNthPageUID(n), UseDefaultIID());
        const double overlap = page ? Overlap(page->GetBounds(), bounds) : 0;
        // Only a strictly larger overlap wins, so on a tie the earlier page stays, and bounds
        // touching no page keep page 0.
        if (overlap > most) {
            best = n;
            most = overlap;
        }
    }
    return best;
}

// Where the first of the story's frames that a document spread shows stands (StoryPlace without its place in
// the list): a story that starts in a frame of a master page and goes on in one of a page is read there.
StoryPlace FirstShownPlace(IDataBase* db, const ISpreadList* spreads, UID story) {
    // All fields start at their largest, so a story with no frame, or none on a spread the list
    // indexes, sorts after the shown ones.
    StoryPlace place;
    InterfacePtr<ITextModel> model(db, story, UseDefaultIID());
    InterfacePtr<IFrameList> frames(model ? InterfacePtr<IFrameList>(db, model->GetFrameListUID(), UseDefaultIID())
                                          : InterfacePtr<IFrameList>());
    if (!spreads || !frames) return place;
    InterfacePtr<IHierarchy> column;
    int32 spread = -1;
    // Frames are tried in frame-list order until one's spread has an index; a frame on a spread
    // the list does not index gives -1 and the search goes on.
    for (int32 n = 0; n < frames->GetFrameCount() && spread < 0; ++n) {
        column = InterfacePtr<IHierarchy>(db, frames->GetNthFrameUID(n), UseDefaultIID());
        spread = column ? spreads->GetSpreadIndex(column->GetSpreadUID()) : -1;
    }
    // spread >= 0 only once the loop found a non-null column, so column is non-null from here on.
    if (spread < 0) return place;
    place.spread = spread;
    // The frame's own bounds, or its column's when the frame has none.
    InterfacePtr<IHierarchy> item(column->QueryParent());
    InterfacePtr<IGeometry> geometry(item ? InterfacePtr<IGeometry>(item, UseDefaultIID())
                                          : InterfacePtr<IGeometry>(column, UseDefaultIID()));
    if (geometry) {
        const PMRect bounds = geometry->GetBounds();
        place.page = PageHolding(db, column->GetSpreadUID(), bounds);
        place.top = bounds.Top().Get();
        place.left = bounds.Left().Get();
    }
    return place;
}

}  // namespace

// A cached index is trusted only after the list still holds the story there; otherwise the whole
// map is rebuilt. E.g. a story inserted at the front shifts story X from 3 to 4, the check at 3
// fails, and one rebuild fixes every entry. A story the list does not hold causes a rebuild on
// every call.
int32 StoryListIndex::IndexOf(const IStoryList* list, UID story) {
    if (!list) return -1;
    const auto holds = [&](int32 at) { return list->GetNthUserAccessibleStoryUID(at) == story; };
    if (const auto known = fIndex.find(story.Get()); known != fIndex.end() && holds(known->second))
        return known->second;
    fIndex.clear();
    for (int32 k = 0; k < list->GetUserAccessibleStoryCount(); ++k)
        fIndex.emplace(list->GetNthUserAccessibleStoryUID(k).Get(), k);
    const auto found = fIndex.find(story.Get());
    return found == fIndex.end() ? -1 : found->second;
}

// Without a kept index, fIndex points at this object's own fOwnIndex.
ReadingOrder::ReadingOrder(const IDocument* document, StoryListIndex* kept)
    : fDocument(document), fIndex(kept ? kept : &fOwnIndex) {}

ReadingOrder::~ReadingOrder() = default;

StoryPlace ReadingOrder::PlaceOfStory(UID story) const {
    // Cached by UID value, including the all-largest place of an unlisted story.
    if (const auto known = fPlaces.find(story.Get()); known != fPlaces.end()) return known->second;
    InterfacePtr<ISpreadList> spreads(fDocument, UseDefaultIID());
    IDataBase* db = fDocument ? ::GetDataBase(fDocument) : nullptr;
    StoryPlace place;
    // A story the list does not hold is placed after all of them, wherever its frames stand.
    if (const int32 listed = ListedIndex(story); db && listed != kNowhere) {
        place = FirstShownPlace(db, spreads, story);
        place.listed = listed;
    }
    fPlaces.emplace(story.Get(), place);
    return place;
}

int32 ReadingOrder::ListedIndex(UID story) const {
    InterfacePtr<IStoryList> list(fDocument, UseDefaultIID());
    const int32 at = fIndex->IndexOf(list, story);
    return at < 0 ? kNowhere : at;
}

void ReadingOrder::MakeOrder() const {
    if (fOrdered) return;
    // Set before any work, so an early return leaves an empty order that later calls do not try to
    // build again.
    fOrdered = true;
    InterfacePtr<IStoryList> list(fDocument, UseDefaultIID());
    if (!list || !::GetDataBase(fDocument)) return;
    std::vector<std::pair<StoryPlace, UID>> stories;
    for (int32 k = 0; k < list->GetUserAccessibleStoryCount(); ++k) {
        const UID story = list->GetNthUserAccessibleStoryUID(k);
        stories.emplace_back(PlaceOfStory(story), story);
    }
    // StoryPlace compares spread, page, top, left, then listed. E.g. two stories on spread 0, page
    // 1, with tops 100 and 50: the one at 50 comes first whatever their list order.
    std::stable_sort(stories.begin(), stories.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, story] : stories) {
        fRanks.emplace(story.Get(), static_cast<int32>(fStories.size()));
        fStories.push_back(story);
        // Shown stories have a spread index below kNowhere and so sort first, making them the
        // first fShown entries.
        if (place.spread != kNowhere) ++fShown;
    }
}

int32 ReadingOrder::RankOf(UID story) const {
    MakeOrder();
    const auto found = fRanks.find(story.Get());
    return found == fRanks.end() ? kNowhere : found->second;
}

const std::vector<UID>& ReadingOrder::Stories() const {
    MakeOrder();
    return fStories;
}

size_t ReadingOrder::ShownCount() const {
    MakeOrder();
    return fShown;
}

// An invalid range gets -1 from StartOf. Places compare by story, then wholeStory, then at, so
// wholeStory = 1 puts a story rule's violation after every other place in the same story, whatever
// its index.
ReadingPlace ReadingOrder::PlaceOf(const Host::TextRange& range, int32 category) const {
    InterfacePtr<ITextModel> model = ModelOf(range);
    ReadingPlace place{model ? PlaceOfStory(::GetUID(model)) : StoryPlace{}, 0,
                       range.IsValid() ? IPellixRule::JudgedCharacter(category, range) : StartOf(range)};
    if (category == IPellixRule::kStoryRule) place.wholeStory = 1;
    return place;
}

// The selection is placed as a paragraph rule's violation would be, so it never has wholeStory set
// and lands among the story's character positions.
ReadingPlace ReadingOrder::PlaceOfSelection(const Host::TextRange& range) const {
    return PlaceOf(range, IPellixRule::kParagraphRule);
}

}  // namespace corvane::model
