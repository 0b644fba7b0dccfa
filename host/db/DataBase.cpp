#include "DataBase.h"

#include "db/IConversionProvider.h"
#include "db/Journal.h"
#include "db/MemoryStream.h"
#include "objmodel/Boss.h"
#include "objmodel/PlugIn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

constexpr char kMagic[8] = {'C', 'R', 'V', 'N', 'D', 'B', '\r', '\n'};
constexpr uint32 kFormatVersion = 1;

IDataBase* gBeingRead = nullptr;

// Sets the database being read for the lifetime of the scope.
class BeingRead {
public:
    explicit BeingRead(IDataBase* db) : fPrevious(gBeingRead) { gBeingRead = db; }
    ~BeingRead() { gBeingRead = fPrevious; }
    BeingRead(const BeingRead&) = delete;
    BeingRead& operator=(const BeingRead&) = delete;

private:
    IDataBase* fPrevious;
};

uint64 Checksum(const uint8* data, size_t n) {
    uint64 h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < n; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint32 v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

PluginID OwnerID(const void* owner) {
    IPlugIn* p = PlugInManager::FindPlugInByOwner(owner);
    return p ? p->GetPluginID() : PluginID(0);
}

template <class T>
void Put(std::vector<uint8>& out, T v) {
    const auto* p = reinterpret_cast<const uint8*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

}  // namespace

// ---- journal entries -------------------------------------------------------------------------------------

// The before-image of an object's persistent implementations (and its dirty flag).
class ObjectImageEntry final : public JournalEntry {
public:
    ObjectImageEntry(DataBase* db, UID uid, DataBase::Image image, bool dirty)
        : fDataBase(db), fUID(uid), fImage(std::move(image)), fDirty(dirty) {}

    void Swap() override {
        DataBase::Record* r = fDataBase->Find(fUID);
        if (!r || !r->boss) return;
        DataBase::Image now = fDataBase->CaptureImage(*r);
        fDataBase->RestoreImage(*r, fImage);
        fImage = std::move(now);
        std::swap(fDirty, r->dirty);
    }
    IDataBase* GetDataBase() const override { return fDataBase; }
    bool IsNoOp() const override {
        DataBase::Record* r = fDataBase->Find(fUID);
        return r && r->boss && fDataBase->CaptureImage(*r) == fImage;
    }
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

    void Swap() override {
        if (fExists) {
            DataBase::Record* r = fDataBase->Find(fUID);
            if (!r) return;
            fImage = fDataBase->CaptureFull(*r);
            fDirty = r->dirty;
            fDataBase->RemoveObject(fUID);
        } else {
            fDataBase->InsertObject(fUID, fClass, std::move(fImage), fDirty);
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

DataBase::DataBase(const PMString& name) : fName(name) {}

DataBase::~DataBase() {
    fClosing = true;
    Journal::Forget(this);
    // Instances still referenced elsewhere stay valid memory until their last release.
    std::vector<Boss*> bosses;
    for (auto& kv : fObjects)
        if (kv.second.boss) bosses.push_back(kv.second.boss);
    for (Boss* b : bosses) b->Detach();
    fObjects.clear();
}

IDataBase* DataBase::GetDataBaseBeingRead() { return gBeingRead; }

PluginDataVersion DataBase::GetRunningVersion(PluginID plugin) {
    if (!plugin.IsValid()) return kHostDataVersion;
    IPlugIn* p = PlugInManager::FindPlugIn(plugin);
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
    if (!r->boss && !Load(uid, *r)) return nullptr;
    return r->boss->QueryInterface(iid);
}

// Creates the instance of a stored object and reads its data. The instance enters the cache first, so that
// objects read meanwhile can instantiate it.
bool DataBase::Load(UID uid, Record& r) {
    Boss* boss = Boss::Create(r.cls, this, uid);
    if (!boss) return false;  // class unknown (its plug-in is missing): the data stays as it is
    r.boss = boss;
    ReadStored(uid, r);
    return true;
}

bool DataBase::ReadStored(UID uid, Record& r) {
    BeingRead reading(this);
    ++fLoading;
    bool ok = true;
    for (const Boss::Entry& e : r.boss->GetEntries()) {
        if (!e.factory->readWrite) continue;
        auto it = std::find_if(r.stored.begin(), r.stored.end(), [&](const Frame& f) { return f.impl == e.implID; });
        if (it == r.stored.end()) continue;  // no data stored yet: the implementation keeps its defaults
        Frame frame = std::move(*it);
        r.stored.erase(it);
        MemoryReadStream s(frame.data, this);
        e.factory->readWrite(e.impl, &s, e.implID);
        if (s.HasError() && ok) {
            ok = false;
            if (fLoadError.empty())
                fLoadError = "object " + Hex(uid.Get()) + " of class " + Hex(r.cls.Get()) +
                             ": the data of implementation " + Hex(e.implID.Get()) + " is corrupt";
        }
    }
    --fLoading;
    return ok;
}

DataBase::Image DataBase::CaptureImage(const Record& r) {
    Image image;
    if (!r.boss) return image;
    for (const Boss::Entry& e : r.boss->GetEntries()) {
        if (!e.factory->readWrite) continue;
        MemoryWriteStream s(this);
        e.factory->readWrite(e.impl, &s, e.implID);
        image.push_back(Frame{e.implID, s.TakeBytes()});
    }
    return image;
}

DataBase::Image DataBase::CaptureFull(const Record& r) {
    Image image = CaptureImage(r);
    image.insert(image.end(), r.stored.begin(), r.stored.end());
    return image;
}

void DataBase::RestoreImage(Record& r, const Image& image) {
    if (!r.boss) return;
    for (const Boss::Entry& e : r.boss->GetEntries()) {
        if (!e.factory->readWrite) continue;
        auto it = std::find_if(image.begin(), image.end(), [&](const Frame& f) { return f.impl == e.implID; });
        if (it == image.end()) continue;
        MemoryReadStream s(it->data, this, /*restoring*/ true);
        e.factory->readWrite(e.impl, &s, e.implID);
    }
}

void DataBase::InsertObject(UID uid, ClassID cls, Image image, bool dirty) {
    Record& r = fObjects[uid];
    r.cls = cls;
    r.dirty = dirty;
    r.boss = Boss::Create(cls, this, uid);
    if (!r.boss) {
        r.stored = std::move(image);
        return;
    }
    RestoreImage(r, image);
    // Data of implementations the instance does not have is kept for saving.
    const auto& entries = r.boss->GetEntries();
    for (Frame& f : image)
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const Boss::Entry& e) { return e.implID == f.impl && e.factory->readWrite; }))
            r.stored.push_back(std::move(f));
}

void DataBase::RemoveObject(UID uid) {
    auto it = fObjects.find(uid);
    if (it == fObjects.end()) return;
    Boss* boss = it->second.boss;
    fObjects.erase(it);
    if (boss) boss->Detach();
}

UID DataBase::NewUID(ClassID cls) {
    if (fClosing || !ObjectModel::IsClassKnown(cls)) return kInvalidUID;
    const UID uid(fNextUID);
    Boss* boss = Boss::Create(cls, this, uid);
    if (!boss) return kInvalidUID;
    ++fNextUID;
    Record& r = fObjects[uid];
    r.cls = cls;
    r.boss = boss;
    r.dirty = true;
    if (!IsJournalled()) return uid;
    switch (Journal::CurrentMode()) {
    case Journal::Mode::kRecording:
        Journal::FirstTouch(this, uid);  // a new object needs no before-image in this level
        Journal::Record(std::make_unique<ObjectExistenceEntry>(this, uid, cls, Image{}, true, true));
        break;
    case Journal::Mode::kUnrecorded: Journal::MarkModified(this); break;
    default: break;
    }
    return uid;
}

UID DataBase::CreateRoot(ClassID cls) {
    BeginSetup();
    UID uid = NewUID(cls);
    EndSetup();
    if (uid.IsValid()) fRoot = uid;
    return uid;
}

std::vector<UID> DataBase::OwnedBy(UID uid) {
    Record* r = Find(uid);
    if (!r || (!r->boss && !Load(uid, *r))) return {};
    MemoryWriteStream s(this);
    for (const Boss::Entry& e : r->boss->GetEntries())
        if (e.factory->readWrite) e.factory->readWrite(e.impl, &s, e.implID);
    return s.GetOwned();
}

ErrorCode DataBase::DeleteUID(UID uid) {
    if (fClosing || !IsValidUID(uid) || uid == fRoot) return kFailure;
    const Journal::Mode mode = Journal::CurrentMode();
    if (mode == Journal::Mode::kSwapping) return kFailure;
    // The object and everything it owns, owners first; a cycle or a second owner is visited once.
    std::vector<UID> order{uid};
    std::set<UID> seen{uid};
    for (size_t i = 0; i < order.size(); ++i)
        for (UID owned : OwnedBy(order[i]))
            if (owned != fRoot && IsValidUID(owned) && seen.insert(owned).second) order.push_back(owned);
    for (UID u : order) {
        Record* r = Find(u);
        if (!r) continue;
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
    if (!r || r->boss != boss) return;
    switch (Journal::CurrentMode()) {
    case Journal::Mode::kSwapping:
    case Journal::Mode::kSilent: return;
    case Journal::Mode::kRecording:
        if (Journal::FirstTouch(this, uid)) {
            Journal::Record(std::make_unique<ObjectImageEntry>(this, uid, CaptureImage(*r), r->dirty));
            break;
        }
        [[fallthrough]];
    case Journal::Mode::kUnrecorded: Journal::MarkModified(this); break;
    }
    r->dirty = true;
}

PluginDataVersion DataBase::GetPluginVersion(PluginID plugin) const {
    if (!fFromFile) return GetRunningVersion(plugin);
    auto it = fStoredVersions.find(plugin);
    return it == fStoredVersions.end() ? PluginDataVersion{} : it->second;
}

// ---- saving ----------------------------------------------------------------------------------------------

// Loaded plug-ins (and the host) with classes or implementations in the database get their running version;
// plug-ins that are not loaded keep the version stored with their untouched data.
std::map<PluginID, PluginDataVersion> DataBase::VersionsToWrite() {
    std::map<PluginID, PluginDataVersion> versions;
    auto note = [&versions](const void* owner) {
        if (!owner) return;
        PluginID id = OwnerID(owner);
        versions.emplace(id, GetRunningVersion(id));
    };
    for (const auto& kv : fObjects) {
        const Record& r = kv.second;
        if (ObjectModel::IsClassKnown(r.cls)) note(ObjectModel::GetClassOwner(r.cls));
        if (r.boss)
            for (const Boss::Entry& e : r.boss->GetEntries())
                if (e.factory->readWrite) note(ObjectModel::GetImplementationOwner(e.implID));
        for (const Frame& f : r.stored) note(ObjectModel::GetImplementationOwner(f.impl));
    }
    for (const auto& kv : fStoredVersions)
        if (kv.first.IsValid() && !PlugInManager::FindPlugIn(kv.first)) versions.emplace(kv.first, kv.second);
    return versions;
}

ErrorCode DataBase::SaveAs(const std::string& path) {
    if (path.empty()) return kInvalidParameterError;
    std::vector<uint8> out(std::begin(kMagic), std::end(kMagic));
    Put(out, kFormatVersion);
    const auto versions = VersionsToWrite();
    Put(out, static_cast<int32>(versions.size()));
    for (const auto& kv : versions) {
        Put(out, kv.first.Get());
        Put(out, kv.second.major);
        Put(out, kv.second.minor);
    }
    Put(out, fRoot.Get());
    Put(out, fNextUID);
    Put(out, static_cast<int32>(fObjects.size()));
    for (UID uid : GetAllUIDs()) {
        const Record& r = fObjects.at(uid);
        const Image image = CaptureFull(r);
        Put(out, uid.Get());
        Put(out, r.cls.Get());
        Put(out, static_cast<int32>(image.size()));
        for (const Frame& f : image) {
            Put(out, f.impl.Get());
            Put(out, static_cast<int32>(f.data.size()));
            out.insert(out.end(), f.data.begin(), f.data.end());
        }
    }
    Put(out, Checksum(out.data(), out.size()));

    // Written next to the target and renamed over it, so a failed save never damages the old file.
    const std::string temp = path + ".saving";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) return kFileWriteError;
        f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!f.flush()) {
            f.close();
            std::remove(temp.c_str());
            return kFileWriteError;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return kFileWriteError;
    }
    fPath = path;
    fName = PMString(std::filesystem::path(path).filename().string());
    fModified = false;
    for (auto& kv : fObjects) kv.second.dirty = false;
    fStoredVersions = versions;
    fFromFile = true;
    fOutdated.clear();
    return kSuccess;
}

