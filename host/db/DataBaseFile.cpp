// The database's file format: saving (written beside the target and renamed over it), opening with every count
// checked against what is left of the file, converting data of outdated plug-ins and reading every object.
#include "DataBase.h"

#include "base/InputFile.h"
#include "base/InputLimits.h"
#include "base/ReplacingFile.h"
#include "db/DBIDs.h"
#include "db/DataBaseInternal.h"
#include "db/IConversionProvider.h"
#include "db/MemoryStream.h"
#include "db/OpenCheck.h"
#include "objmodel/Boss.h"
#include "objmodel/PlugInManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace host::db {

namespace {

constexpr char kMagic[8] = {'C', 'R', 'V', 'N', 'D', 'B', '\r', '\n'};
constexpr uint32 kFormatVersion = 1;

constexpr uint64 kChecksumBasis = 1469598103934665603ull;  // FNV-1a

// The checksum of `n` bytes, going on from `h`, the checksum of the bytes before them.
uint64 Checksum(const uint8* data, size_t n, uint64 h = kChecksumBasis) {
    for (size_t i = 0; i < n; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

PluginID OwnerID(const void* owner) {
    IPlugIn* p = host::objmodel::PlugInManager::FindPlugInByOwner(owner);
    return p ? p->GetPluginID() : PluginID(0);
}

// Writes a saved file's pieces as they come through a fixed buffer into a new file beside the target, summing
// them on the way, so that the file is never held whole in memory. Commit appends the checksum and renames the
// new file over the target: a failed save (a full disk) never damages the old file.
class FileWriter {
public:
    explicit FileWriter(const std::string& path) : fFile(path), fBuffer(kBufferSize) {}

    template <class T>
    void Put(T v) {
        Append(reinterpret_cast<const uint8*>(&v), sizeof v);
    }
    void Append(const uint8* data, size_t n) {
        if (n == 0) return;  // an empty frame's data may be no pointer at all, which memcpy must not be given
        fChecksum = Checksum(data, n, fChecksum);
        if (fUsed + n > kBufferSize) Flush();
        if (n >= kBufferSize) {
            fFile.Write(data, n);
            return;
        }
        std::memcpy(fBuffer.data() + fUsed, data, n);
        fUsed += n;
    }
    bool Commit() {
        Put(fChecksum);
        Flush();
        return fFile.Commit();
    }
    const std::string& Error() const { return fFile.Error(); }

private:
    void Flush() {
        if (fUsed > 0) fFile.Write(fBuffer.data(), fUsed);
        fUsed = 0;
    }

    static constexpr size_t kBufferSize = 64 * 1024;
    host::base::ReplacingFile fFile;
    std::vector<uint8> fBuffer;
    size_t fUsed = 0;
    uint64 fChecksum = kChecksumBasis;
};

// The stream an implementation's data is saved through: counting, it only sums the bytes the implementation
// writes (the frame's length goes before its data); otherwise it hands them straight to the file. So no object's
// data, however large (a long story), is ever held whole in memory while saving.
class SavingStream final : public IPMStream {
public:
    SavingStream(IDataBase* db, FileWriter* out) : fDataBase(db), fOut(out) {}

    bool16 IsReading() const override { return kFalse; }
    bool16 IsWriting() const override { return kTrue; }
    bool16 IsSaving() const override { return kTrue; }
    IDataBase* GetDataBase() const override { return fDataBase; }
    void XferBytes(void* data, size_t n) override {
        if (fOut) fOut->Append(static_cast<const uint8*>(data), n);
        fCount += n;
    }
    size_t Remaining() const override { return 0; }
    ErrorCode GetError() const override { return fError; }
    void SetError(ErrorCode e) override {
        if (fError == kSuccess) fError = e;
    }
    size_t Count() const { return fCount; }

private:
    IDataBase* fDataBase;
    FileWriter* fOut;  // nil: counting only
    size_t fCount = 0;
    ErrorCode fError = kSuccess;
};

// Reads the file's structure from the file as it goes, summing the bytes on the way: every count and length is
// checked against what is left of the file before anything is allocated or read for it, so that a file is read
// only as far as its own structure says, and a damaged one is refused having read little of it.
class FileReader {
public:
    explicit FileReader(host::base::InputFile& file) : fFile(file), fBuffer(kBufferSize) {}

    template <class T>
    T Get(const char* what) {
        T v{};
        if (fError.empty() && !Take(&v, sizeof v)) Fail(std::string("truncated file: ") + what + " is missing");
        return v;
    }
    int32 Count(const char* what, size_t minBytesEach) {
        const int32 n = Get<int32>(what);
        if (fError.empty() && (n < 0 || static_cast<size_t>(n) > Remaining() / minBytesEach))
            Fail(std::string(what) + " " + std::to_string(static_cast<uint32>(n)) +
                 " is larger than what is left of the file (truncated or corrupt)");
        return fError.empty() ? n : 0;
    }
    std::vector<uint8> Bytes(size_t n, const char* what) {
        if (!fError.empty() || n > Remaining()) {
            Fail(std::string("truncated file: ") + what + " is missing");
            return {};
        }
        std::vector<uint8> v(n);
        if (!Take(v.data(), n)) Fail(std::string("truncated file: ") + what + " is missing");
        return v;
    }
    void Fail(const std::string& message) {
        if (fError.empty()) fError = message;
    }
    const std::string& Error() const { return fError; }
    size_t Position() const { return fPosition; }
    size_t Remaining() const { return fFile.Size() - fPosition; }
    // The checksum of the bytes read so far.
    uint64 Sum() const { return fSum; }

private:
    // Copies the next `n` bytes to `data`; false when the file ends before them or reading fails.
    bool Take(void* data, size_t n) {
        if (n > Remaining()) return false;
        auto* to = static_cast<uint8*>(data);
        while (n > 0) {
            if (fNext == fEnd && !Refill(n)) return false;
            if (fNext == fEnd) {
                // A large block goes straight to its place.
                const size_t got = fFile.Read(to, n, &fError);
                Consumed(to, got);
                if (got < n) return false;
                return true;
            }
            const size_t part = std::min(n, fEnd - fNext);
            std::memcpy(to, fBuffer.data() + fNext, part);
            Consumed(to, part);
            fNext += part;
            to += part;
            n -= part;
        }
        return true;
    }
    // Fills the buffer for a request of `wanted` bytes, unless the request is as large as the buffer; false
    // when the file ends early or reading fails.
    bool Refill(size_t wanted) {
        if (wanted >= kBufferSize) return true;
        const size_t ask = std::min(kBufferSize, Remaining());
        fNext = 0;
        fEnd = fFile.Read(fBuffer.data(), ask, &fError);
        return fEnd == ask;
    }
    void Consumed(const uint8* data, size_t n) {
        fSum = Checksum(data, n, fSum);
        fPosition += n;
    }

    static constexpr size_t kBufferSize = 64 * 1024;
    host::base::InputFile& fFile;
    std::vector<uint8> fBuffer;
    size_t fNext = 0, fEnd = 0;  // the unread part of the buffer
    size_t fPosition = 0;
    uint64 fSum = kChecksumBasis;
    std::string fError;
};

// "major.minor".
std::string VersionText(const PluginDataVersion& v) { return std::to_string(v.major) + "." + std::to_string(v.minor); }

}  // namespace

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
        if (kv.first.IsValid() && !host::objmodel::PlugInManager::FindPlugIn(kv.first))
            versions.emplace(kv.first, kv.second);
    return versions;
}

bool DataBase::WriteFile(const std::string& path, const std::map<PluginID, PluginDataVersion>& versions) {
    FileWriter out(path);
    out.Append(reinterpret_cast<const uint8*>(kMagic), sizeof kMagic);
    out.Put(kFormatVersion);
    out.Put(static_cast<int32>(versions.size()));
    for (const auto& kv : versions) {
        out.Put(kv.first.Get());
        out.Put(kv.second.major);
        out.Put(kv.second.minor);
    }
    out.Put(fRoot.Get());
    out.Put(fNextUID);
    out.Put(static_cast<int32>(fObjects.size()));
    for (UID uid : GetAllUIDs()) {
        const Record& r = fObjects.at(uid);
        // The instance's data (as CaptureImage takes it), then what it does not read, each frame written from
        // where it lies: an implementation writes its data once to count it and once into the file.
        const auto saved = [](const Boss::Entry& e) { return e.factory->readWrite != nullptr; };
        const size_t written = r.boss ? std::count_if(r.boss->GetEntries().begin(), r.boss->GetEntries().end(), saved)
                                      : 0;
        out.Put(uid.Get());
        out.Put(r.cls.Get());
        out.Put(static_cast<int32>(written + r.stored.size()));
        if (r.boss)
            for (const Boss::Entry& e : r.boss->GetEntries()) {
                if (!saved(e)) continue;
                SavingStream counting(this, nullptr);
                e.factory->readWrite(e.impl, &counting, e.implID);
                out.Put(e.implID.Get());
                out.Put(static_cast<int32>(counting.Count()));
                SavingStream writing(this, &out);
                e.factory->readWrite(e.impl, &writing, e.implID);
                // Data that changed between the two writings would leave a damaged file: the save fails instead.
                if (writing.Count() != counting.Count()) {
                    fSaveError = "cannot write " + path + ": an object's data changed while it was written";
                    return false;
                }
            }
        for (const Frame& f : r.stored) {
            out.Put(f.impl.Get());
            out.Put(static_cast<int32>(f.data.size()));
            out.Append(f.data.data(), f.data.size());
        }
    }
    if (out.Commit()) return true;
    fSaveError = out.Error();
    return false;
}

ErrorCode DataBase::SaveAs(const std::string& path) {
    if (path.empty()) return kInvalidParameterError;
    const auto versions = VersionsToWrite();
    fSaveError.clear();
    if (!WriteFile(path, versions)) return kFileWriteError;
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

bool DataBase::IsSavedFileStart(std::string_view start) {
    return start.size() >= sizeof kMagic && std::memcmp(start.data(), kMagic, sizeof kMagic) == 0;
}

uint64 DataBase::FileChecksum(const uint8* data, size_t size) { return Checksum(data, size); }

std::unique_ptr<DataBase> DataBase::Open(const std::string& path, ErrorCode* error, std::string* message) {
    auto fail = [&](ErrorCode code, const std::string& text) -> std::unique_ptr<DataBase> {
        if (error) *error = code;
        if (message) *message = path + ": " + text;
        return nullptr;
    };
    host::base::InputFile file;
    std::string why;
    switch (file.Open(path, host::limits::kLargestSavedDocument, &why)) {
    case host::base::InputFileResult::kRead: break;
    case host::base::InputFileResult::kUnreadable:
        if (error) *error = kFileNotFoundError;
        if (message) *message = why;
        return nullptr;
    case host::base::InputFileResult::kTooLarge:
        return fail(kCorruptDataError, "is larger than the largest saved document (" +
                                           std::to_string(host::limits::kLargestSavedDocument) + " bytes)");
    }

    auto db = std::make_unique<DataBase>(PMString(std::filesystem::path(path).filename().string()));
    db->fPath = path;
    db->fFromFile = true;
    if (std::string problem = db->ReadFileImage(file); !problem.empty()) return fail(kCorruptDataError, problem);

    for (const auto& kv : db->fStoredVersions) {
        IPlugIn* plugin = kv.first.IsValid() ? host::objmodel::PlugInManager::FindPlugIn(kv.first) : nullptr;
        if (kv.first.IsValid() && !plugin) continue;  // a plug-in that is not here keeps its data as it is
        const PluginDataVersion running = GetRunningVersion(kv.first);
        // Data of a newer version may hold what this one would drop when it saves: it is not opened.
        if (running < kv.second)
            return fail(kDataVersionError, "the data of " + std::string(plugin ? plugin->GetName() : "the host") +
                                               " was written by its version " + VersionText(kv.second) +
                                               ", newer than version " + VersionText(running) +
                                               ", the newest this build reads");
        if (kv.second < running) db->fOutdated.push_back(kv.first);
    }
    std::string text;
    if (!db->Convert(&text) || !db->LoadAll(&text)) return fail(kCorruptDataError, text);
    if (!host::db::RunOpenChecks(db.get(), &text)) return fail(kCorruptDataError, text);
    if (error) *error = kSuccess;
    return db;
}

// Reads the structure of a file into stored object data; the problem found, or nothing.
std::string DataBase::ReadFileImage(host::base::InputFile& file) {
    FileReader in(file);
    const std::vector<uint8> magic = in.Bytes(sizeof kMagic, "the magic");
    if (!in.Error().empty() || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0)
        return "not a saved document (it does not begin as one)";
    const uint32 format = in.Get<uint32>("the format version");
    if (in.Error().empty() && (format == 0 || format > kFormatVersion))
        in.Fail("unsupported format version " + std::to_string(format));
    const int32 nVersions = in.Count("the plug-in version count", 12);
    for (int32 i = 0; i < nVersions && in.Error().empty(); ++i) {
        const PluginID id(in.Get<uint32>("a plug-in ID"));
        PluginDataVersion v;
        v.major = in.Get<int32>("a data version");
        v.minor = in.Get<int32>("a data version");
        fStoredVersions[id] = v;
    }
    fRoot = UID(in.Get<uint32>("the root UID"));
    fNextUID = in.Get<uint32>("the next UID");
    const int32 nObjects = in.Count("the object count", 12);
    uint32 maxUID = 0;
    for (int32 i = 0; i < nObjects && in.Error().empty(); ++i) {
        const UID uid(in.Get<uint32>("an object UID"));
        ClassID cls(in.Get<uint32>("an object class"));
        if (cls == kFormerDocWorkspaceBoss) cls = kDocWorkspaceBoss;
        const int32 nFrames = in.Count("the implementation count", 8);
        if (!in.Error().empty()) break;
        if (!uid.IsValid() || fObjects.count(uid)) {
            in.Fail("object " + IdentifierText(uid.Get()) + " is invalid or stored twice");
            break;
        }
        Record& r = fObjects[uid];
        r.cls = cls;
        for (int32 k = 0; k < nFrames && in.Error().empty(); ++k) {
            const ImplementationID impl(in.Get<uint32>("an implementation ID"));
            const int32 length = in.Count("the data length", 1);
            r.stored.push_back(Frame{impl, in.Bytes(static_cast<size_t>(length), "an implementation's data")});
        }
        maxUID = std::max(maxUID, uid.Get());
    }
    const uint64 expected = in.Sum();
    const uint64 sum = in.Get<uint64>("the checksum");
    if (in.Error().empty() && in.Remaining() != 0) in.Fail("unexpected data after the end");
    if (in.Error().empty() && sum != expected) in.Fail("checksum mismatch (the file is damaged)");
    if (in.Error().empty() && fRoot.IsValid() && !IsValidUID(fRoot)) in.Fail("the root object is missing");
    constexpr uint32 kLargestOpenedUID = kLargestStoredUID - kRoomForNewObjects;
    if (in.Error().empty() && (fNextUID > kLargestOpenedUID || maxUID >= kLargestOpenedUID))
        in.Fail("the UIDs reach " + IdentifierText(std::max(fNextUID, maxUID)) +
                ", which leaves no room for new objects (a saved file's UIDs stay below " + IdentifierText(kLargestOpenedUID) +
                ")");
    if (!in.Error().empty()) return in.Error();
    fNextUID = std::max(fNextUID, maxUID + 1);
    return std::string();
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
                        *message = "object " + IdentifierText(uid.Get()) + ": the data of implementation " + IdentifierText(it->impl.Get()) +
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

}  // namespace host::db
