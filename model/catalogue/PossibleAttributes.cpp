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

// The lists of attribute kinds offered, by the rule kinds that offer them.
const std::vector<Kind> kStoryAndColumnAttributes{
    IPellixRule::SpaceBefore,   IPellixRule::SpaceAfter,   IPellixRule::SpaceBetween,     IPellixRule::FontSize,
    IPellixRule::Leading,       IPellixRule::AutoLeading,  IPellixRule::Tracking,         IPellixRule::WordSpacing,
    IPellixRule::LetterSpacing, IPellixRule::GlyphScaling, IPellixRule::HorizontalScaling};
const std::vector<Kind> kGeneralAttributes{
    IPellixRule::SpaceBefore,   IPellixRule::SpaceAfter,   IPellixRule::SpaceBetween,     IPellixRule::Leading,
    IPellixRule::AutoLeading,   IPellixRule::FontSize,     IPellixRule::Tracking,         IPellixRule::WordSpacing,
    IPellixRule::LetterSpacing, IPellixRule::GlyphScaling, IPellixRule::HorizontalScaling};
const std::vector<Kind> kLineAttributes{IPellixRule::FontSize,     IPellixRule::Tracking,
                                        IPellixRule::WordSpacing,  IPellixRule::LetterSpacing,
                                        IPellixRule::GlyphScaling, IPellixRule::HorizontalScaling};
const std::vector<Kind> kTableAttributes{IPellixRule::SpaceBefore, IPellixRule::SpaceAfter, IPellixRule::SpaceBetween,
                                         IPellixRule::KeepRowsTogether};

std::vector<Kind> KindsFor(ClassID ruleKind) {
    if (ruleKind == kPellixRuleFixStoryOversetsBoss || ruleKind == kPellixRuleFillColumnHolesBoss ||
        ruleKind == kPellixRuleAdjustLastColumnBoss)
        return kStoryAndColumnAttributes;
    if (ruleKind == kPellixRuleFixParagraphWidowsOrphansBoss || ruleKind == kPellixRuleFixIndexWidowsOrphansBoss ||
        ruleKind == kPellixRuleFixListWidowsOrphansBoss || ruleKind == kPellixRuleFixTocWidowsOrphansBoss) {
        std::vector<Kind> kinds = kStoryAndColumnAttributes;
        kinds.push_back(IPellixRule::KeepLinesTogether);
        kinds.push_back(IPellixRule::KeepOptions);
        return kinds;
    }
    if (ruleKind == kPellixRuleFixParagraphWidowsBoss || ruleKind == kPellixRuleFitParagraphToMinLineCountBoss ||
        ruleKind == kPellixRuleFitParagraphToMaxLineCountBoss ||
        ruleKind == kPellixRuleFitParagraphToExactLineCountBoss)
        return kLineAttributes;
    if (ruleKind == kPellixRuleFixTableWidowsOrphansBoss) return kTableAttributes;
    return kGeneralAttributes;
}

}  // namespace

std::vector<Info> PossibleAttributes(ClassID ruleKind, const IVessaStyle* style) {
    std::vector<Info> out;
    for (Kind kind : KindsFor(ruleKind)) out.push_back(corvane::model::DefaultAttributeInfo(kind, style));
    return out;
}

ErrorCode PossibleStyles(ClassID ruleKind, UIDList& styles) {
    InterfacePtr<IWorkspace> workspace(QueryActiveWorkspace());
    IDataBase* db = ::GetDataBase(workspace);
    if (!db) return kFailure;
    if (corvane::model::RuleCategory(ruleKind) == IPellixRule::kNoRuleCategory) return kFailure;
    UIDList found(db);
    const larchmoss::Accessors accessors;
    if (ruleKind == kPellixRuleFixTocWidowsOrphansBoss) {
        // A walk that fails leaves what it found; the operation still answers for the kind.
        (void)accessors.GetTOCStyles(db, found);
    } else if (ruleKind != kPellixRuleFixIndexWidowsOrphansBoss && ruleKind != kPellixRuleFixListWidowsOrphansBoss) {
        (void)accessors.GetAllParagraphStyles(db, found);
    }
    if (styles.IsEmpty() && !styles.GetDataBase()) styles.SetDataBase(db);
    for (UID uid : found.GetUIDs()) styles.Append(uid);
    return kSuccess;
}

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
