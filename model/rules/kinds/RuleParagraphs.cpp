#include "model/rules/kinds/RuleParagraphs.h"

#include "larchmoss/Accessors.h"

#include "text/IStyles.h"
#include "text/TextIDs.h"

namespace corvane::model {

namespace {

// The paragraph styles of a rule's list; false when its one entry cannot be opened.
bool CoveredStyles(const IPellixRule* rule, UIDList& styles) {
    const UIDList& listed = rule->GetStyles();
    if (listed.Length() != 1) {
        styles = listed;
        return true;
    }
    InterfacePtr<IStyleGroupHierarchy> entry(listed.GetDataBase(), listed.At(0), UseDefaultIID());
    if (!entry) return false;
    entry->GetDescendants(&styles, IID_ISTYLEINFO, kTrue);
    return true;
}

}  // namespace

ErrorCode CollectRuleParagraphs(const IPellixRule* rule, const Host::TextRange& range,
                                K2Vector<Host::TextRange>& paragraphs) {
    paragraphs.clear();
    if (!rule || !range.GetModel()) return kFailure;
    const bool all = rule->IsAllParaSelected() != 0;
    UIDList styles(rule->GetStyles().GetDataBase());
    if (!all && !CoveredStyles(rule, styles)) return kFailure;
    if (!all && styles.IsEmpty()) return kSuccess;
    return larchmoss::Accessors().getParagraphsInRange(range, [&](const Host::TextRange& piece, UID style) {
        if (all || styles.Contains(style)) paragraphs.push_back(piece);
    });
}

}  // namespace corvane::model
