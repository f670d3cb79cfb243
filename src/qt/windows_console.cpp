/*
 * Classifies the standard output handle captured at construction, and delivers text through a
 * callback, a console or a message box. The handle is not fetched again, so after attaching to a
 * parent console Output() still judges the old one, and WriteToConsole opens the attached console
 * by name.
 */
#include "windows_console.h"

#include <windows.h>
#include <QString>
#include <utility>

WindowsChannels::WindowsChannels(std::function<bool(const std::string&)> writeToOutput)
    : writeToOutput_(std::move(writeToOutput)), output_(GetStdHandle(STD_OUTPUT_HANDLE)) {}

StandardOutput WindowsChannels::Output() const {
    // Null means the process has no standard output, INVALID_HANDLE_VALUE that asking for it
    // failed.
    if (output_ == nullptr || output_ == INVALID_HANDLE_VALUE) {
        return ClassifyOutput(HandleType::kNone, false);
    }
    DWORD mode = 0;
    switch (GetFileType(output_)) {
        case FILE_TYPE_DISK:
            return ClassifyOutput(HandleType::kDisk, false);
        case FILE_TYPE_PIPE:
            return ClassifyOutput(HandleType::kPipe, false);
        case FILE_TYPE_CHAR:
            // NUL is a character device too; GetConsoleMode succeeds only for a console.
            return ClassifyOutput(HandleType::kCharacter, GetConsoleMode(output_, &mode) != 0);
        default:
            return ClassifyOutput(HandleType::kUnknown, false);
    }
}

bool WindowsChannels::WriteToOutput(const std::string& text) { return writeToOutput_(text); }

bool WindowsChannels::WriteToConsole(const std::string& text) {
    // The handle pipster was given, or else that of the console it has just attached to.
    const bool own = Output() == StandardOutput::kConsole;
    const HANDLE console =
        own ? output_
            : CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return false;
    const QString wide = QString::fromStdString(text);
    DWORD written = 0;
    // A partial write counts as a failure. Both counts are in UTF-16 units, so they compare
    // directly.
    const bool whole = WriteConsoleW(console, wide.utf16(), static_cast<DWORD>(wide.size()),
                                     &written, nullptr) != 0 &&
                       written == static_cast<DWORD>(wide.size());
    // Only a handle opened here is closed; output_ stays usable for later calls.
    if (!own) CloseHandle(console);
    return whole;
}

ParentConsole WindowsChannels::AttachToParentConsole() {
    if (AttachConsole(ATTACH_PARENT_PROCESS) != 0) return ParentConsole::kAttached;
    // Windows reports access denied when the process already has a console, which can then be
    // written to just the same.
    return GetLastError() == ERROR_ACCESS_DENIED ? ParentConsole::kAlreadyAttached
                                                 : ParentConsole::kNone;
}

void WindowsChannels::ShowInMessageBox(const std::string& text) {
    // The temporary QString lives until the call returns, so its buffer stays valid while the box
    // is open.
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(QString::fromStdString(text).utf16()),
                L"pipster", MB_OK | MB_ICONINFORMATION);
}