ErrorCode DataBase::Save() { return fPath.empty() ? kInvalidParameterError : SaveAs(fPath); }

// ---- opening ---------------------------------------------------------------------------------------------

namespace {

// Reads the file's structure; every count is checked against what is left before anything is allocated.
class FileReader {
public:
    explicit FileReader(const std::vector<uint8>& bytes) : fStream(bytes) {}

    template <class T>
    T Get(const char* what) {
        T v{};
        if (fError.empty()) {
            fStream.XferBytes(&v, sizeof v);
            if (fStream.HasError()) Fail(std::string("truncated file: ") + what + " is missing");
        }
        return v;
    }
    int32 Count(const char* what, size_t minBytesEach) {
        const int32 n = Get<int32>(what);
        if (fError.empty() && !fStream.CheckCount(n, minBytesEach))
            Fail(std::string(what) + " " + std::to_string(n) +
                 " is larger than what is left of the file (truncated or corrupt)");
        return fError.empty() ? n : 0;
    }
    std::vector<uint8> Bytes(size_t n) {
        std::vector<uint8> v(n);
        if (fError.empty()) fStream.XferBytes(v.data(), n);
        return v;
    }
    void Fail(const std::string& message) {
        if (fError.empty()) fError = message;
    }
    const std::string& Error() const { return fError; }
    size_t Position() const { return fStream.Position(); }
    size_t Remaining() const { return fStream.Remaining(); }

private:
    MemoryReadStream fStream;
    std::string fError;
};

}  // namespace

