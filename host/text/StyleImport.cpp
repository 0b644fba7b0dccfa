// Importing styles from another document (the host's import-styles command 0x2BE).
#include "text/IStyles.h"

#include "cmd/CommandData.h"
#include "cmd/ICommand.h"
#include "db/DataBase.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "text/ITextAttr.h"
#include "text/StoryCore.h"

#include <set>

namespace {

// Holds the source file path for the import command, which reads it back through ISysFileData.
class SysFileData final : public CPMUnknown<ISysFileData> {
public:
    using CPMUnknown::CPMUnknown;
    void Set(const std::string& path) override { fPath = path; }
    const std::string& GetPath() const override { return fPath; }

private:
    std::string fPath;
};

// Keeps the import tables per style kind, keyed by the manager's interface ID, together with an
// import value stored as given.
class StyleImportOptions final : public CPMUnknown<IStyleImportOptions> {
public:
    using CPMUnknown::CPMUnknown;
    void SetImportValue(int32 value) override { fImportValue = value; }
    int32 GetImportValue() const override { return fImportValue; }
    void SetTables(PMIID kind, const NameTable& import, const NameTable& exists, const NameTable& strategy) override {
        // Setting a kind's tables also empties that kind's renamed table.
        fKinds[kind] = Tables{import, exists, strategy, {}};
    }
    void GetTables(PMIID kind, NameTable* import, NameTable* exists, NameTable* strategy) const override {
        auto it = fKinds.find(kind);
        // An unknown kind leaves the out tables untouched, so callers should pass empty ones.
        if (it == fKinds.end()) return;
        if (import) *import = it->second.import;
        if (exists) *exists = it->second.exists;
        if (strategy) *strategy = it->second.strategy;
    }
    RenameTable GetRenamedStyles(PMIID kind) const override {
        auto it = fKinds.find(kind);
        // An unknown kind yields an empty rename table.
        return it == fKinds.end() ? RenameTable{} : it->second.renamed;
    }
    // If the kind has no entry yet, one is created with empty name tables.
    void SetRenamedStyles(PMIID kind, const RenameTable& renamed) override { fKinds[kind].renamed = renamed; }

private:
    struct Tables {
        NameTable import, exists, strategy;
        RenameTable renamed;
    };
    int32 fImportValue = 0;
    std::map<PMIID, Tables> fKinds;
};

// The database saved at `path`: an open one (a document's, the session's), or the file opened for the import
// (held in `opened`).
IDataBase* FindSource(const std::string& path, std::unique_ptr<host::db::DataBase>& opened) {
    // An empty path names no database.
    if (path.empty()) return nullptr;
    // A database already open and saved at the path is used as it stands. Only otherwise is the
    // file opened, owned by `opened`. The open's error code is dropped; the caller sees only the
    // pointer.
    if (IDataBase* open = host::db::DataBase::FindSavedAt(path)) return open;
    ErrorCode error = kSuccess;
    opened = host::db::DataBase::Open(path, &error);
    return opened.get();
}

PMIID ManagerIID(IStyleInfo::StyleKind kind) {
    return kind == IStyleInfo::kParagraphStyle ? IID_IPARASTYLEGROUPMANAGER : IID_ICHARSTYLEGROUPMANAGER;
}

// The full name is the colon-joined path below the root group, for example "Text:Body". It is
// empty when the UID has no hierarchy.
PMString FullName(IDataBase* db, UID style) {
    InterfacePtr<IStyleGroupHierarchy> h(db, style, UseDefaultIID());
    return h ? h->GetFullName() : PMString();
}

// The group of `fullName`'s path in the target (created when missing); the root group for a plain name.
UID EnsureGroupPath(IDataBase* db, IStyleGroupManager* mgr, const std::string& fullName) {
    // Each colon-ended part names a group, found or created under the one before it. The text
    // after the last colon is the style's own name and is not used. For example, "A:B:Head" finds
    // or makes A under the root and B under A, then returns B; "Head" returns the root group.
    UID group = mgr->GetRootHierarchyUID();
    size_t from = 0;
    for (size_t colon = fullName.find(':'); colon != std::string::npos; colon = fullName.find(':', from)) {
        PMString part(fullName.substr(from, colon - from));
        InterfacePtr<IStyleGroupHierarchy> h(db, group, UseDefaultIID());
        if (!h) return kInvalidUID;
        UID child = h->FindChildByName(part);
        if (!child.IsValid()) {
            child = db->NewUID(kStyleGroupBoss);
            InterfacePtr<IStyleGroupHierarchy> c(db, child, UseDefaultIID());
            if (!c) return kInvalidUID;
            c->SetGroupName(part);
            c->SetParentUID(group);
            h->InsertChild(child, -1);
        }
        group = child;
        from = colon + 1;
    }
    return group;
}

// One placed style: its source and target, its kind, and whether the source's base, next style and
// attributes are copied onto the target.
struct Imported {
    UID source, target;
    IStyleInfo::StyleKind kind;
    bool copyContent;
};

// Runs the import inside a command. It reads the path and options from its own boss, places the
// styles of both kinds, then copies content. Errors go to the global error code.
class ImportStylesCmd final : public Command {
public:
    using Command::Command;

protected:
    PMString* CreateName() override { return new PMString("Import Styles"); }
    void Do() override {
        ErrorCode e = Import();
        if (e != kSuccess) ErrorUtils::PMSetGlobalErrorCode(e);
    }

private:
    ErrorCode Import() {
        InterfacePtr<ISysFileData> file(this, UseDefaultIID());
        InterfacePtr<IStyleImportOptions> options(this, UseDefaultIID());
        // The target is the database of the command's item list.
        IDataBase* target = fItemList.GetDataBase();
        if (!file || !options || !target) return kInvalidParameterError;
        std::unique_ptr<host::db::DataBase> opened;
        IDataBase* source = FindSource(file->GetPath(), opened);
        if (!source) return kFileNotFoundError;
        // Importing a database into itself is refused.
        if (source == target) return kInvalidParameterError;
        // Indexed directly by kind, one map per kind. Each map first gets the source root style
        // mapped to the target root style.
        std::map<UID, UID> map[2];  // by kind: source style -> target style
        std::vector<Imported> imported;
        // Character styles are placed before paragraph styles, and every style is placed before
        // any content is copied. CopyContent can therefore map a base, next style or
        // character-style reference to a style placed in either pass, even one placed later in the
        // same pass.
        for (IStyleInfo::StyleKind kind : {IStyleInfo::kCharacterStyle, IStyleInfo::kParagraphStyle}) {
            if (ErrorCode e = PlaceStyles(source, target, kind, options, map[kind], imported); e != kSuccess) return e;
        }
        for (const Imported& i : imported)
            if (i.copyContent)
                if (ErrorCode e = CopyContent(source, target, i, map); e != kSuccess) return e;
        host::text::BumpTextStyleGeneration();
        return kSuccess;
    }

