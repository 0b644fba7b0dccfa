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

constexpr int32 kNowhere = std::numeric_limits<int32>::max();

// Where a story's first frame stands: its spread's place in the document, the page of the spread it stands on,
// then its top and left on the spread; kNowhere for a story that no spread of the document shows.
struct FirstShown {
    int32 spread = kNowhere;
    int32 page = 0;
    double top = 0;
    double left = 0;
};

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
        if (overlap > most) {
            best = n;
            most = overlap;
        }
    }
    return best;
}

FirstShown FirstShownPlace(IDataBase* db, const ISpreadList* spreads, UID story) {
    FirstShown place;
    InterfacePtr<ITextModel> model(db, story, UseDefaultIID());
    InterfacePtr<IFrameList> frames(model ? InterfacePtr<IFrameList>(db, model->GetFrameListUID(), UseDefaultIID())
                                          : InterfacePtr<IFrameList>());
    if (!frames || frames->GetFrameCount() < 1) return place;
    InterfacePtr<IHierarchy> column(db, frames->GetNthFrameUID(0), UseDefaultIID());
    const int32 spread = column ? spreads->GetSpreadIndex(column->GetSpreadUID()) : -1;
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

ReadingOrder::ReadingOrder(const IDocument* document) {
    InterfacePtr<IStoryList> list(document, UseDefaultIID());
    InterfacePtr<ISpreadList> spreads(document, UseDefaultIID());
    IDataBase* db = ::GetDataBase(document);
    if (!list || !db) return;
    struct Listed {
        FirstShown shown;
        int32 listed;
        UID story;
    };
    std::vector<Listed> stories;
    for (int32 k = 0; k < list->GetUserAccessibleStoryCount(); ++k) {
        const UID story = list->GetNthUserAccessibleStoryUID(k);
        stories.push_back({spreads ? FirstShownPlace(db, spreads, story) : FirstShown{}, k, story});
    }
    std::stable_sort(stories.begin(), stories.end(), [](const Listed& a, const Listed& b) {
        return std::tie(a.shown.spread, a.shown.page, a.shown.top, a.shown.left, a.listed) <
               std::tie(b.shown.spread, b.shown.page, b.shown.top, b.shown.left, b.listed);
    });
    for (const Listed& s : stories) {
        fRanks.emplace(s.story.Get(), static_cast<int32>(fStories.size()));
        fStories.push_back(s.story);
        if (s.shown.spread != kNowhere) ++fShown;
    }
}

int32 ReadingOrder::RankOf(UID story) const {
    const auto found = fRanks.find(story.Get());
    return found == fRanks.end() ? kNowhere : found->second;
}

ReadingPlace ReadingOrder::PlaceOf(const Host::TextRange& range, int32 category) const {
    InterfacePtr<ITextModel> model = ModelOf(range);
    ReadingPlace place{model ? RankOf(::GetUID(model)) : kNowhere, 0,
                       range.IsValid() ? IPellixRule::JudgedCharacter(category, range) : StartOf(range)};
    if (category == IPellixRule::kStoryRule) place.wholeStory = 1;
    return place;
}

ReadingPlace ReadingOrder::PlaceOfSelection(const Host::TextRange& range) const {
    return PlaceOf(range, IPellixRule::kParagraphRule);
}

}  // namespace corvane::model
