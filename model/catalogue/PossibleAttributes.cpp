/*
 * Answers what a rule kind may adjust and which styles it may be restricted to. Each rule kind in
 * RuleKinds.def is mapped to one of five fixed attribute lists. PossibleAttributes turns the
 * chosen list into default records for a style. Style answers come from the host's contents or
 * paragraph styles of a database. The active workspace is the front document's, else the
 * session's.
 */
#include "model/catalogue/PossibleAttributes.h"

#include "larchmoss/Accessors.h"
#include "model/catalogue/AttributeCatalogue.h"
#include "model/catalogue/RuleCatalogue.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"

namespace corvane::model {
namespace {

using Info = IPellixRule::PellixAttributeInfo;
using Kind = IPellixRule::PellixAttribute;

// The sets of attribute kinds offered (the Attributes column of model/interfaces/RuleKinds.def).
const std::vector<Kind> kStoryAndColumnAttributes{
    IPellixRule::SpaceBefore,   IPellixRule::SpaceAfter,   IPellixRule::SpaceBetween,     IPellixRule::FontSize,
    IPellixRule::Leading,       IPellixRule::AutoLeading,  IPellixRule::Tracking,         IPellixRule::WordSpacing,
    IPellixRule::LetterSpacing, IPellixRule::GlyphScaling, IPellixRule::HorizontalScaling};
// The story-and-column kinds followed by the two paragraph keep kinds.
const std::vector<Kind> kStoryColumnAndKeepsAttributes{
    IPellixRule::SpaceBefore,  IPellixRule::SpaceAfter,        IPellixRule::SpaceBetween,
    IPellixRule::FontSize,     IPellixRule::Leading,           IPellixRule::AutoLeading,
    IPellixRule::Tracking,     IPellixRule::WordSpacing,       IPellixRule::LetterSpacing,
    IPellixRule::GlyphScaling, IPellixRule::HorizontalScaling, IPellixRule::KeepLinesTogether,
    IPellixRule::KeepOptions};
// The same kinds as the story-and-column list, but with leading before font size. The order
// matters because records are offered in list order.
const std::vector<Kind> kGeneralAttributes{
    IPellixRule::SpaceBefore,   IPellixRule::SpaceAfter,   IPellixRule::SpaceBetween,     IPellixRule::Leading,
    IPellixRule::AutoLeading,   IPellixRule::FontSize,     IPellixRule::Tracking,         IPellixRule::WordSpacing,
    IPellixRule::LetterSpacing, IPellixRule::GlyphScaling, IPellixRule::HorizontalScaling};
// Line-level kinds only: no paragraph spacing or leading.
const std::vector<Kind> kLinesAttributes{IPellixRule::FontSize,     IPellixRule::Tracking,
                                         IPellixRule::WordSpacing,  IPellixRule::LetterSpacing,
                                         IPellixRule::GlyphScaling, IPellixRule::HorizontalScaling};
// Table kinds: paragraph spacing and keeping rows together.
const std::vector<Kind> kTableAttributes{IPellixRule::SpaceBefore, IPellixRule::SpaceAfter, IPellixRule::SpaceBetween,
                                         IPellixRule::KeepRowsTogether};

// `kinds` refers to one of the namespace-scope lists above, which live for the whole program.
struct OfferedAttributes {
    ClassID ruleKind;
    const std::vector<Kind>& kinds;
};

// One entry per RuleKinds.def row. An Offered column of `StoryAndColumn` selects
// kStoryAndColumnAttributes.
const OfferedAttributes kOffered[] = {
#define PELLIX_RULE_KIND(Class, Implementation, ClassOffset, ImplOffset, Script, Category, Offered, ...) \
    {k##Class##Boss, k##Offered##Attributes},
#include "model/interfaces/RuleKinds.def"
};

// A class that is no rule kind is offered the general kinds.
const std::vector<Kind>& KindsFor(ClassID ruleKind) {
    // Linear search; the first row for the class wins.
    for (const OfferedAttributes& offered : kOffered)
        if (offered.ruleKind == ruleKind) return offered.kinds;
    return kGeneralAttributes;
}

}  // namespace

std::vector<Info> PossibleAttributes(ClassID ruleKind, const IVessaStyle* style) {
    std::vector<Info> out;
    // One default record per offered kind, each filled from `style` as DefaultAttributeInfo does.
    for (Kind kind : KindsFor(ruleKind)) out.push_back(corvane::model::DefaultAttributeInfo(kind, style));
    return out;
}

RuleStyles StylesOfRuleKind(ClassID ruleKind) {
    // Only the contents widow/orphan kind works on contents styles. The index and list
    // widow/orphan kinds take no styles.
    if (ruleKind == kPellixRuleFixTocWidowsOrphansBoss) return RuleStyles::kContentsStyles;
    if (ruleKind == kPellixRuleFixIndexWidowsOrphansBoss || ruleKind == kPellixRuleFixListWidowsOrphansBoss)
        return RuleStyles::kNone;
    return RuleStyles::kParagraphStyles;
}

// Suppose the rule lists A, B, A and C, and only A and C are contents styles of `db`. Then
// `listed` becomes A, C and `every` is false. If no listed style is a contents style, or the rule
// applies to all paragraphs or is nil, every contents style is returned and `every` is true.
UIDList ExaminedContentsStyles(const IPellixRule* rule, IDataBase* db, bool* every) {
    UIDList all(db);
    if (db) (void)larchmoss::Accessors().GetTOCStyles(db, all);  // no workspace: no contents styles
    UIDList listed(db);
    if (rule && !rule->IsAllParaSelected())
        for (UID style : rule->GetStyles().GetUIDs())
            if (all.Contains(style) && !listed.Contains(style)) listed.Append(style);
    if (every) *every = listed.IsEmpty();
    return listed.IsEmpty() ? all : listed;
}

ErrorCode PossibleStyles(ClassID ruleKind, UIDList& styles) {
    InterfacePtr<IWorkspace> workspace(QueryActiveWorkspace());
    IDataBase* db = ::GetDataBase(workspace);
    if (!db) return kFailure;
    // Both failures leave `styles` untouched.
    if (corvane::model::RuleCategory(ruleKind) == IPellixRule::kNoRuleCategory) return kFailure;
    UIDList found(db);
    const larchmoss::Accessors accessors;
    // A walk that fails leaves what it found; the operation still answers for the kind.
    switch (StylesOfRuleKind(ruleKind)) {
    case RuleStyles::kContentsStyles: (void)accessors.GetTOCStyles(db, found); break;
    case RuleStyles::kParagraphStyles: (void)accessors.GetAllParagraphStyles(db, found); break;
    case RuleStyles::kNone: break;
    }
    // Existing entries of `styles` are kept and the found UIDs appended. The database is set only
    // on an empty list that has none.
    if (styles.IsEmpty() && !styles.GetDataBase()) styles.SetDataBase(db);
    for (UID uid : found.GetUIDs()) styles.Append(uid);
    return kSuccess;
}

// The front document's workspace is instantiated, which adds a reference. Without an application
// or a front document, the session's workspace is queried instead. Either way the caller releases
// it.
IWorkspace* QueryActiveWorkspace() {
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    InterfacePtr<IApplication> application(session->QueryApplication());
    if (IDocument* front = application ? application->GetFrontDocument() : nullptr)
        return static_cast<IWorkspace*>(InstantiateObject(front->GetDocWorkSpace().GetDataBase(),
                                                          front->GetDocWorkSpace().GetUID(), IID_IWORKSPACE));
    return session->QueryWorkspace();
}

}  // namespace corvane::model
