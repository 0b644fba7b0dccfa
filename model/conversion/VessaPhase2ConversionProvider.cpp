// Brings the model data of a database saved by an older version up to date once its objects have been read:
// preferences, style entries that no longer exist, style names, the default style's rules, the starter
// styles, line counts moved into rule options, and a paragraph-style attribute that styles no longer carry.
// Every step is guarded by the version of the model data in the converted database and ends quietly when
// something it needs is missing; the steps run one after the other whatever became of the one before.
#include "model/catalogue/RuleOptions.h"
#include "model/commands/FacadeOperations.h"
#include "model/defaults/DefaultStyles.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/interfaces/ModelIDs.h"
#include "model/preferences/CPellixPreferences.h"
#include "model/styles/StyleNames.h"

#include "app/IUIColorUtils.h"
#include "app/Services.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "text/IStyles.h"

namespace corvane::model {
namespace {

using Version = PluginDataVersion;

bool Below(const Version& data, int32 major, int32 minor) { return data < Version{major, minor}; }

// The workspace of the converted database: the document's, or the root itself.
InterfacePtr<IWorkspace> WorkspaceOf(IPhase2Conversion* conversion) {
    const UIDRef root = conversion->GetRootRef();
    if (conversion->GetKind() == IPhase2Conversion::kDocument) {
        InterfacePtr<IDocument> document(root, UseDefaultIID());
        return document ? InterfacePtr<IWorkspace>(document->GetDocWorkSpace(), UseDefaultIID())
                        : InterfacePtr<IWorkspace>();
    }
    if (conversion->GetKind() == IPhase2Conversion::kWorkspace) return InterfacePtr<IWorkspace>(root, UseDefaultIID());
    return InterfacePtr<IWorkspace>();
}

// Sets an include switch through its setter, which takes the inverse (0 includes).
void Include(IPellixPreferences* prefs, void (IPellixPreferences::*setter)(bool16)) { (prefs->*setter)(0); }

class VessaPhase2ConversionProvider final : public CResponder {
public:
    explicit VessaPhase2ConversionProvider(IPMUnknown* boss) : CResponder(boss) {}

    void Respond(ISignalMgr* signalMgr) override {
        InterfacePtr<IPhase2Conversion> conversion(signalMgr, UseDefaultIID());
        if (!conversion) return;
        // Each step ends quietly on its own; the others run regardless.
        (void)convertPreferenceData(conversion);
        (void)convertInvalidStyles(conversion);
        (void)convertStyleNames(conversion);
        (void)convertDefaultStyleRules(conversion);
        (void)convertAddStarterPellixStyles(conversion);
        (void)convertMoveLineNumbers(conversion);
        (void)convertRemovePellixAttributeFromParaStyles(conversion);
    }

private:
    static Version DataVersion(IPhase2Conversion* conversion) {
        return conversion->GetDataVersion(kCorvaneModelPluginID);
    }

    // The preferences of a document older than 2.18 get the values of that version.
    ErrorCode convertPreferenceData(IPhase2Conversion* conversion) const {
        if (!Below(DataVersion(conversion), 2, 18) || conversion->GetKind() != IPhase2Conversion::kDocument)
            return kSuccess;
        InterfacePtr<IWorkspace> workspace = WorkspaceOf(conversion);
        InterfacePtr<IPellixPreferences> prefs(workspace, UseDefaultIID());
        Utils<IUIColorUtils> colors;
        if (!prefs || !colors) return kFailure;
        IDataBase* db = conversion->GetRootRef().GetDataBase();
        PreferenceChange change = CurrentPreferences(prefs);
        change.riverColor = colors->GetUIColorSwatchUID(kHighlightWSRColorIndex, db);
        change.keepViolationColor = colors->GetUIColorSwatchUID(kHighlightKeepViolationColorIndex, db);
        change.highlightRivers = 0;
        change.highlightKeepViolations = 1;
        change.minimumRiverLength = PreferenceFields{}.minimumRiverLength;
        change.copyFit = {10, -20, 20, -3, 3, -5, 5, 0, 0};
        change.findWhat = IPellixPreferences::FindWhatOption{};
        if (ErrorCode e = ModifyPreferences(workspace, change); e != kSuccess) return e;
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) Include(prefs, &IPellixPreferences::SetName);
#include "model/interfaces/PreferenceFields.def"
        return kSuccess;
    }

