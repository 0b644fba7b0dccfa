// A database of persistent objects: the session's (root: the session workspace) or a document's (root: the
// document). Objects are addressed by UID; an instantiated object stays in the database's instance cache.
#pragma once

#include "base/CoreTypes.h"
#include "base/PMString.h"
#include "objmodel/DataVersion.h"

#include <functional>
#include <string>
#include <vector>

class IPMUnknown;
class Boss;

class IDataBase {
public:
    virtual ~IDataBase() = default;

    // The name shown for this database (file name, or a generated one).
    virtual PMString GetName() const = 0;
    virtual UID GetRootUID() const = 0;

    // Allocates a UID that no object holds and creates an object of class `cls` for it (nil UID when the class
    // is unknown or no UID is left).
    // The creation is journalled: rolling back the open command deletes it again.
    virtual UID NewUID(ClassID cls) = 0;
    virtual bool16 IsValidUID(UID uid) const = 0;
    virtual ClassID GetClass(UID uid) const = 0;
    // The object `uid` with interface `iid` and one reference for the caller; nil when it cannot be had.
    virtual IPMUnknown* Instantiate(UID uid, PMIID iid) = 0;
    // Deletes an object (journalled). Owned objects are deleted with it. References held elsewhere stay
    // valid memory until released, but the UID answers nil from now on.
    virtual ErrorCode DeleteUID(UID uid) = 0;
    // All valid UIDs, ascending.
    virtual std::vector<UID> GetAllUIDs() const = 0;

    // Called by implementations (through CPMUnknown::PreDirty) before they change streamed data.
    virtual void PreDirty(Boss* boss, ImplementationID impl) = 0;
    virtual bool16 IsDirty(UID uid) const = 0;
    // False while the database is being set up, loaded or closed: changes then are neither journalled nor
    // mark it modified (host data that journals itself asks this through Journal::Record).
    virtual bool16 IsJournalled() const { return kTrue; }
    virtual bool16 IsModified() const = 0;
    virtual void SetModified(bool16 modified) = 0;
    // Makes `change` part of the database's starting point, like the application's own set-up of a new
    // database: it is not journalled (undo does not take it back) and the modified flag stays as it was.
    // For defaults a plug-in creates on first use. kFailure, without calling `change`, while the journal
    // swaps entries (rollback, undo and redo restore exact images then).
    virtual ErrorCode ChangeStartingPoint(const std::function<void()>& change) = 0;

    // Saving to a file and the path it was last saved to or opened from.
    virtual ErrorCode SaveAs(const std::string& path) = 0;
    virtual ErrorCode Save() = 0;
    virtual std::string GetFilePath() const = 0;

    // The data version of each plug-in, as stored in this database (the running versions for a new one).
    virtual PluginDataVersion GetPluginVersion(PluginID plugin) const = 0;
};
