#include "model/copying/ParagraphStyleMapping.h"

#include "db/IDocument.h"
#include "objmodel/IDataBase.h"
#include "text/IStyles.h"

namespace corvane::model {
namespace {

// The full names of the styles (empty for a UID that is no style).
K2Vector<PMString> FullNames(const UIDList& styles) {
    K2Vector<PMString> names;
    for (int32 i = 0; i < styles.Length(); ++i) {
        InterfacePtr<IStyleGroupHierarchy> node(styles.GetDataBase(), styles.At(i), UseDefaultIID());
        names.push_back(node ? node->GetFullName() : PMString());
    }
    return names;
}

// Imports the named styles from the saved document that holds `source`; nothing for another source.
IStyleImportOptions::RenameTable ImportFromDocument(IDataBase* source, IDataBase* target,
                                                    const K2Vector<PMString>& names,
                                                    ICorvaneFacade::LoadOptions options) {
    IStyleImportOptions::RenameTable renamed;
    InterfacePtr<IDocument> document(source, source ? source->GetRootUID() : kInvalidUID, UseDefaultIID());
    if (!document || source->GetFilePath().empty()) return renamed;
    if (options != ICorvaneFacade::kOverwriteExisting && options != ICorvaneFacade::kAddWithNewName) return renamed;
    const auto strategy = options == ICorvaneFacade::kOverwriteExisting ? IStyleImportOptions::kOverwriteExisting
                                                                        : IStyleImportOptions::kRenameIncoming;
    K2Vector<PMString> wanted;
    for (const PMString& name : names)
        if (!name.IsEmpty()) wanted.push_back(name);
    // A failed import leaves the names to be found as they are.
    (void)StyleCmdUtils::ImportStyles(target, source->GetFilePath(), wanted, strategy, &renamed);
    return renamed;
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
    const K2Vector<PMString> names = FullNames(listed);
    const IStyleImportOptions::RenameTable renamed =
        import ? ImportFromDocument(listed.GetDataBase(), target, names, options) : IStyleImportOptions::RenameTable{};
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleManager(target, IStyleInfo::kParagraphStyle));
    bool lacking = false;
    for (const PMString& name : names) {
        auto it = renamed.find(name);
        const PMString& wanted = it == renamed.end() ? name : it->second;
        const UID found = manager && !wanted.IsEmpty() ? manager->FindByName(wanted) : kInvalidUID;
        if (!found.IsValid())
            lacking = true;
        else if (!out.styles.Contains(found))
            out.styles.Append(found);
    }
    if (lacking) out.allParaStyles = 1;
    return out;
}

}  // namespace corvane::model
