// Fuzz target of the document description reader: every input is read as a description; a description that
// builds a document is composed, described, drawn, saved and opened again (FuzzDocument.h), one that does not
// must be refused with a message and leave no document open.
#include "FuzzDocument.h"

#include "desc/DocumentDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    corvane::fuzz::StartSession();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json(reinterpret_cast<const char*>(data), size);
    host::desc::Built built;
    std::string message;
    if (host::desc::Read(json, &built, &message) != kSuccess) {
        corvane::fuzz::CheckRefusal(message);
        return 0;
    }
    corvane::fuzz::Exercise(built.document);
    return 0;
}