std::unique_ptr<DataBase> DataBase::Open(const std::string& path, ErrorCode* error, std::string* message) {
    auto fail = [&](ErrorCode code, const std::string& text) -> std::unique_ptr<DataBase> {
        if (error) *error = code;
        if (message) *message = path + ": " + text;
        return nullptr;
    };
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail(kFileNotFoundError, "cannot open the file");
    const std::vector<uint8> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());

    auto db = std::make_unique<DataBase>(PMString(std::filesystem::path(path).filename().string()));
    db->fPath = path;
    db->fFromFile = true;
    FileReader in(bytes);
    const std::vector<uint8> magic = in.Bytes(sizeof kMagic);
    if (!in.Error().empty() || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0)
        return fail(kCorruptDataError, "not a database file (bad magic)");
    const uint32 format = in.Get<uint32>("the format version");
    if (in.Error().empty() && (format == 0 || format > kFormatVersion))
        in.Fail("unsupported format version " + std::to_string(format));
    const int32 nVersions = in.Count("the plug-in version count", 12);
    for (int32 i = 0; i < nVersions && in.Error().empty(); ++i) {
        const PluginID id(in.Get<uint32>("a plug-in ID"));
        PluginDataVersion v;
        v.major = in.Get<int32>("a data version");
        v.minor = in.Get<int32>("a data version");
        db->fStoredVersions[id] = v;
    }
    db->fRoot = UID(in.Get<uint32>("the root UID"));
    db->fNextUID = in.Get<uint32>("the next UID");
    const int32 nObjects = in.Count("the object count", 12);
    uint32 maxUID = 0;
    for (int32 i = 0; i < nObjects && in.Error().empty(); ++i) {
        const UID uid(in.Get<uint32>("an object UID"));
        const ClassID cls(in.Get<uint32>("an object class"));
        const int32 nFrames = in.Count("the implementation count", 8);
        if (!in.Error().empty()) break;
        if (!uid.IsValid() || db->fObjects.count(uid)) {
            in.Fail("object " + Hex(uid.Get()) + " is invalid or stored twice");
            break;
        }
        Record& r = db->fObjects[uid];
        r.cls = cls;
        for (int32 k = 0; k < nFrames && in.Error().empty(); ++k) {
            const ImplementationID impl(in.Get<uint32>("an implementation ID"));
            const int32 length = in.Count("the data length", 1);
            r.stored.push_back(Frame{impl, in.Bytes(static_cast<size_t>(length))});
        }
        maxUID = std::max(maxUID, uid.Get());
    }
    const size_t checked = in.Position();
    const uint64 sum = in.Get<uint64>("the checksum");
    if (in.Error().empty() && in.Remaining() != 0) in.Fail("unexpected data after the end");
    if (in.Error().empty() && sum != Checksum(bytes.data(), checked))
        in.Fail("checksum mismatch (the file is damaged)");
    if (in.Error().empty() && db->fRoot.IsValid() && !db->IsValidUID(db->fRoot)) in.Fail("the root object is missing");
    if (!in.Error().empty()) return fail(kCorruptDataError, in.Error());
    db->fNextUID = std::max(db->fNextUID, maxUID + 1);

    for (const auto& kv : db->fStoredVersions)
        if ((!kv.first.IsValid() || PlugInManager::FindPlugIn(kv.first)) && kv.second < GetRunningVersion(kv.first))
            db->fOutdated.push_back(kv.first);
    std::string text;
    if (!db->Convert(&text) || !db->LoadAll(&text)) return fail(kCorruptDataError, text);
    if (error) *error = kSuccess;
    return db;
}

