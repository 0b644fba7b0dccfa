// Helpers of the model tests: the model plug-in loaded into the host once per program, a small database,
// and reading and writing one implementation's stream the way the database does.
#pragma once

#include "support/HostSession.h"
#include "db/DataBase.h"
#include "db/MemoryStream.h"
#include "objmodel/Boss.h"
#include "objmodel/PlugIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace model_test {

// A fresh host session with the plug-ins loaded, for each test. Members of derived fixtures go before it.
class ModelSessionTest : public ::testing::Test {
protected:
    HostSession fSession{HostSession::kPlugIns};
};

// The implementation entry `impl` of an object's boss (nil when the boss has none).
inline const Boss::Entry* FindEntry(const IPMUnknown* obj, ImplementationID impl) {
    if (!obj) return nullptr;
    for (const Boss::Entry& e : obj->GetBossObject()->GetEntries())
        if (e.implID == impl) return &e;
    return nullptr;
}

// Writes implementation `impl` of an object as the database does when it saves it.
inline std::vector<uint8> WriteImpl(const IPMUnknown* obj, ImplementationID impl) {
    const Boss::Entry* e = FindEntry(obj, impl);
    if (!e || !e->factory->readWrite) return {};
    MemoryWriteStream w(::GetDataBase(obj));
    e->factory->readWrite(e->impl, &w, impl);
    return w.TakeBytes();
}

// Reads implementation `impl` of an object from `bytes`; the stream's error afterwards.
inline ErrorCode ReadImpl(IPMUnknown* obj, ImplementationID impl, const std::vector<uint8>& bytes) {
    const Boss::Entry* e = FindEntry(obj, impl);
    if (!e || !e->factory->readWrite) return kFailure;
    MemoryReadStream r(bytes, ::GetDataBase(obj));
    e->factory->readWrite(e->impl, &r, impl);
    return r.GetError();
}

// Builds a stream by hand (for data that the code would never write).
class StreamBuilder {
public:
    StreamBuilder& Int16(int16 v) { fStream.XferInt16(v); return *this; }
    StreamBuilder& Int32(int32 v) { fStream.XferInt32(v); return *this; }
    StreamBuilder& Bool(bool16 v) { fStream.XferBool(v); return *this; }
    StreamBuilder& Real(double v) { PMReal r(v); fStream.XferReal(r); return *this; }
    StreamBuilder& String(const char* s) { PMString p(s); fStream.XferString(p); return *this; }
    StreamBuilder& Class(uint32 c) { ClassID id(c); fStream.XferClassID(id); return *this; }
    StreamBuilder& Value(ScriptData d) { fStream.XferScriptData(d); return *this; }
    std::vector<uint8> Bytes() const { return fStream.GetBytes(); }

private:
    MemoryWriteStream fStream;
};

// Every prefix of `bytes` shorter than the whole: the truncations a corrupt document may hold.
inline std::vector<std::vector<uint8>> Truncations(const std::vector<uint8>& bytes) {
    std::vector<std::vector<uint8>> cuts;
    for (size_t n = 0; n < bytes.size(); ++n) cuts.emplace_back(bytes.begin(), bytes.begin() + static_cast<long>(n));
    return cuts;
}

// A database of its own for a test, with objects created in it by class.
class ModelDataBaseTest : public ModelSessionTest {
protected:
    template <class I>
    InterfacePtr<I> NewObject(ClassID cls) {
        UID uid = fDB->NewUID(cls);
        return InterfacePtr<I>(fDB.get(), uid, UseDefaultIID());
    }

    std::unique_ptr<DataBase> fDB = std::make_unique<DataBase>("model test");
};

// An in-memory object of a class, by interface.
template <class I>
InterfacePtr<I> CreateInMemory(ClassID cls) {
    return InterfacePtr<I>(static_cast<I*>(CreateObject(cls, PMIID(I::kDefaultIID))));
}

}  // namespace model_test