    // Finds or creates the target style of every style marked for import.
    ErrorCode PlaceStyles(IDataBase* source, IDataBase* target, IStyleInfo::StyleKind kind,
                          IStyleImportOptions* options, std::map<UID, UID>& map, std::vector<Imported>& imported) {
        InterfacePtr<IStyleGroupManager> src(StyleUtils::QueryStyleManager(source, kind));
        InterfacePtr<IStyleGroupManager> dst(StyleUtils::QueryStyleManager(target, kind));
        if (!src || !dst) return kFailure;
        // The root styles always correspond, so a base or next style pointing at the source root
        // maps to the target root.
        map[src->GetRootStyleUID()] = dst->GetRootStyleUID();
        IStyleImportOptions::NameTable import, strategy;
        // The exists table is not read here.
        options->GetTables(ManagerIID(kind), &import, nullptr, &strategy);
        IStyleImportOptions::RenameTable renamed;
        UIDList all(source);
        src->GetAllStyles(&all);
        for (int32 i = 0; i < all.Length(); ++i) {
            const UID s = all[i];
            if (s == src->GetRootStyleUID()) continue;
            const PMString name = FullName(source, s);
            // Only names whose import entry is 1 are placed; the source root style is skipped
            // above.
            if (import[name] != 1) continue;
            UID existing = dst->FindByName(name);
            // A name with no strategy entry is renamed on a clash.
            const int32 clash = strategy.count(name) ? strategy[name] : IStyleImportOptions::kRenameIncoming;
            // When the name exists in the target and the strategy is not to rename, the existing
            // target style takes the source style's place. Its content is replaced only under
            // kOverwriteExisting; otherwise it is mapped to and left as it is.
            if (existing.IsValid() && clash != IStyleImportOptions::kRenameIncoming) {
                map[s] = existing;
                imported.push_back({s, existing, kind, clash == IStyleImportOptions::kOverwriteExisting});
                continue;
            }
            PMString newName = name;
            // With no clash the loop does not run and the name is kept. Otherwise it tries "<name>
            // copy", then "<name> copy" with 2, 3 and so on appended, and fails with
            // kStyleNameExistsError once n passes 1000. "Text:Body" becomes "Text:Body copy",
            // which stays in the same group.
            for (int n = 1; dst->FindByName(newName).IsValid(); ++n) {
                newName = name + PMString(" copy");
                if (n > 1) newName.AppendNumber(n);
                if (n > 1000) return kStyleNameExistsError;
            }
            // Only names that changed are recorded in the renamed table.
            if (!(newName == name)) renamed[name] = newName;
            // Any groups in the new name's path that are missing in the target are created.
            const UID group = EnsureGroupPath(target, dst, newName.GetString());
            const std::string& full = newName.GetString();
            const size_t colon = full.rfind(':');
            const UID style = target->NewUID(kind == IStyleInfo::kParagraphStyle ? kParaStyleBoss : kCharStyleBoss);
            InterfacePtr<IStyleInfo> info(target, style, UseDefaultIID());
            InterfacePtr<IStyleGroupHierarchy> h(target, style, UseDefaultIID());
            InterfacePtr<IStyleGroupHierarchy> g(target, group, UseDefaultIID());
            if (!info || !h || !g) return kFailure;
            // The style's own name is the text after the last colon of the full name.
            info->SetName(PMString(colon == std::string::npos ? full : full.substr(colon + 1)));
            // The style is based on the target root for now; CopyContent later sets the mapped
            // base.
            info->SetBasedOn(dst->GetRootStyleUID());
            h->SetParentUID(group);
            g->InsertChild(style, -1);
            map[s] = style;
            // Newly created styles always get the source's content.
            imported.push_back({s, style, kind, true});
        }
        // The renames are written back into the options so that ImportStyles can read them once
        // the command is done.
        options->SetRenamedStyles(ManagerIID(kind), renamed);
        return kSuccess;
    }

