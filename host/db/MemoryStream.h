// Streams over memory: the database reads and writes objects' framed data through them, conversion
// providers get them as input and output. Data is stored in the machine's byte order (little-endian).
#pragma once

#include "db/IPMStream.h"

#include <cstdint>
#include <vector>

namespace host::db {

// Reads from a block of bytes that the caller keeps alive. Reading past the end sets kCorruptDataError,
// yields zeros and turns every later transfer into a no-op.
class MemoryReadStream final : public IPMStream {
public:
    MemoryReadStream(const uint8* data, size_t size, IDataBase* db = nullptr, bool restoring = false)
        : fData(data), fSize(size), fDataBase(db), fRestoring(restoring) {}
    explicit MemoryReadStream(const std::vector<uint8>& bytes, IDataBase* db = nullptr, bool restoring = false)
        : MemoryReadStream(bytes.data(), bytes.size(), db, restoring) {}

    bool16 IsReading() const override { return kTrue; }
    bool16 IsWriting() const override { return kFalse; }
    bool16 IsRestoring() const override { return fRestoring; }
    IDataBase* GetDataBase() const override { return fDataBase; }
    void XferBytes(void* data, size_t n) override;
    size_t Remaining() const override { return fSize - fPos; }
    ErrorCode GetError() const override { return fError; }
    void SetError(ErrorCode e) override {
        if (fError == kSuccess) fError = e;
    }
    size_t Position() const { return fPos; }

private:
    const uint8* fData;
    size_t fSize;
    size_t fPos = 0;
    IDataBase* fDataBase;
    bool fRestoring;
    ErrorCode fError = kSuccess;
};

// Appends to a byte vector. Every UID transferred with XferObject is also noted in GetOwned() (the database
// finds an object's owned objects this way).
class MemoryWriteStream final : public IPMStream {
public:
    // `saving`: the bytes go into a file (IPMStream::IsSaving).
    explicit MemoryWriteStream(IDataBase* db = nullptr, bool saving = false) : fDataBase(db), fSaving(saving) {}

    bool16 IsReading() const override { return kFalse; }
    bool16 IsWriting() const override { return kTrue; }
    bool16 IsSaving() const override { return fSaving; }
    IDataBase* GetDataBase() const override { return fDataBase; }
    void XferBytes(void* data, size_t n) override;
    size_t Remaining() const override { return 0; }
    ErrorCode GetError() const override { return fError; }
    void SetError(ErrorCode e) override {
        if (fError == kSuccess) fError = e;
    }
    void XferObject(UID& uid) override;

    const std::vector<uint8>& GetBytes() const { return fBytes; }
    std::vector<uint8> TakeBytes() { return std::move(fBytes); }
    const std::vector<UID>& GetOwned() const { return fOwned; }

private:
    // The room made by the first transfer.
    static constexpr size_t kFirstBlock = 32;

    std::vector<uint8> fBytes;
    std::vector<UID> fOwned;
    IDataBase* fDataBase;
    bool fSaving;
    ErrorCode fError = kSuccess;
};

}  // namespace host::db