    // Entries of a document older than 2.3 that name no style are dropped.
    ErrorCode convertInvalidStyles(IPhase2Conversion* conversion) const {
        if (!Below(DataVersion(conversion), 2, 3) || conversion->GetKind() != IPhase2Conversion::kDocument)
            return kSuccess;
        InterfacePtr<IVessaStyleNameTable> table = queryPellixStyleNameTable(conversion);
        IDataBase* db = conversion->GetRootRef().GetDataBase();
        if (!table) return kFailure;
        for (int32 n = table->GetNumStyles() - 1; n >= 0; --n) {
            const UID style = table->GetNthStyle(n);
            if (!InterfacePtr<IVessaStyle>(db, style, UseDefaultIID())) table->RemoveStyle(style);
        }
        return kSuccess;
    }

    // Before 2.5 the default style had a translated name, and bracketed names were allowed.
    ErrorCode convertStyleNames(IPhase2Conversion* conversion) const {
        if (!Below(DataVersion(conversion), 2, 5)) return kSuccess;
        InterfacePtr<IVessaStyleNameTable> table = queryPellixStyleNameTable(conversion);
        if (!table) return kFailure;
        IDataBase* db = conversion->GetRootRef().GetDataBase();
        PMString obsoleteDefault("0xBA400kDefaultPellixStyleStringKey_obsolete");
        obsoleteDefault.Translate();
        for (int32 n = 0; n < table->GetNumStyles(); ++n) {
            InterfacePtr<IVessaStyle> style(db, table->GetNthStyle(n), UseDefaultIID());
            if (!style) break;
            const PMString name = style->GetName();
            if (!name.IsTranslated() && name == PMString(kDefaultStyleName)) break;
            PMString renamed;
            if (name == obsoleteDefault)
                renamed = PMString(kDefaultStyleName);
            else if (IsBracketed(name))
                renamed = PMString(name.GetString() + " ");
            else
                continue;
            // The name is set on the style itself. The modify command keeps users from naming a style
            // "[Default]", and it makes the style's rules anew, which would lose the line counts older versions
            // kept in them (a later step moves them into the rules' options). A name another style has already
            // cannot be given: two default styles, or two of one name, would be the result.
            if (table->FindByName(renamed).IsValid()) break;
            style->SetName(renamed);
        }
        return kSuccess;
    }

    // The default style's rules: added before 2.19; the kinds that 3.3 and 3.4 added by mistake removed.
    ErrorCode convertDefaultStyleRules(IPhase2Conversion* conversion) const {
        const Version version = DataVersion(conversion);
        InterfacePtr<IVessaStyleNameTable> table = queryPellixStyleNameTable(conversion);
        if (!table) return kFailure;
        const UID found = table->FindByName(PMString(kDefaultStyleName));
        if (!found.IsValid()) return kFailure;
        const UIDRef style(conversion->GetRootRef().GetDataBase(), found);
        if (Below(version, 2, 19)) return AddDefaultRulesToStyle(style);
        if (!IsThreeThreeOrFour(version)) return kSuccess;
        ErrorCode result = kSuccess;
        for (ClassID kind :
             {kPellixRuleFillColumnHolesBoss, kPellixRuleBalanceColumnsBoss, kPellixRuleFixWidowsOrOrphansBoss})
            if (ErrorCode e = RemoveStyleRulesByClassID(style, kind); e != kSuccess) result = e;
        return result;
    }

