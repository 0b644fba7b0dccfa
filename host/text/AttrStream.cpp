/*
 * Streams an attribute as its class, a frame count, then each frame's implementation ID, byte
 * length and bytes, where a frame is what one persistent implementation writes into a memory
 * stream. Reading creates the class when it is known and feeds each frame to the implementation
 * with the same ID. An unknown class becomes an opaque attribute holding the class and raw frames,
 * which WriteAttr writes back unchanged. A list is a count followed by its attributes.
 */
#include "text/AttrStream.h"

#include "db/MemoryStream.h"
#include "objmodel/Boss.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "text/ITextAttr.h"

namespace {

struct Frame {
    ImplementationID impl;
    std::vector<uint8> bytes;
};

// An attribute whose class is not loaded: keeps its class and frames and writes them back unchanged.
class IOpaqueAttr : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70040041 };
    virtual ClassID GetOriginalClass() const = 0;
    virtual const std::vector<Frame>& GetFrames() const = 0;
    virtual void Set(ClassID cls, std::vector<Frame> frames) = 0;
};

class OpaqueAttr final : public CPMUnknown<IOpaqueAttr> {
public:
    using CPMUnknown::CPMUnknown;
    ClassID GetOriginalClass() const override { return fClass; }
    const std::vector<Frame>& GetFrames() const override { return fFrames; }
    void Set(ClassID cls, std::vector<Frame> frames) override {
        fClass = cls;
        fFrames = std::move(frames);
    }

private:
    ClassID fClass;
    std::vector<Frame> fFrames;
};

CREATE_PMINTERFACE(OpaqueAttr, kOpaqueAttrImpl);
HOST_CLASS({kOpaqueAttrBoss, kInvalidClass, {{IID_IOPAQUEATTR, kOpaqueAttrImpl}}, "opaque attribute"});

// Implementations without a readWrite function or without an instance give no frame; the frames
// follow the boss's entry order.
std::vector<Frame> FramesOf(const IPMUnknown* attr) {
    std::vector<Frame> frames;
    const Boss* boss = attr ? attr->GetBossObject() : nullptr;
    if (!boss) return frames;
    for (const Boss::Entry& e : boss->GetEntries()) {
        if (!e.factory->readWrite || !e.impl) continue;
        host::db::MemoryWriteStream w;
        e.factory->readWrite(e.impl, &w, e.implID);
        frames.push_back({e.implID, w.TakeBytes()});
    }
    return frames;
}

}  // namespace

// For an opaque attribute this is the class read from the stream, so duplicate checks treat it as
// the class it stands for.
ClassID TextAttr::GetStoredClass(const IPMUnknown* attr) {
    if (InterfacePtr<IOpaqueAttr> opaque(attr, UseDefaultIID()); opaque) return opaque->GetOriginalClass();
    return attr ? ::GetClass(attr) : kInvalidClass;
}

