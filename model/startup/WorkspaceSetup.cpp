#include "model/startup/WorkspaceSetup.h"

#include "model/commands/FacadeOperations.h"
#include "model/defaults/DefaultStyles.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/ModelIDs.h"
#include "model/notification/ModelChange.h"
#include "model/preferences/CPellixPreferences.h"
#include "model/preferences/UIColorSwatch.h"

#include "app/ISession.h"
#include "app/IUIColorUtils.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "text/IStyles.h"
#include "text/ISwatchList.h"

namespace corvane::model {
namespace {

// The attribute kinds every document's text carries: the trackers, then the highlight markers.
const ClassID kDefaultAttributeKinds[] = {kPellixParaChangesAttrBoss, kPellixCharChangesAttrBoss,
                                          kPellixWhitespaceRiverMarkerAttrBoss, kPellixKeepViolationsMarkerAttrBoss};

InterfacePtr<IWorkspace> SessionWorkspace() {
    ISession* session = GetExecutionContextSession();
    return InterfacePtr<IWorkspace>(session ? session->QueryWorkspace() : nullptr);
}

void AddMissingAttributes(ITextAttributes* attributes) {
    if (!attributes) return;
    for (ClassID kind : kDefaultAttributeKinds) {
        if (attributes->ContainsClass(kind)) continue;
        InterfacePtr<IPMUnknown> attribute(CreateObject(kind, IID_IUNKNOWN));
        if (!attribute) return;
        // A list that refuses the attribute keeps going without it.
        (void)attributes->ApplyAttribute(attribute);
    }
}

// A swatch of the document standing for `color` of `source`: the document's UI colour of the same index, or
// a swatch made with the same name and components; the UI colour `fallbackIndex` when neither can be had.
UID MapColor(UID color, IDataBase* source, IDataBase* document, ISwatchList* swatches, IUIColorUtils* colors,
             int32 fallbackIndex) {
    if (color.IsValid()) {
        const int32 index = colors->GetUIColorIndex(color, source);
        if (index >= 0 && index < ISwatchList::kUIColorCount) {
            if (UID mapped = colors->GetUIColorSwatchUID(index, document); mapped.IsValid()) return mapped;
        } else if (InterfacePtr<ISwatchInfo> info(source, color, UseDefaultIID()); info) {
            if (UID found = swatches->FindSwatch(info->GetName()); found.IsValid()) return found;
            const UID made = document->NewUID(kSwatchBoss);
            if (InterfacePtr<ISwatchInfo> copy(document, made, UseDefaultIID()); copy) {
                copy->Set(info->GetName(), info->GetRGB());
                swatches->AppendSwatch(made);
                return made;
            }
        }
    }
    return colors->GetUIColorSwatchUID(fallbackIndex, document);
}

// Sets an include switch to `include` through its setter, which stores the inverse of 1.
void SetInclude(IPellixPreferences* prefs, void (IPellixPreferences::*setter)(bool16), bool16 include) {
    (prefs->*setter)(include ? 0 : 1);
}

void CopyPreferences(IWorkspace* session, IWorkspace* document) {
    InterfacePtr<const IPellixPreferences> from(session, UseDefaultIID());
    InterfacePtr<IPellixPreferences> to(document, UseDefaultIID());
    InterfacePtr<ISwatchList> swatches(document, UseDefaultIID());
    Utils<IUIColorUtils> colors;
    if (!from || !to || !swatches || !colors) return;
    IDataBase* source = ::GetDataBase(session);
    IDataBase* target = ::GetDataBase(document);
    PreferenceChange change = CurrentPreferences(from);
#define PELLIX_HIGHLIGHT_COLOR(Name, Member, UIColor) \
    change.Member = MapColor(change.Member, source, target, swatches, colors.get(), UIColor);
#include "model/interfaces/PreferenceFields.def"
    // A new document keeps its own defaults when the change cannot be made.
    (void)ModifyPreferences(document, change);
    // The command leaves the include switches alone: they are set directly.
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) \
    SetInclude(to, &IPellixPreferences::SetName, from->GetName());
#include "model/interfaces/PreferenceFields.def"
}

InterfacePtr<IWorkspace> DocumentWorkspace(const UIDRef& document) {
    InterfacePtr<IDocument> doc(document, UseDefaultIID());
    return doc ? InterfacePtr<IWorkspace>(doc->GetDocWorkSpace(), UseDefaultIID()) : InterfacePtr<IWorkspace>();
}

}  // namespace

void SetUpSessionWorkspace(IWorkspace* session) {
    if (!session) return;
    CreateDefaultStyles(session);
    InterfacePtr<IPellixPreferences> prefs(session, UseDefaultIID());
    InterfacePtr<ISwatchList> swatches(session, UseDefaultIID());
    if (!prefs || !swatches) return;
#define PELLIX_HIGHLIGHT_COLOR(Name, Member, UIColor) \
    if (!prefs->Get##Name().IsValid()) prefs->Set##Name(UIColorSwatch(swatches, UIColor));
#include "model/interfaces/PreferenceFields.def"
}

void CopySessionDataToDocument(const UIDRef& document) {
    InterfacePtr<IWorkspace> session = SessionWorkspace();
    InterfacePtr<IWorkspace> target = DocumentWorkspace(document);
    if (!session || !target) return;
    // A load that fails takes back every style it brought: the document still gets the default and starter
    // styles, and its preferences.
    if (LoadStyles(session, target, ICorvaneFacade::kOverwriteExisting) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);  // handled here: the document goes on with its defaults
    CreateDefaultStyles(target);
    CopyPreferences(session, target);
}

void SetUpOpenedDocument(const UIDRef& document) {
    InterfacePtr<IWorkspace> workspace = DocumentWorkspace(document);
    IDataBase* db = document.GetDataBase();
    if (!workspace || !db) return;
    const bool16 modified = db->IsModified();
    CreateDefaultStyles(workspace);
    EnsureDefaultAttributesExist(db);
    if (!modified) db->SetModified(kFalse);
}

void EnsureDefaultAttributesExist(IDataBase* document) {
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleManager(document, IStyleInfo::kParagraphStyle));
    if (manager) {
        InterfacePtr<ITextAttributes> root(document, manager->GetRootStyleUID(), UseDefaultIID());
        AddMissingAttributes(root);
    }
    InterfacePtr<ITextAttributes> defaults(StyleUtils::QueryDefaultTextAttributes(document));
    AddMissingAttributes(defaults);
}

}  // namespace corvane::model
