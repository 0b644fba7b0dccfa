/*
 * Answers questions about generated tables of contents from the host's contents styles.
 * FindContentsStyleOfStory walks the styles in order and asks Generated whether each one's list of
 * generated stories holds the story. ContentsStylesOf reads the workspace's styles, and
 * ContentsEntryLevel reads an entry level from one style's format entries. Each call opens what it
 * needs from the database afresh, and nothing is kept between calls.
 */
#include "model/rules/kinds/ContentsStories.h"

#include "larchmoss/Accessors.h"

#include "layout/IGeneratedStories.h"
#include "text/ITOCStyles.h"

namespace corvane::model {

namespace {

// Whether one of the style's generated stories is `story`; false as well when the style keeps no list, in
// which case `listed` is false.
bool Generated(IDataBase* db, UID style, UID story, bool& listed) {
    InterfacePtr<IGeneratedStoryList> generated(db, style, UseDefaultIID());
    listed = generated != nullptr;
    if (!generated) return false;
    for (int32 n = 0; n < generated->GetEntryCount(); ++n) {
        InterfacePtr<IGeneratedEntry> entry(db, generated->GetNthEntryUID(n), UseDefaultIID());
        if (!entry) continue;
        InterfacePtr<IStoryGenerationState> state(db, entry->GetStoryUID(), UseDefaultIID());
        // An entry whose story generation state reports it passed over as not placed is skipped
        // before its UID is compared, so an unplaced story never matches.
        if (state && state->IsPassedOver(IStoryGenerationState::kNotPlaced)) continue;
        if (entry->GetStoryUID() == story) return true;
    }
    return false;
}

}  // namespace

UID FindContentsStyleOfStory(const UIDList& styles, UID story, UIDList* entryStyles) {
    IDataBase* db = styles.GetDataBase();
    UID found = kInvalidUID;
    for (int32 i = 0; i < styles.Length() && styles.At(i).IsValid(); ++i) {
        InterfacePtr<ITOCStyleInfo> style(db, styles.At(i), UseDefaultIID());
        if (!style) break;
        for (int32 n = 0; entryStyles && n < style->GetFormatEntryCount(); ++n) {
            const UID entryStyle = style->GetNthFormatEntry(n).entryStyle;
            if (!entryStyles->Contains(entryStyle)) entryStyles->Append(entryStyle);
        }
        bool listed = false;
        // Only the first matching style is kept, but the walk goes on so that entryStyles still
        // collects the entries of later styles. A style without a list ends the walk only after
        // its own entry styles have been added.
        if (Generated(db, styles.At(i), story, listed) && !found.IsValid()) found = styles.At(i);
        if (!listed) break;
    }
    return found;
}

UIDList ContentsStylesOf(IDataBase* db) {
    UIDList styles(db);
    (void)larchmoss::Accessors().GetTOCStyles(db, styles);  // no workspace: no contents styles
    return styles;
}

double ContentsEntryLevel(IDataBase* db, UID contentsStyle, UID paragraphStyle) {
    InterfacePtr<ITOCStyleInfo> style(db, contentsStyle, UseDefaultIID());
    double level = 0;
    for (int32 n = 0; style && n < style->GetFormatEntryCount(); ++n)
        if (const TOCFormatEntryInfo entry = style->GetNthFormatEntry(n); entry.entryStyle == paragraphStyle)
            level = entry.level;
    return level;
}

}  // namespace corvane::model
