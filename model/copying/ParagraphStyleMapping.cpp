#include "model/copying/ParagraphStyleMapping.h"

#include "larchmoss/Accessors.h"

#include "db/IDocument.h"
#include "objmodel/IDataBase.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"

#include <vector>

namespace corvane::model {
namespace {

// A style of a rule's list by the name it is found by in another workspace: a paragraph style by its full
// name, a contents style by its name. An empty name for a UID that is neither.
struct ListedStyle {
    PMString name;
    bool contents = false;
};

std::vector<ListedStyle> ListedStyles(const UIDList& styles) {
    std::vector<ListedStyle> listed;
    for (int32 i = 0; i < styles.Length(); ++i) {
        if (InterfacePtr<IStyleGroupHierarchy> node(styles.GetDataBase(), styles.At(i), UseDefaultIID()); node)
            listed.push_back({node->GetFullName(), false});
        else if (InterfacePtr<ITOCStyleInfo> contents(styles.GetDataBase(), styles.At(i), UseDefaultIID()); contents)
            listed.push_back({contents->GetName(), true});
        else
            listed.push_back({});
    }
    return listed;
}

// Imports the named paragraph styles from the saved document that holds `source`; nothing for another source.
IStyleImportOptions::RenameTable ImportFromDocument(IDataBase* source, IDataBase* target,
                                                    const std::vector<ListedStyle>& listed,
                                                    ICorvaneFacade::LoadOptions options) {
    IStyleImportOptions::RenameTable renamed;
    InterfacePtr<IDocument> document(source, source ? source->GetRootUID() : kInvalidUID, UseDefaultIID());
    if (!document || source->GetFilePath().empty()) return renamed;
    if (options != ICorvaneFacade::kOverwriteExisting && options != ICorvaneFacade::kAddWithNewName) return renamed;
    const auto strategy = options == ICorvaneFacade::kOverwriteExisting ? IStyleImportOptions::kOverwriteExisting
                                                                        : IStyleImportOptions::kRenameIncoming;
    K2Vector<PMString> wanted;
    for (const ListedStyle& style : listed)
        if (!style.name.IsEmpty() && !style.contents) wanted.push_back(style.name);
    // A failed import leaves the names to be found as they are.
    (void)StyleCmdUtils::ImportStyles(target, source->GetFilePath(), wanted, strategy, &renamed);
    return renamed;
}

// The contents style of `db`'s workspace named `name`; kInvalidUID when there is none.
UID FindContentsStyle(IDataBase* db, const PMString& name) {
    UIDList styles(db);
    (void)larchmoss::Accessors().GetTOCStyles(db, styles);  // none found: the name is missing
    for (UID uid : styles.GetUIDs())
        if (InterfacePtr<ITOCStyleInfo> style(db, uid, UseDefaultIID()); style && style->GetName() == name) return uid;
    return kInvalidUID;
}

}  // namespace

MappedParagraphStyles MapRuleParagraphStyles(const IPellixRule* rule, IDataBase* target,
                                             ICorvaneFacade::LoadOptions options, bool import) {
    MappedParagraphStyles out{UIDList(target), 0};
    if (!rule) return out;
    out.allParaStyles = rule->IsAllParaSelected();
    const UIDList& listed = rule->GetStyles();
    if (!listed.GetDataBase() || listed.GetDataBase() == target) {
        out.styles = listed;
        out.styles.SetDataBase(target);
        return out;
    }
    if (listed.IsEmpty()) return out;
    const std::vector<ListedStyle> styles = ListedStyles(listed);
    const IStyleImportOptions::RenameTable renamed = import ? ImportFromDocument(listed.GetDataBase(), target, styles,
                                                                                 options)
                                                            : IStyleImportOptions::RenameTable{};
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleManager(target, IStyleInfo::kParagraphStyle));
    for (const ListedStyle& style : styles) {
        if (style.name.IsEmpty()) continue;
        UID found;
        if (style.contents) {
            found = FindContentsStyle(target, style.name);
        } else {
            auto it = renamed.find(style.name);
            found = manager ? manager->FindByName(it == renamed.end() ? style.name : it->second) : kInvalidUID;
        }
        if (found.IsValid() && !out.styles.Contains(found)) out.styles.Append(found);
    }
    return out;
}

}  // namespace corvane::model
