// The outside world, through replaceable services: choosing a file to open and opening a web address. The
// desktop window answers with a real file dialog and the desktop's opener; tests answer from a script and record
// the addresses; without a presenter (the command-line host) no file is chosen and no address opens.
#pragma once

#include "base/PMString.h"
#include "base/CoreTypes.h"

#include <string>
#include <vector>

// A kind of file the chooser offers: its name and its extensions (without the dot).
struct FileFilter {
    PMString name;
    std::vector<std::string> extensions;
};

namespace SystemServices {
// Asks the user for a file to open; true, with `path`, when one was chosen that exists.
bool ChooseFileToOpen(const PMString& title, const std::vector<FileFilter>& filters, std::string* path);
// Opens a web address (http, https or mailto) with the desktop's opener. kFailure, and nothing opens, for a text
// that is no such address (blanks and control characters refused), and without an opener.
ErrorCode OpenURL(const PMString& address);
// True for a text that OpenURL accepts.
bool IsOpenableURL(const std::string& address);
}  // namespace SystemServices

// Host internal: who answers.
class ISystemServicesPresenter {
public:
    virtual ~ISystemServicesPresenter() = default;
    // The chosen file's path, or empty when the user chose none.
    virtual std::string ChooseFileToOpen(const PMString& title, const std::vector<FileFilter>& filters) = 0;
    // Opens an address that passed IsOpenableURL; false when the opener failed.
    virtual bool OpenURL(const std::string& address) = 0;
};

namespace SystemServicesPresenter {
// Replaces the presenter (nil: none); returns the one it replaces. Not owned.
ISystemServicesPresenter* Set(ISystemServicesPresenter* presenter);
ISystemServicesPresenter* Get();
}  // namespace SystemServicesPresenter