    // 2.19 to 3.2 had no starter styles: they are added next to the styles the document has. 3.3 and 3.4
    // had an obsolete column profile, which goes with its rules.
    ErrorCode convertAddStarterPellixStyles(IPhase2Conversion* conversion) const {
        const Version version = DataVersion(conversion);
        InterfacePtr<IWorkspace> workspace = WorkspaceOf(conversion);
        InterfacePtr<IVessaStyleNameTable> table = queryPellixStyleNameTable(conversion);
        if (!table) return kFailure;
        if (version >= Version{2, 19} && version <= Version{3, 2}) return CreateStarterStyles(workspace);
        if (!IsThreeThreeOrFour(version)) return kSuccess;
        const PMString obsolete("0xBA400kFixColumnsPellixStyleStringKey");
        for (UID style = table->FindByName(obsolete); style.IsValid(); style = table->FindByName(obsolete)) {
            if (DeleteStyle(UIDRef(conversion->GetRootRef().GetDataBase(), style), workspace) != kSuccess) {
                // A style that cannot be deleted (the current default) at least leaves the table.
                table->RemoveStyle(style);
            }
        }
        return kSuccess;
    }

    // Before 2.12 line-count rules kept their line count in the rule itself.
    ErrorCode convertMoveLineNumbers(IPhase2Conversion* conversion) const {
        if (!Below(DataVersion(conversion), 2, 12)) return kSuccess;
        InterfacePtr<IVessaStyleNameTable> table = queryPellixStyleNameTable(conversion);
        if (!table) return kFailure;
        IDataBase* db = conversion->GetRootRef().GetDataBase();
        for (int32 n = 0; n < table->GetNumStyles(); ++n) {
            InterfacePtr<IVessaStyle> style(db, table->GetNthStyle(n), UseDefaultIID());
            if (!style) break;
            for (int32 r = 0; r < style->GetPellixRuleCount(); ++r) {
                InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(r));
                if (!rule) break;
                const ClassID kind = ::GetClass(rule);
                if (kind != kPellixRuleFitParagraphToMinLineCountBoss &&
                    kind != kPellixRuleFitParagraphToMaxLineCountBoss &&
                    kind != kPellixRuleFitParagraphToExactLineCountBoss)
                    continue;
                // A rule whose option cannot be written keeps its old count; the others are still moved.
                (void)SetRuleData(UIDRef(db, ::GetUID(rule)), PMString(kLineCountOption.key),
                                  ScriptData::FromInt32(rule->GetLineCount_Obsolete()));
            }
        }
        return kSuccess;
    }

    // Before 2.13 paragraph styles could carry the paragraph change tracker, which now rides on text only.
    ErrorCode convertRemovePellixAttributeFromParaStyles(IPhase2Conversion* conversion) const {
        if (!Below(DataVersion(conversion), 2, 13)) return kSuccess;
        IDataBase* db = conversion->GetRootRef().GetDataBase();
        InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleManager(db, IStyleInfo::kParagraphStyle));
        if (!manager) return kFailure;
        UIDList styles(db);
        manager->GetAllStyles(&styles);
        for (int32 n = 0; n < styles.Length(); ++n) {
            InterfacePtr<ITextAttributes> attributes(db, styles.At(n), UseDefaultIID());
            if (!attributes || !attributes->ContainsClass(kPellixParaChangesAttrBoss)) continue;
            // A style that cannot be edited keeps the attribute; text composes the same either way.
            (void)StyleCmdUtils::EditStyle(db, styles.At(n), AttributeBossList(), {kPellixParaChangesAttrBoss});
        }
        return kSuccess;
    }

    InterfacePtr<IVessaStyleNameTable> queryPellixStyleNameTable(IPhase2Conversion* conversion) const {
        return InterfacePtr<IVessaStyleNameTable>(WorkspaceOf(conversion), UseDefaultIID());
    }

    static bool IsThreeThreeOrFour(const Version& version) {
        return version.major == 3 && (version.minor == 3 || version.minor == 4);
    }

    static bool IsBracketed(const PMString& name) {
        const std::string& s = name.GetString();
        return s.size() >= 2 && s.front() == '[' && s.back() == ']';
    }

};

class VessaPhase2ConversionServiceProvider final : public CServiceProvider {
public:
    explicit VessaPhase2ConversionServiceProvider(IPMUnknown* boss)
        : CServiceProvider(boss, {kPhase2ConversionSignalResponderService}) {}
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::VessaPhase2ConversionProvider, kVessaPhase2ConversionProviderImpl);
CREATE_PMINTERFACE(corvane::model::VessaPhase2ConversionServiceProvider, kVessaPhase2ConversionServiceProviderImpl);
