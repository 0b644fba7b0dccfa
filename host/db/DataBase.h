// The host's database: persistent objects by UID, their instance cache, journalling of changes, and the
// file format.
//
// Objects. NewUID creates an object of a class; Instantiate hands out its interfaces. An object enters the
// instance cache before its ReadWrite runs, so objects that refer to each other while being read (a style
// reads its rules, a rule instantiates its half-read style) load. Objects stay in the cache until they are
// deleted or the database is destroyed; references held past that keep the memory alive, but the UID
// answers nil.
//
// Changes. Creating, deleting and PreDirty are journalled (see db/Journal.h): rolling back a command deletes
// the objects it created, brings back those it deleted and restores the before-images of those it changed.
// Before-images are read back with a stream whose IsRestoring() is true. Deleting an object deletes the
// objects it owns (those its ReadWrite transfers with XferObject), recursively.
//
// Files. A saved database is: the magic "CRVNDB\r\n", the format version, the data version of each plug-in
// whose classes or implementations have data in it, the root UID, the next free UID, the objects (UID,
// class, then per persistent implementation its ID and a length-framed block of data), and a 64-bit
// checksum. Opening reads the file as its structure says, checking every count and length against what is left
// of the file before reading on, and refuses a corrupt or truncated file with kCorruptDataError and a message
// (a file that is no saved document is refused by its magic, having read 8 bytes); a folder, a device or a
// file larger than the largest saved document (base/InputLimits.h) is refused before it is read. A file's UIDs stay below
// kLargestStoredUID, so that there is always room for new objects; NewUID never hands out a UID in use. Objects of unknown classes and data of unknown
// implementations (a plug-in is missing) are kept as they are and saved again unchanged. Opening runs the
// conversion providers for plug-ins whose stored data is older (db/IConversionProvider.h), then reads every
// object; data newer than this build's is refused, since saving it again could drop what it holds.
#pragma once

#include "base/IDHash.h"
#include "objmodel/IDataBase.h"

#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host::base {
class InputFile;
}

namespace host::db {

class DataBase final : public IDataBase {
public:
    explicit DataBase(const PMString& name);
    ~DataBase() override;
    DataBase(const DataBase&) = delete;
    DataBase& operator=(const DataBase&) = delete;

    // Opens a saved database: nil on failure, with *error kFileNotFoundError or kCorruptDataError (or
    // kDataVersionError for data of a plug-in, or of the host, newer than this build) and a message saying what
    // is wrong.
    static std::unique_ptr<DataBase> Open(const std::string& path, ErrorCode* error, std::string* message = nullptr);

    // Creates the root object of a new database (outside the journal) and returns its UID.
    UID CreateRoot(ClassID cls);
    // While setting up a new database (the application creating a document), changes are neither journalled
    // nor mark the database modified. Calls nest.
    void BeginSetup() { ++fSetup; }
    void EndSetup() {
        if (fSetup > 0) --fSetup;
    }
    bool16 IsJournalled() const override { return fSetup == 0 && fLoading == 0 && !fClosing; }

    // Plug-ins whose stored data was older than the running version when the database was opened (they get
    // the second conversion phase).
    const std::vector<PluginID>& GetOutdatedPlugIns() const { return fOutdated; }

    // Whether `start`, the first bytes of a file (at least 8 of them), begin the way every saved database does.
    static bool IsSavedFileStart(std::string_view start);
    // The checksum a saved file ends with, over the `size` bytes before it.
    static uint64 FileChecksum(const uint8* data, size_t size);

    // The database whose stored data is being read right now (nil when none): plug-in data versions are
    // answered for it.
    static IDataBase* GetDataBaseBeingRead();
    // The oldest database alive that was opened from or last saved to `path` (nil when none, or for "").
    static IDataBase* FindSavedAt(const std::string& path);
    // Whether `db` is a database alive now (a reference kept past its closing is not).
    static bool IsAlive(const void* db);
    // The running data version of a loaded plug-in (the host's for plug-in 0), {0,0} when none is loaded.
    static PluginDataVersion GetRunningVersion(PluginID plugin);

