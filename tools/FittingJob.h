// What the host program's check and fix commands do with a document: find a fitting style of the document,
// run its rules through the document's rule runner, and describe what was found and fixed. Everything goes
// through the model plug-in's own objects (the facade and the runner); nothing here knows a rule kind.
#pragma once

#include "base/CoreTypes.h"

#include <functional>
#include <string>
#include <vector>

class IDataBase;
class IVessaStyle;

namespace corvane::tools {

// One violation, as the runner reported it, placed in the document.
struct Finding {
    int32 page = 0;              // 1-based in the document's page order; 0 when the text lies on no page (overset)
    std::string master;          // on a master page: the master's name, `page` the page's 1-based place in it
    int32 column = 0;            // for a column rule: the column's 1-based number in its frame (0: none)
    int32 story = 0;             // 1-based in the document's story list
    int32 position = -1;         // where the violation's text starts in its story (-1: unknown)
    int32 rule = 0;              // 1-based position in the style of the rule that found it
    std::string category;        // the rule's category, translated
    std::string violation;       // the violation's description, translated
    std::string recommendedFix;  // translated
    bool fixed = false;          // for fix attempts: a rule fixed it
    int32 fixedBy = 0;           // another rule whose repair removed it (0: its own, or none)
    std::string reason;          // for fix attempts that failed: why, translated
    // Where a check finds the same violation again: the kind that reported it, and the paragraph's start for a
    // paragraph rule, the column (its parcel key) for a column rule, 0 for a story rule.
    uint32 kind = 0;
    int64 place = -1;
};

// Reports how far a long run is: `done` of `total` units (stories).
using Progress = std::function<void(int32 done, int32 total)>;

// The fitting style of the document's workspace whose name, or whose name's translation, is `name`, with
// a reference; nil, with `error` naming the styles there are, when there is none.
IVessaStyle* QueryDocumentStyle(IDataBase* db, const std::string& name, std::string* error);
// The name the style shows the user (a stored key translated), as messages print it: control characters
// escaped (Utf8::EscapeControls).
std::string ShownStyleName(const IVessaStyle* style);
// The document's current fitting style and how many rules it has, as a message says it ("the style \"[Default]\"
// has 2 rules"); empty when the document has no current style.
std::string DescribeCurrentStyleRules(IDataBase* db);

enum class CheckScope { kStory, kDocument };

// Every violation of the style's rules: story by story (each story's own text), or the document as the
// runner searches it (with footnotes, tables and master pages as its preferences say). Either way `progress`
// hears of each story done. False, with `error`, when the runner cannot run.
bool CheckDocument(IDataBase* db, IVessaStyle* style, CheckScope scope, const Progress& progress,
                   std::vector<Finding>* found, std::string* error);

// What a fix did, as the runner's results settled on the text it leaves tell: every violation that a check
// found before it, or that the fix found on its way (repairs move text and can make violations, which later
// repairs fix), is fixed or not, once, under the rule that found it. found + madeByRepairs = fixed + failed, and
// what failed is what a check finds after the fix (left), each with the reason.
struct FixOutcome {
    size_t found = 0;             // violations a check found before the fix
    size_t madeByRepairs = 0;     // violations the fix found that were not there before it
    std::vector<Finding> fixed;   // gone at the end: repaired, or removed by another violation's repair
    std::vector<Finding> failed;  // there at the end, with the reason (tried and not fixed, or not reached)
    std::vector<Finding> left;    // what a check finds after the fix
};

// Fixes every violation the runner finds in the document, with `progress` hearing of each story done.
bool FixDocument(IDataBase* db, IVessaStyle* style, const Progress& progress, FixOutcome* outcome, std::string* error);

// What a fix did, in a few words: "found F violations, fixed X, left L", or "found F violations and M that repairs
// made; fixed X, left L" when repairs made violations that the fix then found (L: those it could not fix).
std::string SummarizeFix(const FixOutcome& outcome);

// One line for a finding: "page P, story S, character C, rule R (Category): violation -- recommended fix",
// with " -- fixed by rule N" when a repair of another rule removed it, " -- not fixed: reason" after a failed
// attempt.
std::string DescribeFinding(const Finding& finding);

}  // namespace corvane::tools