// Runs the conversion providers of every outdated plug-in over the stored data.
bool DataBase::Convert(std::string* message) {
    if (fOutdated.empty()) return true;
    BeingRead reading(this);
    struct Conversion {
        InterfacePtr<IConversionProvider> provider;
        int32 n;
        DataVersionRecord from, to;
    };
    std::vector<InterfacePtr<IConversionProvider>> providers;
    for (ClassID cls : ObjectModel::GetClassesWith(IID_ICONVERSIONPROVIDER))
        if (auto p = InterfacePtr<IConversionProvider>(CreateObject2<IConversionProvider>(cls))) providers.push_back(p);
    bool converted = false;
    for (PluginID plugin : fOutdated) {
        const PluginDataVersion running = GetRunningVersion(plugin);
        PluginDataVersion current = fStoredVersions[plugin];
        std::vector<Conversion> list;
        for (const auto& p : providers)
            for (int32 n = 0, count = p->CountConversions(); n < count; ++n) {
                Conversion c{p, n, {}, {}};
                p->GetNthConversion(n, &c.from, &c.to);
                if (c.from.plugin == plugin && c.to.plugin == plugin && c.from.version < c.to.version &&
                    c.from.version >= current && c.to.version <= running)
                    list.push_back(std::move(c));
            }
        std::stable_sort(list.begin(), list.end(),
                         [](const Conversion& a, const Conversion& b) { return a.from.version < b.from.version; });
        for (const Conversion& c : list) {
            if (c.from.version < current) continue;
            for (UID uid : GetAllUIDs()) {
                Record& r = fObjects.at(uid);
                for (auto it = r.stored.begin(); it != r.stored.end();) {
                    if (!c.provider->ShouldConvertImplementation(it->impl, r.cls, c.n)) {
                        ++it;
                        continue;
                    }
                    MemoryReadStream input(it->data, this);
                    MemoryWriteStream output(this);
                    const ImplementationID impl = c.provider->ConvertTag(
                        it->impl, r.cls, c.n, static_cast<int32>(it->data.size()), &input, &output, 0);
                    if (input.HasError() || output.HasError()) {
                        *message = "object " + Hex(uid.Get()) + ": the data of implementation " + Hex(it->impl.Get()) +
                                   " cannot be converted (it is corrupt)";
                        return false;
                    }
                    converted = true;
                    if (!impl.IsValid()) {
                        it = r.stored.erase(it);
                        continue;
                    }
                    *it = Frame{impl, output.TakeBytes()};
                    ++it;
                }
            }
            current = c.to.version;
        }
    }
    if (converted) fModified = true;
    return true;
}

// Reads every object of a known class, so that the file's data versions only matter while opening.
bool DataBase::LoadAll(std::string* message) {
    fLoadError.clear();
    for (UID uid : GetAllUIDs()) {
        Record* r = Find(uid);
        if (r && !r->boss) Load(uid, *r);
        if (!fLoadError.empty()) break;
    }
    if (fLoadError.empty()) return true;
    *message = fLoadError;
    return false;
}
