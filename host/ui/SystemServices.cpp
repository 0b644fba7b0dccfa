/*
 * Routes file choosing and address opening through one process-wide presenter pointer kept in a
 * function-local static. Set swaps it and returns the previous one, and both service calls read it
 * on each call, so with none set they answer false or kFailure. A chosen path must name an
 * existing regular file, and an address must pass IsOpenableURL before any presenter sees it.
 */
#include "ui/SystemServices.h"

#include <filesystem>
#include <utility>

namespace {
ISystemServicesPresenter*& Current() {
    static ISystemServicesPresenter* presenter = nullptr;
    return presenter;
}
}  // namespace

namespace SystemServices {

bool ChooseFileToOpen(const PMString& title, const std::vector<FileFilter>& filters, std::string* path) {
    ISystemServicesPresenter* presenter = Current();
    if (!presenter || !path) return false;
    const std::string chosen = presenter->ChooseFileToOpen(title, filters);
    std::error_code error;
    // The error_code overload makes a path that cannot be checked count as not a regular file
    // instead of throwing.
    if (chosen.empty() || !std::filesystem::is_regular_file(chosen, error)) return false;
    *path = chosen;
    return true;
}

bool IsOpenableURL(const std::string& address) {
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    for (const char* scheme : {"http://", "https://"}) {
        const std::string s(scheme);
        if (address.rfind(s, 0) == 0) {
            const std::string rest = address.substr(s.size());
            return !rest.empty() && rest[0] != '/' && rest[0] != '?' && rest[0] != '#';
        }
    }
    // Text must follow the seven-character "mailto:" prefix and hold an '@' somewhere, so
    // "mailto:" alone fails.
    return address.rfind("mailto:", 0) == 0 && address.size() > 7 && address.find('@') != std::string::npos;
}

ErrorCode OpenURL(const PMString& address) {
    const std::string url = address.GetString();
    if (!IsOpenableURL(url)) return kFailure;
    ISystemServicesPresenter* presenter = Current();
    return presenter && presenter->OpenURL(url) ? kSuccess : kFailure;
}

}  // namespace SystemServices

namespace SystemServicesPresenter {
ISystemServicesPresenter* Set(ISystemServicesPresenter* presenter) { return std::exchange(Current(), presenter); }
ISystemServicesPresenter* Get() { return Current(); }
}  // namespace SystemServicesPresenter
