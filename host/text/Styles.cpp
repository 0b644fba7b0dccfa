// Styles: style information, attribute lists, the style-group hierarchy and managers, and the queries of
// StyleUtils.
#include "text/IStyles.h"

#include "db/DBIDs.h"
#include "db/DataBase.h"
#include "db/IDocument.h"
#include "db/IPMStream.h"
#include "db/Journal.h"
#include "objmodel/Boss.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IServiceProvider.h"
#include "objmodel/ObjectModel.h"
#include "text/AttrStream.h"
#include "text/IAttrReport.h"
#include "text/IStoryList.h"
#include "text/ITextAttr.h"
#include "text/StoryCore.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace host::text {

// Every story of the document hears that its composition depends on changed styles.
void DamageAllStories(IDataBase* db) {
    // A null database yields no story list, and nothing is damaged.
    InterfacePtr<IStoryList> stories(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
    if (!stories) return;
    for (int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i) {
        InterfacePtr<ITextModel> model(db, stories->GetNthUserAccessibleStoryUID(i), UseDefaultIID());
        // Each story is notified over its whole text, from 0 to its length.
        if (StoryCorePtr core = GetStoryCore(model)) core->Notify(0, core->data.Length(), 0);
    }
}

}  // namespace host::text

namespace {

namespace AttrStream = host::text::AttrStream;
using host::text::BumpTextStyleGeneration;
using host::text::DamageAllStories;

// The character style boss derives from the paragraph style boss, so both classes are tested by
// exact identity.
bool IsStyleClass(ClassID cls) { return cls == kParaStyleBoss || cls == kCharStyleBoss; }

// Rises whenever a style or group that stands in a group may have taken another name: renamed, or read back by
// undo, redo or opening. Every group's index of its children's names is stale then.
uint64 gNamesInGroups = 0;

// ---- ITextAttributes ---------------------------------------------------------------------------------------

class TextAttributesImpl final : public CPMUnknown<ITextAttributes> {
public:
    // The list is a shared pointer to a const list and is never changed in place. Each change
    // builds a new list and swaps it in, so a list already handed out by GetAttributes keeps its
    // contents.
    explicit TextAttributesImpl(IPMUnknown* boss) : CPMUnknown<ITextAttributes>(boss), fList(new AttributeBossList()) {
        // A workspace starts with a value of every host attribute class: the document defaults.
        if (fBoss && ObjectModel::IsClassDerivedFrom(fBoss->GetClass(), kWorkspaceBoss)) {
            auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
            for (const TextAttrClassInfo& info : TextAttr::GetHostClasses()) {
                InterfacePtr<IPMUnknown> attr(TextAttr::Create(info.cls));
                // Each default is frozen before it joins the list, like every attribute a list
                // here holds.
                TextAttr::Freeze(attr);
                list->ApplyAttribute(attr);
            }
            fList = list;
        }
    }

    boost::shared_ptr<const AttributeBossList> GetAttributes() const override { return fList; }
    int32 CountAttributes() const override { return fList->CountBosses(); }
    IPMUnknown* QueryByClassID(ClassID cls, PMIID iid) const override { return fList->QueryByClassID(cls, iid); }
    bool16 ContainsClass(ClassID cls) const override { return fList->ContainsClass(cls); }

    bool16 ApplyAttribute(const IPMUnknown* attr) override {
        AttributeBossList one;
        one.ApplyAttribute(attr);
        return ApplyAttributes(one);
    }
    bool16 ApplyAttributes(const AttributeBossList& attrs) override {
        // An empty list succeeds with no change, so nothing is dirtied and no story is damaged.
        if (attrs.IsEmpty()) return kTrue;
        // A named style refuses the whole list if any one attribute may not be in a style. The
        // check comes before any change, so a list is never partly applied.
        if (IsNamedStyle())
            for (int32 i = 0; i < attrs.CountBosses(); ++i)
                if (!AttrReportUtils::CanBeInStyle(attrs.GetBossN(i))) return kFalse;
        auto next = boost::shared_ptr<AttributeBossList>(new AttributeBossList(*fList));
        for (int32 i = 0; i < attrs.CountBosses(); ++i) {
            TextAttr::Freeze(attrs.GetBossN(i));
            next->ApplyAttribute(attrs.GetBossN(i));
        }
        Change(next);
        return kTrue;
    }
    bool16 ClearOverride(ClassID cls) override {
        // Clearing a class the list lacks returns kFalse and leaves the object clean.
        if (!fList->ContainsClass(cls)) return kFalse;
        auto next = boost::shared_ptr<AttributeBossList>(new AttributeBossList(*fList));
        next->ClearOverride(cls);
        Change(next);
        return kTrue;
    }
    void ClearAllOverrides() override {
        // Clearing an already empty list changes nothing.
        if (!fList->IsEmpty()) Change(boost::shared_ptr<AttributeBossList>(new AttributeBossList()));
    }

