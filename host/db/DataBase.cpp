// The database's objects: UIDs, the instance cache, reading stored data into instances, and the journal
// entries that undo creating, deleting and changing objects.
#include "DataBase.h"

#include "db/DataBaseInternal.h"
#include "db/Journal.h"
#include "db/MemoryStream.h"
#include "objmodel/Boss.h"
#include "objmodel/PlugInManager.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace host::db {

namespace {
// The database whose stored data is being read now; only BeingRead sets it, and
// GetDataBaseBeingRead answers it.
IDataBase* gBeingRead = nullptr;
}  // namespace

// Keeps the value it replaces and puts it back on destruction, so nested scopes (a Convert around
// ReadStored calls) unwind in order and the outer database is answered again.
BeingRead::BeingRead(IDataBase* db) : fPrevious(gBeingRead) { gBeingRead = db; }
BeingRead::~BeingRead() { gBeingRead = fPrevious; }

namespace {
// Why data of an implementation written by an older version cannot be read: the version it was written by.
std::string VersionProblem(const DataBase& db, ImplementationID impl) {
    // When no loaded plug-in owns the implementation, its stored version cannot be named, so a
    // generic reason is returned instead.
    IPlugIn* owner = host::objmodel::PlugInManager::FindPlugInByOwner(ObjectModel::GetImplementationOwner(impl));
    if (!owner) return " was written by a version that this one cannot read";
    // For a database opened from a file this is the version stored in the file, which is the
    // version that wrote the unreadable data.
    const PluginDataVersion v = db.GetPluginVersion(owner->GetPluginID());
    return " was written by version " + std::to_string(v.major) + "." + std::to_string(v.minor) + " of " +
           owner->GetName() + ", which this version cannot read";
}
}  // namespace

// ---- journal entries -------------------------------------------------------------------------------------

// The before-image of an object's persistent implementations (and its dirty flag).
class ObjectImageEntry final : public JournalEntry {
public:
    ObjectImageEntry(DataBase* db, UID uid, DataBase::Image image, bool dirty)
        : fDataBase(db), fUID(uid), fImage(std::move(image)), fDirty(dirty) {}

    // Restores the kept image and keeps the current one in its place, and swaps the dirty flags
    // too, so each call reverses the previous one. An object that is gone, or was never
    // instantiated, is left untouched.
    void Swap() override {
        DataBase::Record* r = fDataBase->Find(fUID);
        if (!r || !r->boss) return;
        DataBase::Image now = fDataBase->CaptureImage(*r);
        fDataBase->RestoreImage(*r, fImage);
        fImage = std::move(now);
        std::swap(fDirty, r->dirty);
    }
    IDataBase* GetDataBase() const override { return fDataBase; }
    // The entry changed nothing when the object's current data equals the before-image; a missing
    // record or instance never counts as a no-op.
    bool IsNoOp() const override {
        DataBase::Record* r = fDataBase->Find(fUID);
        return r && r->boss && fDataBase->CaptureImage(*r) == fImage;
    }
    // PreDirty set the dirty flag when it took the image; dropping the entry puts back the flag
    // the object had before.
    void DroppedAsNoOp() override {
        if (DataBase::Record* r = fDataBase->Find(fUID)) r->dirty = fDirty;
    }
    UID GetImageUID() const override { return fUID; }

private:
    DataBase* fDataBase;
    UID fUID;
    DataBase::Image fImage;
    bool fDirty;
};

// An object created or deleted: swapping removes it (keeping its data) or brings it back.
class ObjectExistenceEntry final : public JournalEntry {
public:
    // `image` is the data of a deleted object; empty for a created one, which exists now.
    ObjectExistenceEntry(DataBase* db, UID uid, ClassID cls, DataBase::Image image, bool dirty, bool exists)
        : fDataBase(db), fUID(uid), fClass(cls), fImage(std::move(image)), fDirty(dirty), fExists(exists) {}

    // While the object exists, its full data (including frames the instance does not read) and its
    // dirty flag are kept, and the object is removed. Otherwise it is rebuilt from that data.
    // Either way the next call reverses this one.
    void Swap() override {
        if (fExists) {
            DataBase::Record* r = fDataBase->Find(fUID);
            if (!r) return;
            fImage = fDataBase->CaptureFull(*r);
            fDirty = r->dirty;
            fDataBase->RemoveObject(fUID);
        } else {
            fDataBase->InsertObject(fUID, fClass, std::move(fImage), fDirty);
            // The moved-from vector is cleared so that it holds nothing while the object exists.
            fImage.clear();
        }
        fExists = !fExists;
    }
    IDataBase* GetDataBase() const override { return fDataBase; }

private:
    DataBase* fDataBase;
    UID fUID;
    ClassID fClass;
    DataBase::Image fImage;
    bool fDirty;
    bool fExists;
};