    // IDataBase
    PMString GetName() const override { return fName; }
    UID GetRootUID() const override { return fRoot; }
    UID NewUID(ClassID cls) override;
    bool16 IsValidUID(UID uid) const override { return uid.IsValid() && fObjects.count(uid) != 0; }
    ClassID GetClass(UID uid) const override;
    IPMUnknown* Instantiate(UID uid, PMIID iid) override;
    ErrorCode DeleteUID(UID uid) override;
    std::vector<UID> GetAllUIDs() const override;
    void PreDirty(Boss* boss, ImplementationID impl) override;
    bool16 IsDirty(UID uid) const override;
    bool16 IsModified() const override { return fModified; }
    void SetModified(bool16 modified) override { fModified = modified != 0; }
    ErrorCode ChangeStartingPoint(const std::function<void()>& change) override;
    ErrorCode SaveAs(const std::string& path) override;
    ErrorCode Save() override;
    std::string GetFilePath() const override { return fPath; }
    // Why the last save failed (empty after one that succeeded).
    const std::string& SaveError() const { return fSaveError; }
    PluginDataVersion GetPluginVersion(PluginID plugin) const override;

private:
    friend class ObjectImageEntry;
    friend class ObjectExistenceEntry;

    struct Frame {
        ImplementationID impl;
        std::vector<uint8> data;
        friend bool operator==(const Frame&, const Frame&) = default;
    };
    using Image = std::vector<Frame>;
    struct Record {
        ClassID cls;
        Boss* boss = nullptr;       // the instance, once instantiated
        std::vector<Frame> stored;  // data not read into the instance (unread, or of implementations it lacks)
        bool dirty = false;
    };

    // UIDs a saved file may hold (objects and the next UID): the rest of the range stays free for new objects.
    static constexpr uint32 kLargestStoredUID = 0x7FFFFFFF;
    // An opened file leaves at least this many UIDs below kLargestStoredUID, so that the objects a session
    // makes (preferences repaired on open, edits) still fit in a file that opens again once saved.
    static constexpr uint32 kRoomForNewObjects = 0x01000000;
    // Never handed out: it reads as -1 to code that takes UIDs for numbers.
    static constexpr uint32 kNoMoreUIDs = 0xFFFFFFFF;

    UID FreeUID();
    Record* Find(UID uid);
    bool Load(UID uid, Record& r);
    bool ReadStored(UID uid, Record& r);
    // The instance's persistent implementations; `saving` when the image goes into a file.
    Image CaptureImage(const Record& r, bool saving = false);
    Image CaptureFull(const Record& r, bool saving = false);  // plus the data it does not read
    void RestoreImage(Record& r, const Image& image);
    void InsertObject(UID uid, ClassID cls, Image image, bool dirty);
    void RemoveObject(UID uid);
    std::vector<UID> OwnedBy(UID uid);
    std::map<PluginID, PluginDataVersion> VersionsToWrite();
    // Writes the saved file, with these plug-in data versions, beside `path` and renames it over `path`; false
    // when a write failed (the old file is then untouched).
    // False, with the reason in fSaveError, when the file could not be written (the old one is kept then).
    bool WriteFile(const std::string& path, const std::map<PluginID, PluginDataVersion>& versions);
    std::string ReadFileImage(host::base::InputFile& file);
    bool Convert(std::string* message);
    bool LoadAll(std::string* message);

    PMString fName;
    std::string fPath;
    std::string fSaveError;
    UID fRoot;
    uint32 fNextUID = 1;
    bool fModified = false;
    bool fFromFile = false;
    bool fClosing = false;
    int fSetup = 0;
    int fLoading = 0;
    std::string fLoadError;
    std::unordered_map<UID, Record> fObjects;
    std::map<PluginID, PluginDataVersion> fStoredVersions;
    std::vector<PluginID> fOutdated;
};

}  // namespace host::db