    void ReadWrite(IPMStream* s, ImplementationID) {
        if (s->IsWriting()) {
            AttrStream::WriteList(s, *fList);
            return;
        }
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
        AttrStream::ReadList(s, *list);
        // Attributes read from a stream are frozen, like applied ones.
        for (int32 i = 0; i < list->CountBosses(); ++i) TextAttr::Freeze(list->GetBossN(i));
        fList = list;
        BumpTextStyleGeneration();
        // Only a restore damages the stories; any read bumps the style generation.
        if (s->IsRestoring()) DamageAllStories(::GetDataBase(this));
    }

private:
    // A style other than the root style (the root style and the defaults take any attribute).
    bool IsNamedStyle() const {
        // The root style has no base, so it and the workspace defaults take any attribute.
        if (!fBoss || !IsStyleClass(fBoss->GetClass())) return false;
        InterfacePtr<IStyleInfo> info(this, UseDefaultIID());
        return info && info->GetBasedOn().IsValid();
    }
    void Change(boost::shared_ptr<const AttributeBossList> next) {
        // The object is marked dirty while the old list is still in place, before the new one
        // replaces it.
        PreDirty();
        fList = std::move(next);
        BumpTextStyleGeneration();
        DamageAllStories(::GetDataBase(this));
    }

    boost::shared_ptr<const AttributeBossList> fList;
};

// ---- IStyleInfo ------------------------------------------------------------------------------------------------

class StyleInfoImpl final : public CPMUnknown<IStyleInfo> {
public:
    // The kind follows the exact boss class: kCharStyleBoss gives a character style, and any other
    // class a paragraph style.
    explicit StyleInfoImpl(IPMUnknown* boss) : CPMUnknown<IStyleInfo>(boss) {
        fKind = fBoss && fBoss->GetClass() == kCharStyleBoss ? kCharacterStyle : kParagraphStyle;
    }
    PMString GetName() const override { return fName; }
    void SetName(const PMString& name) override {
        if (name == fName) return;
        // A new style is named before it joins a group; one already in a group changes its group's index.
        if (InterfacePtr<IStyleGroupHierarchy> node(this, UseDefaultIID()); node && node->GetParentUID().IsValid())
            ++gNamesInGroups;
        Set(fName, name);
    }
    StyleKind GetStyleKind() const override { return fKind; }
    UID GetBasedOn() const override { return fBasedOn; }
    void SetBasedOn(UID style) override { Set(fBasedOn, style); }
    UID GetNextStyle() const override { return fNext; }
    void SetNextStyle(UID style) override { Set(fNext, style); }

    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferString(fName);
        int32 kind = fKind;
        s->XferInt32(kind);
        s->XferReference(fBasedOn);
        s->XferReference(fNext);
        if (s->IsReading()) {
            // Any stored kind other than the character kind reads back as a paragraph style.
            fKind = kind == kCharacterStyle ? kCharacterStyle : kParagraphStyle;
            // A name read back may differ from the one each group indexed, so every group index
            // becomes stale.
            ++gNamesInGroups;
            BumpTextStyleGeneration();
            if (s->IsRestoring()) DamageAllStories(::GetDataBase(this));
        }
    }

private:
    template <class T>
    void Set(T& field, const T& value) {
        // Setting an equal value neither dirties the object nor damages the stories.
        if (field == value) return;
        PreDirty();
        field = value;
        BumpTextStyleGeneration();
        DamageAllStories(::GetDataBase(this));
    }
    PMString fName;
    StyleKind fKind = kParagraphStyle;
    UID fBasedOn, fNext;
};

// ---- IStyleGroupHierarchy --------------------------------------------------------------------------------------