// ---- objects ---------------------------------------------------------------------------------------------

namespace {
// Every database alive now, oldest first: the session's, the documents', databases opened for a moment.
std::vector<DataBase*>& AliveDataBases() {
    // Constructors append and destructors erase, so the order is creation order and FindSavedAt
    // answers the oldest match.
    static std::vector<DataBase*> alive;
    return alive;
}
}  // namespace

// Compares only the address and never dereferences it, so a pointer to a destroyed database can be
// asked about.
bool DataBase::IsAlive(const void* db) {
    const auto& alive = AliveDataBases();
    return db && std::find(alive.begin(), alive.end(), db) != alive.end();
}

DataBase::DataBase(const PMString& name) : fName(name) { AliveDataBases().push_back(this); }

DataBase::~DataBase() {
    auto& alive = AliveDataBases();
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
    // Set after leaving the alive list: from now on Instantiate, NewUID and DeleteUID fail and
    // IsJournalled answers false.
    fClosing = true;
    Journal::Forget(this);
    // Instances still referenced elsewhere stay valid memory until their last release.
    std::vector<Boss*> bosses;
    // The instances are collected before any is detached, and the map is cleared afterwards.
    for (auto& kv : fObjects)
        if (kv.second.boss) bosses.push_back(kv.second.boss);
    for (Boss* b : bosses) b->Detach();
    fObjects.clear();
}

IDataBase* DataBase::GetDataBaseBeingRead() { return host::db::gBeingRead; }

// Runs `change` in setup mode so that nothing is journalled, then puts back the modified flag it
// found. It fails while the journal is swapping.
ErrorCode DataBase::ChangeStartingPoint(const std::function<void()>& change) {
    if (Journal::IsSwapping()) return kFailure;
    const bool modified = fModified;
    BeginSetup();
    if (change) change();
    EndSetup();
    fModified = modified;
    return kSuccess;
}

// An empty path never matches, even against databases that were never saved.
IDataBase* DataBase::FindSavedAt(const std::string& path) {
    if (path.empty()) return nullptr;
    for (DataBase* db : AliveDataBases())
        if (db->fPath == path) return db;
    return nullptr;
}

PluginDataVersion DataBase::GetRunningVersion(PluginID plugin) {
    // An invalid plug-in ID stands for the host. A plug-in that is not loaded answers {0,0}.
    if (!plugin.IsValid()) return kHostDataVersion;
    IPlugIn* p = host::objmodel::PlugInManager::FindPlugIn(plugin);
    return p ? p->GetResources().dataVersion : PluginDataVersion{};
}

DataBase::Record* DataBase::Find(UID uid) {
    auto it = fObjects.find(uid);
    return it == fObjects.end() ? nullptr : &it->second;
}

ClassID DataBase::GetClass(UID uid) const {
    auto it = fObjects.find(uid);
    return it == fObjects.end() ? kInvalidClass : it->second.cls;
}

std::vector<UID> DataBase::GetAllUIDs() const {
    std::vector<UID> uids;
    uids.reserve(fObjects.size());
    for (const auto& kv : fObjects) uids.push_back(kv.first);
    // Sorted because the unordered map has no stable order. Saving, conversion and LoadAll all
    // walk objects in ascending UID order.
    std::sort(uids.begin(), uids.end());
    return uids;
}

bool16 DataBase::IsDirty(UID uid) const {
    auto it = fObjects.find(uid);
    return it != fObjects.end() && it->second.dirty;
}

IPMUnknown* DataBase::Instantiate(UID uid, PMIID iid) {
    if (fClosing) return nullptr;
    Record* r = Find(uid);
    if (!r) return nullptr;
    // Instances are created lazily on first use. An object of an unknown class answers nil, and
    // its data is kept.
    if (!r->boss && !Load(uid, *r)) return nullptr;
    return r->boss->QueryInterface(iid);
}

// Creates the instance of a stored object and reads its data. The instance enters the cache first, so that
// objects read meanwhile can instantiate it.
bool DataBase::Load(UID uid, Record& r) {
    Boss* boss = Boss::Create(r.cls, this, uid);
    if (!boss) return false;  // class unknown (its plug-in is missing): the data stays as it is
    // Set before reading, so an object read meanwhile that instantiates this UID finds it and does
    // not load it a second time.
    r.boss = boss;
    ReadStored(uid, r);
    return true;
}