    // A referenced style in the target: the imported one, else the one of the same name, else the root.
    static UID MapStyle(IDataBase* source, IDataBase* target, UID s, IStyleInfo::StyleKind kind,
                        const std::map<UID, UID>& map) {
        // An invalid UID stays invalid. Otherwise the result is the style mapped in `map`, else
        // the target style with the same full name, else the target root style.
        if (!s.IsValid()) return kInvalidUID;
        auto it = map.find(s);
        if (it != map.end()) return it->second;
        InterfacePtr<IStyleGroupManager> dst(StyleUtils::QueryStyleManager(target, kind));
        if (!dst) return kInvalidUID;
        UID byName = dst->FindByName(FullName(source, s));
        return byName.IsValid() ? byName : dst->GetRootStyleUID();
    }

    ErrorCode CopyContent(IDataBase* source, IDataBase* target, const Imported& i, const std::map<UID, UID> (&map)[2]) {
        InterfacePtr<IStyleInfo> from(source, i.source, UseDefaultIID());
        InterfacePtr<IStyleInfo> to(target, i.target, UseDefaultIID());
        InterfacePtr<ITextAttributes> fromAttrs(source, i.source, UseDefaultIID());
        InterfacePtr<ITextAttributes> toAttrs(target, i.target, UseDefaultIID());
        if (!from || !to || !fromAttrs || !toAttrs) return kFailure;
        UID basedOn = MapStyle(source, target, from->GetBasedOn(), i.kind, map[i.kind]);
        // A base that maps onto the style itself would make it based on itself. MapStyle of an
        // invalid UID returns invalid, so the root style is set just below.
        if (!basedOn.IsValid() || basedOn == i.target)
            basedOn = MapStyle(source, target, kInvalidUID, i.kind, map[i.kind]);
        InterfacePtr<IStyleGroupManager> dst(StyleUtils::QueryStyleManager(target, i.kind));
        if (!dst) return kFailure;
        to->SetBasedOn(basedOn.IsValid() ? basedOn : dst->GetRootStyleUID());
        // The next style is mapped when the source has one, and cleared otherwise.
        to->SetNextStyle(from->GetNextStyle().IsValid()
                             ? MapStyle(source, target, from->GetNextStyle(), i.kind, map[i.kind])
                             : kInvalidUID);
        // Attributes are immutable and shared; those naming a character style get the target's style.
        AttributeBossList list;
        auto src = fromAttrs->GetAttributes();
        for (int32 n = 0; n < src->CountBosses(); ++n) {
            const IPMUnknown* a = src->GetBossN(n);
            // Attributes that carry a UID are rebuilt in the same attribute class with the mapped
            // UID. Every such UID is mapped as a character style.
            if (InterfacePtr<ITextAttrUID> ref(a, UseDefaultIID()); ref) {
                UID mapped = MapStyle(source, target, ref->GetUIDData(), IStyleInfo::kCharacterStyle,
                                      map[IStyleInfo::kCharacterStyle]);
                InterfacePtr<IPMUnknown> copy(TextAttr::CreateUID(::GetClass(a), mapped));
                list.ApplyAttribute(copy);
            } else {
                list.ApplyAttribute(a);
            }
        }
        // Clearing first leaves the target with exactly the source's attributes, rather than a
        // merge with what it held.
        toAttrs->ClearAllOverrides();
        // For a named target style, ApplyAttributes refuses attributes that may not be in a style,
        // and the import then fails with kFailure.
        return toAttrs->ApplyAttributes(list) ? kSuccess : kFailure;
    }
};

}  // namespace

