// Paragraph and character styles: persistent objects of a workspace's database (the session's or a
// document's). A style carries IStyleInfo (name, kind, based-on, next style), ITextAttributes (its
// attributes) and IStyleGroupHierarchy (its place among style groups). The workspace carries the document
// default text attributes (ITextAttributes 0x21B) and the two style-group managers (paragraph 0xCA0C,
// character 0xCA0D), whose root group holds the root style ("[No paragraph style]" / "[None]") first.
//
// Every paragraph style's based-on chain ends at the root style, which holds a value of every host attribute
// class, as the document defaults do.
//
// Setters below change persistent data (PreDirty first); call them inside commands. The style commands
// (StyleCmdUtils) are the undoable way to create, edit, delete and import styles.
#pragma once

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"
#include "text/AttributeBossList.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

class IStyleInfo : public IPMUnknown {
public:
    enum { kDefaultIID = 0x218 };
    enum StyleKind : int32 { kCharacterStyle = 0, kParagraphStyle = 1 };
    virtual PMString GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual StyleKind GetStyleKind() const = 0;
    // The style this one is based on (kInvalidUID for the root style).
    virtual UID GetBasedOn() const = 0;
    virtual void SetBasedOn(UID style) = 0;
    // The style of the paragraph that follows when typing a return (kInvalidUID: the same style).
    virtual UID GetNextStyle() const = 0;
    virtual void SetNextStyle(UID style) = 0;
};

// An attribute list: the document defaults on a workspace, a style's own attributes.
class ITextAttributes : public IPMUnknown {
public:
    enum { kDefaultIID = 0x21B };
    // The attributes, immutable and shared (valid while held).
    virtual boost::shared_ptr<const AttributeBossList> GetAttributes() const = 0;
    virtual int32 CountAttributes() const = 0;
    // The attribute of class `cls` (interface iid, with a reference); nil when the list has none.
    virtual IPMUnknown* QueryByClassID(ClassID cls, PMIID iid) const = 0;
    virtual bool16 ContainsClass(ClassID cls) const = 0;
    // Adds or replaces the attribute of its class (the attribute becomes immutable). Named styles refuse
    // attributes whose report says they cannot be in a style (false, nothing changes).
    virtual bool16 ApplyAttribute(const IPMUnknown* attr) = 0;
    virtual bool16 ApplyAttributes(const AttributeBossList& attrs) = 0;
    virtual bool16 ClearOverride(ClassID cls) = 0;
    virtual void ClearAllOverrides() = 0;
};

class IStyleGroupHierarchy : public IPMUnknown {
public:
    enum { kDefaultIID = 0xCA0B };
    enum HierarchyType : int32 { kRootGroup = 1, kStyleNode = 2, kGroupNode = 3 };
    virtual HierarchyType GetHierarchyType() const = 0;
    // The node's own name (a style's name, a group's name).
    virtual PMString GetName() const = 0;
    // The name by which the manager finds the node: the names of its groups below the root and its own,
    // joined by ':' ("Body:Quote"); a node directly under the root has its own name.
    virtual PMString GetFullName() const = 0;
    // The parent group (kInvalidUID for the root group).
    virtual UID GetParentUID() const = 0;
    // The root group of the hierarchy.
    virtual UID GetRootUID() const = 0;
    virtual int32 GetChildCount() const = 0;
    virtual UID GetChildUID(int32 n) const = 0;
    // The child with that own name; kInvalidUID when none.
    virtual UID FindChildByName(const PMString& name) const = 0;
    // Appends the descendants in hierarchy order (depth first, children in order), the node itself first
    // when includeSelf, keeping only objects that answer `withInterface` (kInvalidInterfaceID: all).
    virtual void GetDescendants(UIDList* out, PMIID withInterface, bool16 includeSelf = kFalse) const = 0;
    // Object-model internal, used by the managers and commands.
    virtual void SetParentUID(UID parent) = 0;
    virtual void InsertChild(UID child, int32 at = -1) = 0;
    virtual bool16 RemoveChild(UID child) = 0;
    virtual void SetGroupName(const PMString& name) = 0;
};

// The workspace's paragraph (0xCA0C) or character (0xCA0D) style-group manager.
class IStyleGroupManager : public IPMUnknown {
public:
    enum { kDefaultIID = 0xCA0C };
    // The root group and the root style (created with the workspace's text setup, see TextWorkspace).
    virtual UID GetRootHierarchyUID() const = 0;
    virtual UID GetRootStyleUID() const = 0;
    // The style (or group) of that full name; kInvalidUID when none.
    virtual UID FindByName(const PMString& fullName) const = 0;
    // Every style in hierarchy order, the root style first.
    virtual void GetAllStyles(UIDList* out) const = 0;
    // The style that replaces `deleted` when it is deleted without an explicit replacement: its based-on style
    // when that still exists, else the root style.
    virtual UID GetFallbackStyleUID(UID deleted) const = 0;
    // Object-model internal: the workspace's text setup fills these.
    virtual void SetRoots(UID rootGroup, UID rootStyle) = 0;
};

// On the delete-style command (0xCA02): the style that replaces the deleted ones.
class IStyleReplacementData : public IPMUnknown {
public:
    enum { kDefaultIID = 0xCA02 };
    virtual UID GetReplacementUID() const = 0;
};

