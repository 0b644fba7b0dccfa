// Helpers of the model tests: the model plug-in loaded into the host once per program, a small database,
// and reading and writing one implementation's stream the way the database does.
#pragma once

#include "db/DataBase.h"
#include "db/MemoryStream.h"
#include "model/interfaces/IPellixRule.h"
#include "objmodel/Boss.h"
#include "objmodel/PlugIn.h"
#include "support/HostSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

// Every field of an attribute list, one record a line: records themselves compare by kind alone, so tests of
// copies and streams compare these.
inline std::string Fields(const IPellixRule::AttributeList& list) {
    std::ostringstream out;
    for (const IPellixRule::PellixAttributeInfo& a : list)
        out << a.kind << ": " << a.steps.Get() << " " << a.minimum.Get() << " " << a.maximum.Get() << " lines "
            << a.keepLinesStart << " " << a.keepLinesEnd << " options " << a.keepOptionsValue << " "
            << a.keepOptionsFirst << " " << a.keepOptionsSecond << " rows " << a.keepRowsFirst << " "
            << a.keepRowsFirstValue << " " << a.keepRowsSecond << " " << a.keepRowsSecondValue << "\n";
    return out.str();
}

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
    host::db::MemoryWriteStream w(::GetDataBase(obj), /*saving*/ true);
    e->factory->readWrite(e->impl, &w, impl);
    return w.TakeBytes();
}

// Reads implementation `impl` of an object from `bytes`; the stream's error afterwards.
inline ErrorCode ReadImpl(IPMUnknown* obj, ImplementationID impl, const std::vector<uint8>& bytes) {
    const Boss::Entry* e = FindEntry(obj, impl);
    if (!e || !e->factory->readWrite) return kFailure;
    host::db::MemoryReadStream r(bytes, ::GetDataBase(obj));
    e->factory->readWrite(e->impl, &r, impl);
    return r.GetError();
}

// Builds a stream by hand (for data that the code would never write).
class StreamBuilder {
public:
    StreamBuilder& Int16(int16 v) {
        fStream.XferInt16(v);
        return *this;
    }
    StreamBuilder& Int32(int32 v) {
        fStream.XferInt32(v);
        return *this;
    }
    StreamBuilder& Bool(bool16 v) {
        fStream.XferBool(v);
        return *this;
    }
    StreamBuilder& Real(double v) {
        PMReal r(v);
        fStream.XferReal(r);
        return *this;
    }
    StreamBuilder& String(const char* s) {
        PMString p(s);
        fStream.XferString(p);
        return *this;
    }
    StreamBuilder& Class(uint32 c) {
        ClassID id(c);
        fStream.XferClassID(id);
        return *this;
    }
    StreamBuilder& Value(ScriptData d) {
        fStream.XferScriptData(d);
        return *this;
    }
    std::vector<uint8> Bytes() const { return fStream.GetBytes(); }

private:
    host::db::MemoryWriteStream fStream;
};

// Every prefix of `bytes` shorter than the whole: the truncations a corrupt document may hold.
inline std::vector<std::vector<uint8>> Truncations(const std::vector<uint8>& bytes) {
    std::vector<std::vector<uint8>> cuts;
    for (size_t n = 0; n < bytes.size(); ++n) cuts.emplace_back(bytes.begin(), bytes.begin() + static_cast<long>(n));
    return cuts;
}

// A file path of its own for the running test (tests may run in parallel processes).
inline std::string TempPath(const char* stem) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(stem) + "-" + std::to_string(::getpid()) + "-" + (test ? test->name() : "");
    for (char& c : name)
        if (c == '/') c = '-';
    return (std::filesystem::temp_directory_path() / (name + ".cdb")).string();
}

// A saved database file taken apart (see db/DataBase.h for the layout), so that a test can store what an
// older plug-in version wrote: other data versions, hand-made implementation data.
class SavedFile {
public:
    struct Object {
        uint32 uid = 0, cls = 0;
        std::vector<std::pair<uint32, std::vector<uint8>>> frames;  // implementation ID, data
    };

