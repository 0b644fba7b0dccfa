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

// Where a story's first frame stands: its spread's place in the document, then its top and left on the spread;
// kNowhere for a story that no spread of the document shows.
struct FirstShown {
    int32 spread = kNowhere;
    double top = 0;
    double left = 0;
};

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
        place.top = geometry->GetBounds().Top().Get();
        place.left = geometry->GetBounds().Left().Get();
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
        return std::tie(a.shown.spread, a.shown.top, a.shown.left, a.listed) <
               std::tie(b.shown.spread, b.shown.top, b.shown.left, b.listed);
    });
    for (const Listed& s : stories) {
        fRanks.emplace(s.story.Get(), static_cast<int32>(fStories.size()));
        fStories.push_back(s.story);
    }
}

int32 ReadingOrder::RankOf(UID story) const {
    const auto found = fRanks.find(story.Get());
    return found == fRanks.end() ? kNowhere : found->second;
}

ReadingPlace ReadingOrder::PlaceOf(const Host::TextRange& range, int32 category) const {
    InterfacePtr<ITextModel> model = ModelOf(range);
    ReadingPlace place{model ? RankOf(::GetUID(model)) : kNowhere, 0, StartOf(range)};
    if (category == IPellixRule::kStoryRule) place.wholeStory = 1;
    if (category == IPellixRule::kColumnRule) place.at = std::max(StartOf(range), EndOf(range) - 1);
    return place;
}

ReadingPlace ReadingOrder::PlaceOfSelection(const Host::TextRange& range) const {
    return PlaceOf(range, IPellixRule::kParagraphRule);
}

}  // namespace corvane::model