// A reference-index handler offered by a plug-in (a class with this interface, registered as a service
// under kRIDXNotifierHandlerService). The host asks it before deleting paragraph styles (type 2: is any of
// them referenced? answer 2 yes, 3 no) and while deleting them (type 0, with the deleting command, which
// carries IStyleReplacementData, as `object`), inside the delete command, so its changes are undone with it.
class IRIDXNotifierHandler : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70040033 };
    enum NotificationType : int32 { kBeingDeleted = 0, kIsReferenced = 2 };
    enum Answer : int32 { kNoAnswer = 0, kReferenced = 2, kNotReferenced = 3 };
    virtual int32 Notify(int32 type, IDataBase* db, UID uid, IPMUnknown* object) = 0;
    virtual int32 Notify(int32 type, const UIDList& uids, const UIDRef& source, IPMUnknown* object) = 0;
    virtual bool16 WantsNotification(int32 type, ClassID cls) = 0;
    virtual bool16 AlwaysNotifyForNonPersistReferences(int32 type, ClassID cls) = 0;
    virtual int32 Notify(int32 type, const UIDList& uids, IPMUnknown* object) = 0;
};

// Options of the import-styles command (0xCA03): per style kind (keyed by the manager's interface,
// IID_IPARASTYLEGROUPMANAGER or IID_ICHARSTYLEGROUPMANAGER) the tables keyed by full style name.
class IStyleImportOptions : public IPMUnknown {
public:
    enum { kDefaultIID = 0xCA03 };
    // Clash strategies: what happens to an imported style whose name the target has already.
    enum ClashStrategy : int32 { kRenameIncoming = 0, kOverwriteExisting = 1, kKeepExisting = 2 };
    using NameTable = std::map<PMString, int32>;
    using RenameTable = std::map<PMString, PMString>;
    virtual void SetImportValue(int32 value) = 0;  // a general import switch (callers set 3)
    virtual int32 GetImportValue() const = 0;
    // import: 1 = import, 0 = not; exists: 1 = the target has that name; strategy: ClashStrategy.
    virtual void SetTables(PMIID kind, const NameTable& import, const NameTable& exists, const NameTable& strategy) = 0;
    virtual void GetTables(PMIID kind, NameTable* import, NameTable* exists, NameTable* strategy) const = 0;
    // After the command: old full name -> new full name of the styles it renamed.
    virtual RenameTable GetRenamedStyles(PMIID kind) const = 0;
    virtual void SetRenamedStyles(PMIID kind, const RenameTable& renamed) = 0;
};

// A file path (0xE03): the import-styles command's source document.
class ISysFileData : public IPMUnknown {
public:
    enum { kDefaultIID = 0xE03 };
    virtual void Set(const std::string& path) = 0;
    virtual const std::string& GetPath() const = 0;
};

namespace StyleUtils {
// The workspace object of a database: its root when that is a workspace, else the document's workspace.
// With a reference; nil when none.
IPMUnknown* QueryWorkspace(IDataBase* db);
// The paragraph (kind 1) or character (kind 0) style-group manager of a database's workspace (reference).
IStyleGroupManager* QueryStyleManager(IDataBase* db, IStyleInfo::StyleKind kind);
// The root paragraph style of a database's workspace; kInvalidUID when none.
UID GetRootParagraphStyle(IDataBase* db);
// The document default text attributes of a database's workspace (reference); nil when none.
ITextAttributes* QueryDefaultTextAttributes(IDataBase* db);
// The based-on chain of a style, the style itself first, ending with the root style; stops at a loop.
K2Vector<UID> GetBasedOnChain(IDataBase* db, UID style);
// The same into `chain` (cleared first), for callers that walk many chains with one buffer.
void GetBasedOnChain(IDataBase* db, UID style, K2Vector<UID>* chain);
// Asks the reference-index handlers whether any of `styles` (paragraph styles of db) is referenced.
bool16 IsParagraphStyleReferenced(IDataBase* db, const UIDList& styles);
}  // namespace StyleUtils

namespace StyleCmdUtils {
// Each runs one undoable command and returns its result (kSuccess or an error, with nothing changed).
// Creates a style of the kind named `name` under `parentGroup` (0: the root group), based on `basedOn`
// (0: the root style) with `attrs`. kStyleNameExistsError when the full name exists.
ErrorCode CreateStyle(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name, UID basedOn,
                      const AttributeBossList& attrs, UID* newStyle = nullptr, UID parentGroup = kInvalidUID);
ErrorCode CreateStyleGroup(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name, UID* newGroup,
                           UID parentGroup = kInvalidUID);
// Changes a style: applies `attrs` (may be empty), clears `clear`, sets based-on / next style when not
// nil. Damages every story of the document.
ErrorCode EditStyle(IDataBase* db, UID style, const AttributeBossList& attrs, const K2Vector<ClassID>& clear,
                    const UID* basedOn = nullptr, const UID* nextStyle = nullptr, const PMString* name = nullptr);
// Deletes a paragraph or character style; its paragraphs and the styles based on it or naming it as next
// style switch to `replacement` (0: the manager's fallback). Reference-index handlers are asked first (are
// they referenced?) and then notified inside the command. The root style cannot be deleted.
ErrorCode DeleteStyle(IDataBase* db, UID style, UID replacement = kInvalidUID);
// Imports styles from the document saved at `sourcePath` (open or not) into db's workspace with the
// host's import command (0x2BE): the paragraph styles of `paraStyles` (full names) with their based-on and
// next-style chains and the character styles they refer to. Clashing names follow `strategy`. `renamed`
// (may be nil) gets the paragraph styles that arrived under a new name.
ErrorCode ImportStyles(IDataBase* db, const std::string& sourcePath, const K2Vector<PMString>& paraStyles,
                       IStyleImportOptions::ClashStrategy strategy,
                       IStyleImportOptions::RenameTable* renamed = nullptr);
}  // namespace StyleCmdUtils
