/*
 * Both queries run one walker. It resolves the rule's covered styles once, then filters each
 * paragraph piece of the range by its style. CollectRuleParagraphs keeps every covered piece, and
 * HasRuleParagraph stops the walk at the first one.
 */
#include "model/rules/kinds/RuleParagraphs.h"

#include "larchmoss/Accessors.h"

#include "text/IStyles.h"
#include "text/TextIDs.h"

#include <functional>

namespace corvane::model {

namespace {

// The paragraph styles of a rule's list; false when its one entry cannot be opened.
bool CoveredStyles(const IPellixRule* rule, UIDList& styles) {
    const UIDList& listed = rule->GetStyles();
    // Lists of zero or several entries are used as they stand; only a single entry is replaced by
    // its descendants.
    if (listed.Length() != 1) {
        styles = listed;
        return true;
    }
    InterfacePtr<IStyleGroupHierarchy> entry(listed.GetDataBase(), listed.At(0), UseDefaultIID());
    if (!entry) return false;
    entry->GetDescendants(&styles, IID_ISTYLEINFO, kTrue);
    return true;
}

// Hands each paragraph piece of the range that the rule works on to `take`, until it answers false.
ErrorCode WalkRuleParagraphs(const IPellixRule* rule, const Host::TextRange& range,
                             const std::function<bool(const Host::TextRange&)>& take) {
    if (!rule || !range.GetModel()) return kFailure;
    const bool all = rule->IsAllParaSelected() != 0;
    UIDList styles(rule->GetStyles().GetDataBase());
    if (!all && !CoveredStyles(rule, styles)) return kFailure;
    // A rule covering nothing returns success without walking, so it collects an empty vector and
    // has no paragraph.
    if (!all && styles.IsEmpty()) return kSuccess;
    return larchmoss::Accessors().getParagraphsInRange(range, [&](const Host::TextRange& piece, UID style) {
        // Pieces of uncovered styles answer true and the walk goes on; for covered pieces, `take`
        // decides.
        return !(all || styles.Contains(style)) || take(piece);
    });
}

}  // namespace

ErrorCode CollectRuleParagraphs(const IPellixRule* rule, const Host::TextRange& range,
                                K2Vector<Host::TextRange>& paragraphs) {
    // Cleared first, so earlier contents never mix with this walk's pieces.
    paragraphs.clear();
    return WalkRuleParagraphs(rule, range, [&](const Host::TextRange& piece) {
        paragraphs.push_back(piece);
        return true;
    });
}

bool HasRuleParagraph(const IPellixRule* rule, const Host::TextRange& range) {
    bool found = false;
    const ErrorCode walked = WalkRuleParagraphs(rule, range, [&found](const Host::TextRange&) {
        found = true;
        // Answering false ends the walk at the first covered piece.
        return false;
    });
    return walked == kSuccess && found;
}

}  // namespace corvane::model