class StyleGroupHierarchyImpl final : public CPMUnknown<IStyleGroupHierarchy> {
public:
    using CPMUnknown::CPMUnknown;

    // Style bosses are always style nodes; a group is the root group exactly when it has no
    // parent.
    HierarchyType GetHierarchyType() const override {
        if (fBoss && IsStyleClass(fBoss->GetClass())) return kStyleNode;
        return fParent.IsValid() ? kGroupNode : kRootGroup;
    }
    PMString GetName() const override {
        // A style's name comes from its IStyleInfo; a group's name comes from its own group name.
        if (InterfacePtr<IStyleInfo> info(this, UseDefaultIID()); info) return info->GetName();
        return fGroupName;
    }
    PMString GetFullName() const override {
        PMString full = GetName();
        UID parent = fParent;
        // Walks at most 64 parents and leaves the root group's name out. A style "Body" in group
        // "Text" under the root gives "Text:Body"; one directly under the root gives just "Body".
        for (int depth = 0; parent.IsValid() && depth < 64; ++depth) {
            InterfacePtr<IStyleGroupHierarchy> node(::GetDataBase(this), parent, UseDefaultIID());
            if (!node || !node->GetParentUID().IsValid()) break;  // the root group's name is not part of it
            full = node->GetName() + PMString(":") + full;
            parent = node->GetParentUID();
        }
        return full;
    }
    UID GetParentUID() const override { return fParent; }
    UID GetRootUID() const override {
        UID node = ::GetUID(this);
        UID parent = fParent;
        // Follows parents for up to 64 steps and returns the last node reached, so a node without
        // a parent is its own root.
        for (int depth = 0; parent.IsValid() && depth < 64; ++depth) {
            node = parent;
            InterfacePtr<IStyleGroupHierarchy> h(::GetDataBase(this), parent, UseDefaultIID());
            parent = h ? h->GetParentUID() : kInvalidUID;
        }
        return node;
    }
    int32 GetChildCount() const override { return fChildren.Length(); }
    UID GetChildUID(int32 n) const override { return fChildren.At(n); }
    // Through the index of the children's names, so that making many styles in one group does not read every
    // child's name for each (a document may hold thousands).
    UID FindChildByName(const PMString& name) const override {
        // The index is rebuilt when it was never made, when it was dropped, or when a name in any
        // group may have changed since it was made.
        if (!fIndexed || fIndexedAt != gNamesInGroups) Index();
        auto found = fIndex.find(name.GetString());
        if (found == fIndex.end()) return kInvalidUID;
        // A child found is still there under that name, or the index is made again.
        InterfacePtr<IStyleGroupHierarchy> child(::GetDataBase(this), found->second, UseDefaultIID());
        // When the found child no longer bears the name, a fresh index answers instead, which may
        // give another child of that name or none.
        if (child && child->GetName() == name) return found->second;
        Index();
        found = fIndex.find(name.GetString());
        return found == fIndex.end() ? kInvalidUID : found->second;
    }
    void GetDescendants(UIDList* out, PMIID withInterface, bool16 includeSelf) const override {
        if (!out) return;
        IDataBase* db = ::GetDataBase(this);
        // A list without a database takes this node's database.
        if (out->GetDataBase() == nullptr) out->SetDataBase(db);
        // Nodes are listed parent before children, in child order. With includeSelf false only
        // this node is left out; its children are still tested. An invalid interface ID lets every
        // node through.
        if (includeSelf && Answers(this, withInterface)) out->Append(::GetUID(this));
        for (int32 i = 0; i < fChildren.Length(); ++i) {
            InterfacePtr<IStyleGroupHierarchy> child(db, fChildren.At(i), UseDefaultIID());
            if (child) child->GetDescendants(out, withInterface, kTrue);
        }
    }
    void SetParentUID(UID parent) override {
        if (parent == fParent) return;
        PreDirty();
        fParent = parent;
    }
    void InsertChild(UID child, int32 at) override {
        PreDirty();
        // A negative index, or one past the end, appends.
        const bool last = at < 0 || at >= fChildren.Length();
        if (last)
            fChildren.Append(child);
        else
            fChildren.Insert(child, at);
        // A child added last is found by its name unless an earlier child has that name too.
        if (fIndexed && last) {
            InterfacePtr<IStyleGroupHierarchy> node(::GetDataBase(this), child, UseDefaultIID());
            // emplace keeps an existing entry, so an appended child does not displace an earlier
            // child of the same name, which matches what Index builds.
            if (node) fIndex.emplace(node->GetName().GetString(), child);
        } else {
            fIndexed = false;
        }
    }
    bool16 RemoveChild(UID child) override {
        int32 at = fChildren.Location(child);
        // Removing an unknown child returns kFalse and leaves the node clean.
        if (at < 0) return kFalse;
        PreDirty();
        fChildren.Remove(at);
        fIndexed = false;
        return kTrue;
    }
    void SetGroupName(const PMString& name) override {
        if (name == fGroupName) return;
        PreDirty();
        // A group without a parent stands in no group, so renaming it leaves every index valid.
        if (fParent.IsValid()) ++gNamesInGroups;
        fGroupName = name;
    }

    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fParent);
        s->XferString(fGroupName);
        AttrStream::XferUIDList(s, fChildren, false);
        if (s->IsReading()) {
            // A group read back drops its own index, and every other group's index becomes stale.
            ++gNamesInGroups;
            fIndexed = false;
        }
    }

