// Reads back what a Windows user sees, for the tests under wine: the text of the console it runs
// in or the controls of a window, written to a file as UTF-8, one line each; or, byte for byte,
// what is piped to it. Or it holds a file open, as another program would.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

bool WriteLines(const wchar_t* path, const std::vector<std::wstring>& lines) {
    FILE* file = _wfopen(path, L"wb");
    if (file == nullptr) return false;
    for (const std::wstring& line : lines) {
        const std::string bytes = Utf8(line) + "\n";
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    }
    return std::fclose(file) == 0;
}

// The console's screen buffer, each row without its trailing blanks.
std::vector<std::wstring> ConsoleLines() {
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    std::vector<std::wstring> lines;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info))
        return lines;
    const auto width = static_cast<DWORD>(info.dwSize.X);
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(width, L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, line.data(), width, COORD{0, row}, &read);
        line.resize(read);
        line.erase(line.find_last_not_of(L' ') + 1);
        lines.push_back(line);
    }
    CloseHandle(console);
    return lines;
}

BOOL CALLBACK AddControl(HWND control, LPARAM lines) {
    if (!IsWindowVisible(control)) return TRUE;
    wchar_t kind[64] = {};
    GetClassNameW(control, kind, 64);
    // Asked with WM_GETTEXT: GetWindowText gives only the caption of another program's control,
    // none of an edit field's text.
    wchar_t buffer[1024] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    const std::wstring text(buffer, copied);
    reinterpret_cast<std::vector<std::wstring>*>(lines)->push_back(std::wstring(kind) + L": " +
                                                                   text);
    return TRUE;
}

BOOL CALLBACK AddWindow(HWND window, LPARAM found) {
    auto* windows = reinterpret_cast<std::pair<const wchar_t*, std::vector<HWND>>*>(found);
    wchar_t buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    // An installer's title ends in a blank on some pages.
    std::wstring title = buffer;
    title.erase(title.find_last_not_of(L' ') + 1);
    if (IsWindowVisible(window) && title == windows->first) {
        windows->second.push_back(window);
    }
    return TRUE;
}

std::wstring Numbers(const wchar_t* name, std::initializer_list<LONG> numbers) {
    std::wstring line = name;
    for (const LONG number : numbers) line += L" " + std::to_wstring(number);
    return line;
}

// Where a window and its client area lie, and the free area of its screen.
std::vector<std::wstring> FrameLines(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT client{};
    GetClientRect(window, &client);
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    MONITORINFO screen{};
    screen.cbSize = sizeof(screen);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &screen);
    const RECT& work = screen.rcWork;
    return {Numbers(L"frame", {frame.left, frame.top, frame.right, frame.bottom}),
            Numbers(L"client", {corner.x, corner.y, client.right, client.bottom}),
            Numbers(L"work", {work.left, work.top, work.right, work.bottom})};
}

}  // namespace

// windows_probe stdin FILE: copies standard input to FILE as it comes, without reading it as text.
// windows_probe console FILE TEXT: waits up to a minute for TEXT in this console, then writes
//   the console's rows to FILE; exits 1 if TEXT never came.
// windows_probe window FILE TITLE: waits up to a minute for visible windows of that title (a
//   program's window and its message box may share it), then writes "class: text" for each of
//   their visible controls to FILE; exits 1 if none came.
// windows_probe frame FILE TITLE: waits up to a minute for a visible window of that title, then
//   writes, in the screen's pixels, "frame LEFT TOP RIGHT BOTTOM" (its frame), "client LEFT TOP
//   WIDTH HEIGHT" and "work LEFT TOP RIGHT BOTTOM" (the free area of its screen) to FILE.
// windows_probe hold FILE RELEASE: opens FILE sharing nothing, as a program that keeps it would,
//   and keeps it open until the file RELEASE exists; exits 1 if it cannot open it.
int wmain(int argc, wchar_t* argv[]) {
    if (argc == 4 && std::wstring(argv[1]) == L"hold") {
        const HANDLE held =
            CreateFileW(argv[2], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (held == INVALID_HANDLE_VALUE) return 1;
        while (GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES) Sleep(100);
        CloseHandle(held);
        return 0;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"stdin") {
        _setmode(_fileno(stdin), _O_BINARY);
        FILE* file = _wfopen(argv[2], L"wb");
        if (file == nullptr) return 1;
        char buffer[4096];
        for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
            std::fwrite(buffer, 1, read, file);
        }
        return std::fclose(file) == 0 ? 0 : 1;
    }
    const std::wstring mode = argc == 4 ? argv[1] : L"";
    if (mode != L"console" && mode != L"window" && mode != L"frame") {
        std::fputs(
            "usage: windows_probe console|window|frame FILE TEXT, stdin FILE, or hold FILE "
            "RELEASE\n",
            stderr);
        return 2;
    }
    // Places as the screen has them, not as Windows shows them to a program that knows no scale.
    if (mode == L"frame") SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    for (int tries = 0; tries < 240; ++tries) {
        std::vector<std::wstring> lines;
        bool found = false;
        if (mode == L"console") {
            lines = ConsoleLines();
            for (const std::wstring& line : lines) {
                found = found || line.find(argv[3]) != std::wstring::npos;
            }
        } else {
            std::pair<const wchar_t*, std::vector<HWND>> windows{argv[3], {}};
            EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&windows));
            for (const HWND window : windows.second) {
                if (mode == L"frame") {
                    lines = FrameLines(window);
                    break;
                }
                EnumChildWindows(window, AddControl, reinterpret_cast<LPARAM>(&lines));
            }
            found = !windows.second.empty();
        }
        if (found) return WriteLines(argv[2], lines) ? 0 : 1;
        Sleep(250);
    }
    WriteLines(argv[2], mode == L"console" ? ConsoleLines() : std::vector<std::wstring>{});
    return 1;
}