namespace host::text::AttrStream {

void WriteAttr(IPMStream* s, const IPMUnknown* attr) {
    ClassID cls = ::GetClass(attr);
    std::vector<Frame> frames;
    // An opaque attribute's frames go out exactly as they were read, so reading and then writing
    // gives the same bytes.
    if (InterfacePtr<IOpaqueAttr> opaque(attr, UseDefaultIID()); opaque) {
        cls = opaque->GetOriginalClass();
        frames = opaque->GetFrames();
    } else {
        frames = FramesOf(attr);
    }
    // With two persistent implementations the output is: class, 2, then implementation ID, length
    // and bytes, twice.
    s->XferClassID(cls);
    int32 n = static_cast<int32>(frames.size());
    s->XferInt32(n);
    for (Frame& f : frames) {
        s->XferImplementationID(f.impl);
        int32 len = static_cast<int32>(f.bytes.size());
        s->XferInt32(len);
        s->XferBytes(f.bytes.data(), f.bytes.size());
    }
}

IPMUnknown* ReadAttr(IPMStream* s) {
    ClassID cls;
    s->XferClassID(cls);
    int32 n = 0;
    s->XferInt32(n);
    // The count is checked before anything is read into memory; a failing check ends the read with
    // nil.
    if (!s->CheckCount(n, 8)) return nullptr;
    std::vector<Frame> frames;
    for (int32 i = 0; i < n; ++i) {
        Frame f;
        s->XferImplementationID(f.impl);
        int32 len = 0;
        s->XferInt32(len);
        if (!s->CheckCount(len, 1)) return nullptr;
        // The buffer is sized only after `len` has passed its check.
        f.bytes.resize(static_cast<size_t>(len));
        s->XferBytes(f.bytes.data(), f.bytes.size());
        frames.push_back(std::move(f));
    }
    // Errors from every transfer above are caught by this one check.
    if (s->HasError()) return nullptr;
    // An unknown class and a failed creation both lead to the opaque attribute.
    IPMUnknown* attr = ObjectModel::IsClassKnown(cls) ? CreateObject(cls, IID_IUNKNOWN) : nullptr;
    if (!attr) {
        // The class's plug-in is missing: keep the data as it is.
        InterfacePtr<IOpaqueAttr> opaque(static_cast<IOpaqueAttr*>(CreateObject(kOpaqueAttrBoss, IID_IOPAQUEATTR)));
        if (!opaque) return nullptr;
        opaque->Set(cls, std::move(frames));
        // The caller gets its own reference, and the InterfacePtr drops the creation reference.
        return opaque->QueryInterface(IID_IUNKNOWN);
    }
    const Boss* boss = attr->GetBossObject();
    // Frames whose implementation ID the class no longer has are dropped.
    for (const Frame& f : frames) {
        for (const Boss::Entry& e : boss->GetEntries()) {
            if (e.implID != f.impl || !e.factory->readWrite || !e.impl) continue;
            // Each frame is read from a stream over only its own bytes, so a reader cannot run
            // into the next frame; the database and restoring flag are passed on.
            host::db::MemoryReadStream r(f.bytes, s->GetDataBase(), s->IsRestoring() != 0);
            e.factory->readWrite(e.impl, &r, e.implID);
            // A frame that does not read cleanly leaves the implementation as it was read so far; the rest of
            // the story is not affected.
        }
    }
    return attr;
}

void WriteList(IPMStream* s, const AttributeBossList& list) {
    int32 n = list.CountBosses();
    s->XferInt32(n);
    for (int32 i = 0; i < n; ++i) WriteAttr(s, list.GetBossN(i));
}

bool ReadList(IPMStream* s, AttributeBossList& list) {
    // Clearing first means the list holds only what this stream supplied.
    list.Clear();
    int32 n = 0;
    s->XferInt32(n);
    if (!s->CheckCount(n, 8)) return false;
    for (int32 i = 0; i < n; ++i) {
        InterfacePtr<IPMUnknown> attr(ReadAttr(s));
        if (!attr) return false;
        // A list holds one attribute of a class (applying one replaces the one it had): a second is damage,
        // and taking either would drop what the other says.
        if (list.ContainsClass(TextAttr::GetStoredClass(attr))) {
            s->SetError(kCorruptDataError);
            return false;
        }
        // Opaque attributes are appended, because ApplyAttribute matches on GetClass, which is the
        // same for every opaque attribute, and would drop earlier opaque attributes of other
        // stored classes.
        if (::GetClass(attr) == kOpaqueAttrBoss)
            list.AppendAttribute(attr);
        else
            list.ApplyAttribute(attr);
    }
    return !s->HasError();
}

void XferUIDList(IPMStream* s, UIDList& list, bool owned) {
    int32 n = list.Length();
    s->XferInt32(n);
    // When reading, the length written into `n` is replaced by the stream's count, and the list
    // stays empty if that count fails its check.
    if (s->IsReading()) {
        list.Clear();
        if (!s->CheckCount(n, 4)) return;
    }
    for (int32 i = 0; i < n; ++i) {
        // When reading, the UID starts invalid and the stream fills it in.
        UID uid = s->IsReading() ? kInvalidUID : list.At(i);
        if (owned)
            s->XferObject(uid);
        else
            s->XferReference(uid);
        if (s->IsReading()) list.Append(uid);
    }
}

// Includes the class and every frame, so two attributes give equal bytes only when all of these
// match.
std::vector<uint8> Bytes(const IPMUnknown* attr) {
    host::db::MemoryWriteStream w;
    WriteAttr(&w, attr);
    return w.TakeBytes();
}

}  // namespace host::text::AttrStream
