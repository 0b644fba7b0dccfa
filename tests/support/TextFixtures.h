// Test helpers for the text model: build a story from a list of paragraphs with styles and local
// attributes, in a database (a document's) or in memory (db nil: no styles, no undo).
//
//     UID story = TextFixtures::BuildStory(db, {
//         {"Heading", "Head", {{kTextAttrSpaceAfterBoss, 6}}},
//         {"Body text with a bold word.", "Body", {}, {{10, 4, {{kTextAttrPointSizeBoss, 14}}}}},
//     });
//     InterfacePtr<ITextModel> model(db, story, UseDefaultIID());
//
// Paragraph styles named in the list are created (based on the root style) when the database has none of
// that name. Builds run outside commands (nothing to undo) unless the caller opened one.
#pragma once

#include "base/K2Vector.h"
#include "objmodel/IPMUnknown.h"
#include "text/AttributeBossList.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class IDataBase;

namespace TextFixtures {

// One attribute by class and value: reals as given, booleans non-zero, int16/int32/grid rounded.
struct AttrSpec {
    ClassID cls;
    double value = 0;
};

// Character overrides on [start, start + length) of the paragraph's text.
struct CharSpan {
    int32 start = 0;
    int32 length = 0;
    std::vector<AttrSpec> attrs{};
};

struct ParaSpec {
    std::string text{};                 // UTF-8, without the paragraph mark
    std::string style{};                // paragraph style name; empty: the root style
    std::vector<AttrSpec> paraAttrs{};  // paragraph overrides
    std::vector<CharSpan> charSpans{};  // character overrides
};

// An attribute of `cls` with `value` (nil when the class is unknown or the value is outside its limits).
// One reference for the caller.
IPMUnknown* MakeAttr(ClassID cls, double value);
boost::shared_ptr<AttributeBossList> MakeList(const std::vector<AttrSpec>& attrs);

// A paragraph style of that name in db (created, based on `basedOn` or the root style, with `attrs`, when
// missing). kInvalidUID when db is nil.
UID EnsureParaStyle(IDataBase* db, const std::string& name, const std::vector<AttrSpec>& attrs = {},
                    UID basedOn = kInvalidUID);

// A new story holding the paragraphs; its UID (db) — see BuildStoryModel for memory. Nil (kInvalidUID, -1)
// when the text or an attribute of a paragraph is refused.
UID BuildStory(IDataBase* db, const std::vector<ParaSpec>& paras);
// The same for a story in memory or in db; the model with a reference.
ITextModel* BuildStoryModel(IDataBase* db, const std::vector<ParaSpec>& paras);
// Adds a thread (footnote or cell text) behind the story's text; returns its start (-1 when refused).
TextIndex AddThread(ITextModel* model, UID dict, int32 key, const std::vector<ParaSpec>& paras);

// The story's text as UTF-8 (paragraph marks as '\r').
std::string Text(const ITextModel* model);

// A compact picture of a strand's runs for comparisons: "len:CLS=value,CLS=value|len:..." with the local
// overrides of each run (classes in hex, values as reals or bytes). Paragraph runs start with the style UID.
std::string DescribeRuns(const ITextModel* model, ClassID strand);

}  // namespace TextFixtures
