// Fuzz target of the saved-document reader: every input is written to a file and opened as a saved document;
// a document that opens is composed, described, drawn, saved and opened again (FuzzDocument.h), one that
// does not must be refused with a message and leave no document open.
//
// The file ends in a checksum of everything before it, so nearly every mutation would stop at the checksum.
// The mutator recomputes it for most mutations (seven in eight), so that they reach the readers behind it;
// the rest keep testing the checksum itself.
#include "FuzzDocument.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "app/Session.h"
#include "db/DataBase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    corvane::fuzz::StartSession();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    const size_t sumSize = sizeof(uint64);
    if (seed % 8 != 0 && size > sumSize) {
        const uint64 sum = host::db::DataBase::FileChecksum(data, size - sumSize);
        std::memcpy(data + size - sumSize, &sum, sumSize);
    }
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = corvane::fuzz::ScratchPath("input.crv");
    corvane::fuzz::WriteScratch(path, data, size);
    InterfacePtr<IApplication> app(GetExecutionContextSession()->QueryApplication());
    UIDRef document;
    std::string message;
    if (app->OpenDocument(path, &document, &message) != kSuccess) {
        corvane::fuzz::CheckRefusal(message);
        return 0;
    }
    corvane::fuzz::Exercise(document);
    return 0;
}
