// The document workspace's class: documents saved under its former number open with the current one.
#include "support/HostSession.h"

#include "db/DataBase.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::vector<uint8> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32 At(const std::vector<uint8>& b, size_t at) {
    uint32 v = 0;
    std::memcpy(&v, &b[at], 4);
    return v;
}

// The offsets of the class numbers of every object of a saved database. The file holds its magic (8 bytes),
// format (4), the count of version entries (4) and the entries (12 each), the root UID, the next UID and the
// object count (4 each), then per object its UID, class and count of implementations (4 each), each
// implementation's ID and data length (4 each) and data; a checksum (8) ends it.
std::vector<size_t> ClassOffsets(const std::vector<uint8>& b) {
    size_t at = 16 + size_t(At(b, 12)) * 12 + 8;
    const uint32 objects = At(b, at);
    at += 4;
    std::vector<size_t> offsets;
    for (uint32 i = 0; i < objects; ++i) {
        offsets.push_back(at + 4);
        const uint32 frames = At(b, at + 8);
        at += 12;
        for (uint32 k = 0; k < frames; ++k) at += 8 + At(b, at + 4);
    }
    return offsets;
}

std::vector<uint32> Classes(const std::vector<uint8>& b) {
    std::vector<uint32> classes;
    for (size_t at : ClassOffsets(b)) classes.push_back(At(b, at));
    return classes;
}

TEST(WorkspaceClass, ADocumentSavedWithTheFormerWorkspaceNumberOpensWithTheCurrentOne) {
    HostSession session;
    InterfacePtr<IApplication> app = session.Application();
    UIDRef ref;
    ASSERT_EQ(app->NewDocument(&ref), kSuccess);
    IDocument* doc = app->GetFrontDocument();
    const std::string path = ::testing::TempDir() + "former-workspace.cvd";
    ASSERT_EQ(app->SaveDocumentAs(doc, path), kSuccess);
    ASSERT_EQ(app->CloseDocument(doc), kSuccess);

    // Written as before: the workspace under its former number.
    std::vector<uint8> bytes = ReadBytes(path);
    int32 rewritten = 0;
    for (size_t at : ClassOffsets(bytes)) {
        if (At(bytes, at) != kDocWorkspaceBoss.Get()) continue;
        const uint32 former = kFormerDocWorkspaceBoss.Get();
        std::memcpy(&bytes[at], &former, 4);
        ++rewritten;
    }
    ASSERT_EQ(rewritten, 1) << "one workspace, saved under the host's number";
    const uint64 sum = host::db::DataBase::FileChecksum(bytes.data(), bytes.size() - 8);
    std::memcpy(&bytes[bytes.size() - 8], &sum, 8);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    UIDRef opened;
    std::string message;
    ASSERT_EQ(app->OpenDocument(path, &opened, &message), kSuccess) << message;
    InterfacePtr<IDocument> reopened(opened, UseDefaultIID());
    InterfacePtr<IWorkspace> workspace(reopened->GetDocWorkSpace(), UseDefaultIID());
    ASSERT_TRUE(workspace);
    EXPECT_EQ(::GetClass(workspace), kDocWorkspaceBoss);
    EXPECT_TRUE(ObjectModel::IsClassDerivedFrom(::GetClass(workspace), kWorkspaceBoss));

    ASSERT_EQ(app->SaveDocumentAs(reopened, path), kSuccess);
    const std::vector<uint32> saved = Classes(ReadBytes(path));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), kDocWorkspaceBoss.Get()), 1);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), kFormerDocWorkspaceBoss.Get()), 0) << "saved as it is now";
    std::remove(path.c_str());
}

}  // namespace