CREATE_PMINTERFACE(SysFileData, kSysFileDataImpl);
CREATE_PMINTERFACE(StyleImportOptions, kStyleImportOptionsImpl);
CREATE_PMINTERFACE(ImportStylesCmd, kImportStylesCmdImpl);
// Besides the command, the boss carries the file path, an IIntData and the import options.
HOST_CLASS({kImportStylesCmdBoss,
            kInvalidClass,
            {{IID_ICOMMAND, kImportStylesCmdImpl},
             {IID_ISYSFILEDATA, kSysFileDataImpl},
             {IID_IINTDATA, kIntDataImpl},
             {IID_ISTYLEIMPORTOPTIONS, kStyleImportOptionsImpl}},
            "kImportStylesCmdBoss"});

namespace {

// Adds to `out` each style reached from `style` by following base links (basedOn true) or
// next-style links, leaving `style` itself out. `seen` stops the walk at a cycle or a self link.
// For example, with A based on B based on the root R, AddChain(A, true) adds B and R.
void AddChain(IDataBase* db, UID style, bool basedOn, std::set<UID>& out) {
    std::set<UID> seen;
    for (UID s = style; s.IsValid() && seen.insert(s).second;) {
        InterfacePtr<IStyleInfo> info(db, s, UseDefaultIID());
        if (!info) break;
        UID next = basedOn ? info->GetBasedOn() : info->GetNextStyle();
        if (next.IsValid() && next != s) out.insert(next);
        s = next;
    }
}

}  // namespace