bool DataBase::ReadStored(UID uid, Record& r) {
    BeingRead reading(this);
    // While fLoading is non-zero, IsJournalled is false, so changes made by ReadWrite code are
    // neither journalled nor marked.
    ++fLoading;
    bool ok = true;
    for (const Boss::Entry& e : r.boss->GetEntries()) {
        if (!e.factory->readWrite) continue;
        // Implementations that read data take their frame out of `stored`, so `stored` ends up
        // holding only frames that no implementation reads.
        auto it = std::find_if(r.stored.begin(), r.stored.end(), [&](const Frame& f) { return f.impl == e.implID; });
        if (it == r.stored.end()) continue;  // no data stored yet: the implementation keeps its defaults
        // The frame is moved out before it is erased and is dropped even if reading it fails.
        Frame frame = std::move(*it);
        r.stored.erase(it);
        MemoryReadStream s(frame.data, this);
        e.factory->readWrite(e.impl, &s, e.implID);
        if (s.HasError() && ok) {
            ok = false;
            // Only the database's first error is kept, and LoadAll stops on it. Later errors in
            // this object are read past.
            if (fLoadError.empty())
                fLoadError = "object " + IdentifierText(uid.Get()) + " of class " + IdentifierText(r.cls.Get()) +
                             ": the data of implementation " + IdentifierText(e.implID.Get()) +
                             (s.GetError() == kDataVersionError ? VersionProblem(*this, e.implID) : " is corrupt");
        }
    }
    --fLoading;
    return ok;
}

DataBase::Image DataBase::CaptureImage(const Record& r, bool saving) {
    Image image;
    if (!r.boss) return image;
    for (const Boss::Entry& e : r.boss->GetEntries()) {
        if (!e.factory->readWrite) continue;
        // Each implementation gets its own stream, so every frame holds exactly that
        // implementation's bytes, in entry order.
        MemoryWriteStream s(this, saving);
        e.factory->readWrite(e.impl, &s, e.implID);
        image.push_back(Frame{e.implID, s.TakeBytes()});
    }
    return image;
}

DataBase::Image DataBase::CaptureFull(const Record& r, bool saving) {
    Image image = CaptureImage(r, saving);
    // Stored frames come after the captured ones. InsertObject splits them again by
    // implementation.
    image.insert(image.end(), r.stored.begin(), r.stored.end());
    return image;
}

void DataBase::RestoreImage(Record& r, const Image& image) {
    if (!r.boss) return;
    for (const Boss::Entry& e : r.boss->GetEntries()) {
        if (!e.factory->readWrite) continue;
        auto it = std::find_if(image.begin(), image.end(), [&](const Frame& f) { return f.impl == e.implID; });
        // An implementation with no frame in the image keeps its current state.
        if (it == image.end()) continue;
        MemoryReadStream s(it->data, this, /*restoring*/ true);
        e.factory->readWrite(e.impl, &s, e.implID);
    }
}

void DataBase::InsertObject(UID uid, ClassID cls, Image image, bool dirty) {
    // Reuses the record if the UID is still present, and creates one otherwise.
    Record& r = fObjects[uid];
    r.cls = cls;
    r.dirty = dirty;
    r.boss = Boss::Create(cls, this, uid);
    if (!r.boss) {
        // With no instance, the whole image is kept as unread data, as Load would have left it.
        r.stored = std::move(image);
        return;
    }
    RestoreImage(r, image);
    // Data of implementations the instance does not have is kept for saving.
    const auto& entries = r.boss->GetEntries();
    // Frames restored above are also scanned here. Only frames for implementations the instance
    // lacks, or that do not read data, are moved into `stored`.
    for (Frame& f : image)
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const Boss::Entry& e) { return e.implID == f.impl && e.factory->readWrite; }))
            r.stored.push_back(std::move(f));
}

void DataBase::RemoveObject(UID uid) {
    auto it = fObjects.find(uid);
    if (it == fObjects.end()) return;
    Boss* boss = it->second.boss;
    // The record is erased before Detach, so during and after detaching the UID answers nil.
    fObjects.erase(it);
    if (boss) boss->Detach();
}

// The next UID that no object holds; kInvalidUID when none is left (UIDs never wrap around to 0).
UID DataBase::FreeUID() {
    while (fNextUID != 0 && fNextUID != kNoMoreUIDs && fObjects.count(UID(fNextUID))) ++fNextUID;
    // Example: with fNextUID 5 and UIDs 5 and 6 taken, the loop stops at 7 and returns 7. fNextUID
    // is not advanced past 7 until NewUID succeeds.
    return fNextUID == 0 || fNextUID == kNoMoreUIDs ? kInvalidUID : UID(fNextUID);
}