    // The saved document at `path`, read whole.
    static SavedFile Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return SavedFile(std::vector<uint8>(std::istreambuf_iterator<char>(in), {}));
    }
    // Writes the file's bytes over `path`.
    void Write(const std::string& path) const {
        const std::vector<uint8> bytes = Bytes();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    explicit SavedFile(const std::vector<uint8>& bytes) {
        size_t at = 0;
        fHeader.assign(bytes.begin(), bytes.begin() + 12);  // magic and format version
        at = 12;
        for (int32 n = Get<int32>(bytes, at); n > 0; --n) {
            const uint32 id = Get<uint32>(bytes, at);
            const int32 major = Get<int32>(bytes, at);
            versions[id] = {major, Get<int32>(bytes, at)};
        }
        fRoot = Get<uint32>(bytes, at);
        fNext = Get<uint32>(bytes, at);
        for (int32 n = Get<int32>(bytes, at); n > 0; --n) {
            Object& o = objects.emplace_back();
            o.uid = Get<uint32>(bytes, at);
            o.cls = Get<uint32>(bytes, at);
            for (int32 k = Get<int32>(bytes, at); k > 0; --k) {
                const uint32 impl = Get<uint32>(bytes, at);
                const size_t length = static_cast<size_t>(Get<int32>(bytes, at));
                o.frames.emplace_back(impl,
                                      std::vector<uint8>(bytes.begin() + long(at), bytes.begin() + long(at + length)));
                at += length;
            }
        }
    }

    // The data of implementation `impl` of object `uid` (nil when it has none).
    std::vector<uint8>* Frame(UID uid, ImplementationID impl) {
        for (Object& o : objects)
            for (auto& [id, data] : o.frames)
                if (o.uid == uid.Get() && id == impl.Get()) return &data;
        return nullptr;
    }

    std::vector<uint8> Bytes() const {
        std::vector<uint8> out = fHeader;
        Put(out, int32(versions.size()));
        for (const auto& [id, v] : versions) {
            Put(out, id);
            Put(out, v.first);
            Put(out, v.second);
        }
        Put(out, fRoot);
        Put(out, fNext);
        Put(out, int32(objects.size()));
        for (const Object& o : objects) {
            Put(out, o.uid);
            Put(out, o.cls);
            Put(out, int32(o.frames.size()));
            for (const auto& [id, data] : o.frames) {
                Put(out, id);
                Put(out, int32(data.size()));
                out.insert(out.end(), data.begin(), data.end());
            }
        }
        uint64 h = 1469598103934665603ull;  // FNV-1a over everything before it
        for (uint8 b : out) h = (h ^ b) * 1099511628211ull;
        Put(out, h);
        return out;
    }

    std::map<uint32, std::pair<int32, int32>> versions;  // plug-in ID: major, minor
    std::vector<Object> objects;

private:
    template <class T>
    static T Get(const std::vector<uint8>& b, size_t& at) {
        T v{};
        std::memcpy(&v, b.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    template <class T>
    static void Put(std::vector<uint8>& b, T v) {
        const auto* p = reinterpret_cast<const uint8*>(&v);
        b.insert(b.end(), p, p + sizeof v);
    }

    std::vector<uint8> fHeader;
    uint32 fRoot = 0, fNext = 0;
};

// A database of its own for a test, with objects created in it by class.
class ModelDataBaseTest : public ModelSessionTest {
protected:
    template <class I>
    InterfacePtr<I> NewObject(ClassID cls) {
        UID uid = fDB->NewUID(cls);
        return InterfacePtr<I>(fDB.get(), uid, UseDefaultIID());
    }

    std::unique_ptr<host::db::DataBase> fDB = std::make_unique<host::db::DataBase>("model test");
};

// An in-memory object of a class, by interface.
template <class I>
InterfacePtr<I> CreateInMemory(ClassID cls) {
    return InterfacePtr<I>(static_cast<I*>(CreateObject(cls, PMIID(I::kDefaultIID))));
}

}  // namespace corvane::test