namespace StyleCmdUtils {

ErrorCode ImportStyles(IDataBase* db, const std::string& sourcePath, const K2Vector<PMString>& paraStyles,
                       IStyleImportOptions::ClashStrategy strategy, IStyleImportOptions::RenameTable* renamed) {
    InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(db));
    if (!workspace) return kInvalidParameterError;
    IStyleImportOptions::NameTable tables[2][3];  // kind x (import, exists, strategy)
    {
        std::unique_ptr<host::db::DataBase> opened;
        IDataBase* source = FindSource(sourcePath, opened);
        if (!source) return kFileNotFoundError;
        InterfacePtr<IStyleGroupManager> srcPara(StyleUtils::QueryStyleManager(source, IStyleInfo::kParagraphStyle));
        if (!srcPara) return kFailure;
        std::set<UID> para, chars;
        // Names not found in the source are skipped. Each chosen style brings its base chain and
        // its next-style chain, but the bases of those next styles are not followed.
        for (const PMString& name : paraStyles) {
            UID s = srcPara->FindByName(name);
            if (!s.IsValid()) continue;
            para.insert(s);
            AddChain(source, s, true, para);
            AddChain(source, s, false, para);
        }
        // Every attribute of a chosen paragraph style that carries a valid UID adds that UID as a
        // character style to import, together with its base chain.
        for (UID s : para) {
            InterfacePtr<ITextAttributes> attrs(source, s, UseDefaultIID());
            auto list = attrs ? attrs->GetAttributes() : nullptr;
            for (int32 i = 0; list && i < list->CountBosses(); ++i)
                if (InterfacePtr<ITextAttrUID> ref(list->GetBossN(i), UseDefaultIID());
                    ref && ref->GetUIDData().IsValid()) {
                    chars.insert(ref->GetUIDData());
                    AddChain(source, ref->GetUIDData(), true, chars);
                }
        }
        // Each chosen name is marked for import with 1, its presence in the target is recorded as
        // 1 or 0, and the one given strategy is used for every name.
        for (IStyleInfo::StyleKind kind : {IStyleInfo::kCharacterStyle, IStyleInfo::kParagraphStyle}) {
            InterfacePtr<IStyleGroupManager> dst(StyleUtils::QueryStyleManager(db, kind));
            for (UID s : kind == IStyleInfo::kParagraphStyle ? para : chars) {
                const PMString name = FullName(source, s);
                tables[kind][0][name] = 1;
                tables[kind][1][name] = dst && dst->FindByName(name).IsValid() ? 1 : 0;
                tables[kind][2][name] = strategy;
            }
        }
    }
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kImportStylesCmdBoss));
    InterfacePtr<ISysFileData> file(cmd, UseDefaultIID());
    InterfacePtr<IIntData> mode(cmd, UseDefaultIID());
    InterfacePtr<IStyleImportOptions> options(cmd, UseDefaultIID());
    if (!cmd || !file || !options) return kFailure;
    file->Set(sourcePath);
    if (mode) mode->Set(2);
    options->SetImportValue(3);
    for (IStyleInfo::StyleKind kind : {IStyleInfo::kCharacterStyle, IStyleInfo::kParagraphStyle})
        options->SetTables(ManagerIID(kind), tables[kind][0], tables[kind][1], tables[kind][2]);
    // The item list names the target's workspace, and the command takes its target database from
    // that list.
    cmd->SetItemList(UIDList(db, ::GetUID(workspace)));
    ErrorCode e = CmdUtils::ProcessCommand(cmd);
    // Only paragraph-style renames are passed back to the caller.
    if (e == kSuccess && renamed) *renamed = options->GetRenamedStyles(IID_IPARASTYLEGROUPMANAGER);
    return e;
}

}  // namespace StyleCmdUtils