UID DataBase::NewUID(ClassID cls) {
    if (fClosing || !ObjectModel::IsClassKnown(cls)) return kInvalidUID;
    const UID uid = FreeUID();
    if (!uid.IsValid()) return kInvalidUID;
    Boss* boss = Boss::Create(cls, this, uid);
    if (!boss) return kInvalidUID;
    // Advanced only after the instance exists, so a failed create does not use up the UID.
    ++fNextUID;
    Record& r = fObjects[uid];
    r.cls = cls;
    r.boss = boss;
    r.dirty = true;
    // During setup, loading or closing, the new object is neither journalled nor marks the
    // database modified.
    if (!IsJournalled()) return uid;
    switch (Journal::CurrentMode()) {
    case Journal::Mode::kRecording:
        // Marks the UID as touched, so later PreDirty calls in this level record no before-image.
        // Swapping the existence entry removes the object with all its changes.
        Journal::FirstTouch(this, uid);  // a new object needs no before-image in this level
        Journal::Record(std::make_unique<ObjectExistenceEntry>(this, uid, cls, Image{}, true, true));
        break;
    // The silent and swapping modes do nothing here.
    case Journal::Mode::kUnrecorded: Journal::MarkModified(this); break;
    default: break;
    }
    return uid;
}

UID DataBase::CreateRoot(ClassID cls) {
    // In setup mode the root's creation cannot be undone. fRoot changes only if it succeeded.
    BeginSetup();
    UID uid = NewUID(cls);
    EndSetup();
    if (uid.IsValid()) fRoot = uid;
    return uid;
}

std::vector<UID> DataBase::OwnedBy(UID uid) {
    Record* r = Find(uid);
    // Instantiates the object if needed, since only its ReadWrite can report what it owns.
    if (!r || (!r->boss && !Load(uid, *r))) return {};
    // The stream is written only to collect owned UIDs; the bytes are discarded.
    MemoryWriteStream s(this);
    for (const Boss::Entry& e : r->boss->GetEntries())
        if (e.factory->readWrite) e.factory->readWrite(e.impl, &s, e.implID);
    return s.GetOwned();
}

ErrorCode DataBase::DeleteUID(UID uid) {
    // The root can never be deleted, and deleting fails during a journal swap.
    if (fClosing || !IsValidUID(uid) || uid == fRoot) return kFailure;
    const Journal::Mode mode = Journal::CurrentMode();
    if (mode == Journal::Mode::kSwapping) return kFailure;
    // The object and everything it owns, owners first; a cycle or a second owner is visited once.
    std::vector<UID> order{uid};
    std::set<UID> seen{uid};
    // `order` grows while it is walked, which makes this a breadth-first walk. Example: if A owns
    // B and C, and B also owns C, the order is A, B, C, with C taken once.
    for (size_t i = 0; i < order.size(); ++i)
        for (UID owned : OwnedBy(order[i]))
            if (owned != fRoot && IsValidUID(owned) && seen.insert(owned).second) order.push_back(owned);
    for (UID u : order) {
        Record* r = Find(u);
        if (!r) continue;
        // Each object gets its own entry with its full data and dirty flag, in owner-first order.
        if (IsJournalled() && mode == Journal::Mode::kRecording)
            Journal::Record(std::make_unique<ObjectExistenceEntry>(this, u, r->cls, CaptureFull(*r), r->dirty, false));
        else if (IsJournalled() && mode == Journal::Mode::kUnrecorded)
            Journal::MarkModified(this);
        RemoveObject(u);
    }
    return kSuccess;
}

void DataBase::PreDirty(Boss* boss, ImplementationID) {
    if (!boss || boss->GetDataBase() != this || !IsJournalled()) return;
    const UID uid = boss->GetUID();
    Record* r = Find(uid);
    // A stale instance that no longer matches its record is ignored.
    if (!r || r->boss != boss) return;
    switch (Journal::CurrentMode()) {
    case Journal::Mode::kSwapping:
    case Journal::Mode::kSilent: return;
    case Journal::Mode::kRecording:
        // Only the first touch in a level captures the before-image (with the old dirty flag) and
        // breaks. Later touches fall through to only marking the database modified.
        if (Journal::FirstTouch(this, uid)) {
            Journal::Record(std::make_unique<ObjectImageEntry>(this, uid, CaptureImage(*r), r->dirty));
            break;
        }
        [[fallthrough]];
    case Journal::Mode::kUnrecorded: Journal::MarkModified(this); break;
    }
    // Reached only in the recording and unrecorded modes, because the silent and swapping modes
    // return first.
    r->dirty = true;
}

PluginDataVersion DataBase::GetPluginVersion(PluginID plugin) const {
    // A database not opened from a file, and never saved, answers the running versions. Otherwise
    // it answers the stored versions, and {0,0} for a plug-in the file does not list.
    if (!fFromFile) return GetRunningVersion(plugin);
    auto it = fStoredVersions.find(plugin);
    return it == fStoredVersions.end() ? PluginDataVersion{} : it->second;
}

}  // namespace host::db