private:
    static bool Answers(const IPMUnknown* obj, PMIID iid) {
        // An invalid interface ID matches any object.
        if (!iid.IsValid()) return true;
        InterfacePtr<IPMUnknown> p(obj, iid);
        return p != nullptr;
    }
    // The children by name, the first in order where two share one; made again when a child leaves or comes
    // elsewhere than last, or when a name in any group may have changed.
    void Index() const {
        fIndex.clear();
        for (int32 i = 0; i < fChildren.Length(); ++i) {
            InterfacePtr<IStyleGroupHierarchy> child(::GetDataBase(this), fChildren.At(i), UseDefaultIID());
            // emplace keeps the first child under each name.
            if (child) fIndex.emplace(child->GetName().GetString(), fChildren.At(i));
        }
        fIndexed = true;
        fIndexedAt = gNamesInGroups;
    }

    UID fParent;
    PMString fGroupName;
    UIDList fChildren;
    // These fields are mutable so that the const lookups can build the index lazily.
    mutable std::unordered_map<std::string, UID> fIndex;
    mutable bool fIndexed = false;
    mutable uint64 fIndexedAt = 0;
};

// ---- the style-group managers ----------------------------------------------------------------------------------

template <IStyleInfo::StyleKind Kind>
class StyleGroupManagerImpl final : public CPMUnknown<IStyleGroupManager> {
public:
    using CPMUnknown::CPMUnknown;

    // Each manager accessor makes sure the roots exist before answering.
    UID GetRootHierarchyUID() const override {
        Ensure();
        return fRootGroup;
    }
    UID GetRootStyleUID() const override {
        Ensure();
        return fRootStyle;
    }
    UID FindByName(const PMString& fullName) const override {
        Ensure();
        IDataBase* db = ::GetDataBase(this);
        UID node = fRootGroup;
        const std::string& full = fullName.GetString();
        size_t from = 0;
        // Walks the full name part by part from the root group: each part before a colon names a
        // child group, and the last part names the style. For example, "Text:Body" looks up "Text"
        // in the root group, then "Body" in that group. A missing part ends in kInvalidUID.
        while (node.IsValid()) {
            size_t colon = full.find(':', from);
            PMString part(full.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
            InterfacePtr<IStyleGroupHierarchy> h(db, node, UseDefaultIID());
            node = h ? h->FindChildByName(part) : kInvalidUID;
            if (colon == std::string::npos) return node;
            from = colon + 1;
        }
        return kInvalidUID;
    }
    void GetAllStyles(UIDList* out) const override {
        Ensure();
        InterfacePtr<IStyleGroupHierarchy> root(::GetDataBase(this), fRootGroup, UseDefaultIID());
        // Groups have no IStyleInfo, so only styles are listed, the root style included.
        if (root && out) root->GetDescendants(out, IID_ISTYLEINFO, kFalse);
    }
    UID GetFallbackStyleUID(UID deleted) const override {
        Ensure();
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IStyleInfo> info(db, deleted, UseDefaultIID());
        UID basedOn = info ? info->GetBasedOn() : kInvalidUID;
        // The base is the fallback only when it is set, is not the style itself, and is still in
        // the database; otherwise the root style is.
        return basedOn.IsValid() && basedOn != deleted && db->IsValidUID(basedOn) ? basedOn : fRootStyle;
    }
    void SetRoots(UID rootGroup, UID rootStyle) override {
        PreDirty();
        fRootGroup = rootGroup;
        fRootStyle = rootStyle;
    }

    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fRootGroup);
        s->XferReference(fRootStyle);
    }

