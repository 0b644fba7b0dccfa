// Generated stories: contents (from a contents style's format entries) and index (from the index options).
//
// A contents style (kTOCStyleBoss) carries the list of the stories generated from it (0x8C39); each entry
// (kGeneratedEntryBoss, 0x11610) names one story. A story answers through 0x2C50 whether a walk over generated
// stories should pass it over.
#pragma once

#include "base/PMString.h"
#include "base/UIDRef.h"
#include "layout/LayoutIDs.h"
#include "objmodel/IPMUnknown.h"

#include <string>
#include <vector>

class IDataBase;

// On a contents style (0x8C39).
class IGeneratedStoryList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x8C39 };
    virtual int32 GetEntryCount() const = 0;
    // The n-th entry (a kGeneratedEntryBoss object); kInvalidUID outside.
    virtual UID GetNthEntryUID(int32 n) const = 0;
    // Persistent: adds an entry for `story` unless one names it already; returns the entry.
    virtual UID AddStory(UID story) = 0;
};

// One generated story (0x11610).
class IGeneratedEntry : public IPMUnknown {
public:
    enum { kDefaultIID = 0x11610 };
    virtual UID GetStoryUID() const = 0;
    virtual void SetStoryUID(UID story) = 0;
};

// On a story (0x2C50).
class IStoryGenerationState : public IPMUnknown {
public:
    enum { kDefaultIID = 0x2C50 };
    enum Question : int32 { kNotPlaced = 1 };
    // kNotPlaced: true when the story is shown in no frame (it has no frame list or its list has no frame),
    // so that walks over generated stories pass it over. Other questions: false.
    virtual bool16 IsPassedOver(int32 question) const = 0;
};

namespace GeneratedStories {

// Fills `story` (replacing its text) with the contents of the document: one paragraph per paragraph, in the
// order of the document's story list and then of the text, whose style is the format style of one of the
// contents style's entries: "<paragraph text><tab><page number>", in the entry's entry style (or the
// root style). The contents style's title, when not empty, comes first. Registers the story in the contents
// style's generated-story list. Page numbers count the pages of the document's spreads from 1.
ErrorCode BuildContents(IDataBase* db, UID tocStyle, UID story);

struct IndexTopic {
    std::string name;
    std::vector<std::string> subtopics;
};
// Fills `story` with an index of the topics: sorted by name, grouped under one section heading per first
// letter, each topic (level 1) and subtopic (level 2) followed by the pages on which its text occurs as a
// whole word (no letter or digit right before or after it; case is ignored) in the document's other stories, in the styles the workspace's index options name (section heading, levels 1
// and 2; styles that do not exist: the root style).
ErrorCode BuildIndex(IDataBase* db, UID story, const std::vector<IndexTopic>& topics);

// The page number (from 1, in spread order) of the page holding the character at `index` of a story;
// -1 when it is not composed.
int32 PageNumberOf(IDataBase* db, UID story, TextIndex index);

}  // namespace GeneratedStories