private:
    // A workspace gets its root group and root style the first time they are asked for. They are the
    // workspace's starting point, not a change: they are made outside the journal and leave the database's
    // modified flag as it was.
    void Ensure() const {
        IDataBase* db = ::GetDataBase(this);
        // Nothing is made once the root style exists, when there is no database, or while the
        // journal is swapping.
        if (fRootStyle.IsValid() || !db || host::db::Journal::IsSwapping()) return;
        auto* concrete = dynamic_cast<host::db::DataBase*>(db);
        // The modified flag is read before and written back after, so creating the roots lazily
        // never marks the database as changed.
        const bool16 modified = db->IsModified();
        if (concrete) concrete->BeginSetup();
        const ClassID styleClass = Kind == IStyleInfo::kParagraphStyle ? kParaStyleBoss : kCharStyleBoss;
        const UID group = db->NewUID(kStyleGroupBoss);
        const UID style = db->NewUID(styleClass);
        InterfacePtr<IStyleInfo> info(db, style, UseDefaultIID());
        InterfacePtr<IStyleGroupHierarchy> h(db, group, UseDefaultIID());
        InterfacePtr<IStyleGroupHierarchy> sh(db, style, UseDefaultIID());
        if (info && h && sh) {
            info->SetName(Kind == IStyleInfo::kParagraphStyle ? kRootParaStyleName : kRootCharStyleName);
            h->SetGroupName(Kind == IStyleInfo::kParagraphStyle ? "Paragraph Styles" : "Character Styles");
            // The root style is named before it gets a parent, so naming it does not stale any
            // group index.
            h->InsertChild(style, -1);
            sh->SetParentUID(group);
            if (Kind == IStyleInfo::kParagraphStyle) {
                // The root paragraph style holds a value of every host attribute class.
                InterfacePtr<ITextAttributes> attrs(db, style, UseDefaultIID());
                AttributeBossList all;
                for (const TextAttrClassInfo& c : TextAttr::GetHostClasses()) {
                    InterfacePtr<IPMUnknown> a(TextAttr::Create(c.cls));
                    all.ApplyAttribute(a);
                }
                if (attrs) attrs->ApplyAttributes(all);
            }
            // The roots are recorded only when all three interfaces were found; otherwise the next
            // call tries again.
            fRootGroup = group;
            fRootStyle = style;
        }
        if (concrete) concrete->EndSetup();
        db->SetModified(modified);
    }

    // These fields are mutable so that the const accessors can create the roots on first use.
    mutable UID fRootGroup, fRootStyle;
};

using ParaStyleGroupManager = StyleGroupManagerImpl<IStyleInfo::kParagraphStyle>;
using CharStyleGroupManager = StyleGroupManagerImpl<IStyleInfo::kCharacterStyle>;

}  // namespace

CREATE_PERSIST_PMINTERFACE(TextAttributesImpl, kTextAttributesImpl);
CREATE_PERSIST_PMINTERFACE(StyleInfoImpl, kStyleInfoImpl);
CREATE_PERSIST_PMINTERFACE(StyleGroupHierarchyImpl, kStyleGroupHierarchyImpl);
CREATE_PERSIST_PMINTERFACE(ParaStyleGroupManager, kParaStyleGroupManagerImpl);
CREATE_PERSIST_PMINTERFACE(CharStyleGroupManager, kCharStyleGroupManagerImpl);

HOST_CLASS({kParaStyleBoss,
            kInvalidClass,
            {{IID_ISTYLEINFO, kStyleInfoImpl},
             {IID_ITEXTATTRIBUTES, kTextAttributesImpl},
             {IID_ISTYLEGROUPHIERARCHY, kStyleGroupHierarchyImpl}},
            "kParaStyleBoss"});
// The character style boss takes all its implementations from the paragraph style boss.
HOST_CLASS({kCharStyleBoss, kParaStyleBoss, {}, "kCharStyleBoss"});
HOST_CLASS({kStyleGroupBoss, kInvalidClass, {{IID_ISTYLEGROUPHIERARCHY, kStyleGroupHierarchyImpl}}, "kStyleGroupBoss"});
// The workspace gets the document's default attributes and one style manager per kind.
HOST_ADDIN({kWorkspaceBoss,
            {{IID_ITEXTATTRIBUTES, kTextAttributesImpl},
             {IID_IPARASTYLEGROUPMANAGER, kParaStyleGroupManagerImpl},
             {IID_ICHARSTYLEGROUPMANAGER, kCharStyleGroupManagerImpl}}});

// ---- StyleUtils ----------------------------------------------------------------------------------------------------

namespace StyleUtils {

IPMUnknown* QueryWorkspace(IDataBase* db) {
    if (!db) return nullptr;
    const UID root = db->GetRootUID();
    // The root object is used when it is itself a workspace. Otherwise the document's workspace is
    // used, which may sit in another database.
    if (IPMUnknown* ws = InstantiateObject(db, root, IID_IWORKSPACE)) return ws;
    InterfacePtr<IDocument> doc(db, root, UseDefaultIID());
    if (!doc) return nullptr;
    const UIDRef ref = doc->GetDocWorkSpace();
    return InstantiateObject(ref.GetDataBase(), ref.GetUID(), IID_IWORKSPACE);
}

IStyleGroupManager* QueryStyleManager(IDataBase* db, IStyleInfo::StyleKind kind) {
    InterfacePtr<IPMUnknown> ws(QueryWorkspace(db));
    if (!ws) return nullptr;
    // The returned interface carries its own reference, separate from the one `ws` releases;
    // callers here keep it in an InterfacePtr.
    return static_cast<IStyleGroupManager*>(ws->QueryInterface(
        kind == IStyleInfo::kParagraphStyle ? IID_IPARASTYLEGROUPMANAGER : IID_ICHARSTYLEGROUPMANAGER));
}

UID GetRootParagraphStyle(IDataBase* db) {
    InterfacePtr<IStyleGroupManager> mgr(QueryStyleManager(db, IStyleInfo::kParagraphStyle));
    return mgr ? mgr->GetRootStyleUID() : kInvalidUID;
}

ITextAttributes* QueryDefaultTextAttributes(IDataBase* db) {
    InterfacePtr<IPMUnknown> ws(QueryWorkspace(db));
    return ws ? static_cast<ITextAttributes*>(ws->QueryInterface(IID_ITEXTATTRIBUTES)) : nullptr;
}

K2Vector<UID> GetBasedOnChain(IDataBase* db, UID style) {
    K2Vector<UID> chain;
    chain.reserve(8);  // chains are short: room for them at once
    GetBasedOnChain(db, style, &chain);
    return chain;
}

void GetBasedOnChain(IDataBase* db, UID style, K2Vector<UID>* chain) {
    chain->clear();
    // The chain starts with the style itself and follows bases. It stops at an invalid base, a
    // missing style, a repeat or 256 entries. For example, C based on B based on the root R gives
    // [C, B, R].
    for (UID s = style; s.IsValid() && chain->Location(s) < 0 && chain->Length() < 256;) {
        InterfacePtr<IStyleInfo> info(db, s, UseDefaultIID());
        if (!info) break;
        chain->push_back(s);
        s = info->GetBasedOn();
    }
}

bool16 IsParagraphStyleReferenced(IDataBase* db, const UIDList& styles) {
    for (ClassID cls : ObjectModel::FindServices(kRIDXNotifierHandlerService)) {
        InterfacePtr<IRIDXNotifierHandler> handler(
            static_cast<IRIDXNotifierHandler*>(CreateObject(cls, IID_IRIDXNOTIFIERHANDLER)));
        // Handlers that do not answer for paragraph styles are skipped.
        if (!handler || !handler->WantsNotification(IRIDXNotifierHandler::kIsReferenced, kParaStyleBoss)) continue;
        // Each handler gets its own copy of the list, set to `db`.
        UIDList list(styles);
        list.SetDataBase(db);
        // The first handler that reports kReferenced ends the search with kTrue; if none does, the
        // result is kFalse.
        if (handler->Notify(IRIDXNotifierHandler::kIsReferenced, list, nullptr) == IRIDXNotifierHandler::kReferenced)
            return kTrue;
    }
    return kFalse;
}

}  // namespace StyleUtils
