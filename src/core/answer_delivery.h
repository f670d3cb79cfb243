// Where the answer to --help or --version goes on Windows, where pipster is a window program that
// starts without a console of its own.
#pragma once

#include <string>

// What the program's standard output was when it started.
enum class StandardOutput {
    kNone,         // no handle: started from Explorer, the Start menu, or a console without one
    kFile,         // redirected to a file
    kPipe,         // piped to another program
    kConsole,      // a console
    kOtherDevice,  // a device that is no console, such as NUL
};

// What Windows says of the output handle: its GetFileType, and for a character device whether
// GetConsoleMode succeeds on it.
enum class HandleType { kNone, kDisk, kPipe, kCharacter, kUnknown };

// The kind of standard output a handle of that type is.
StandardOutput ClassifyOutput(HandleType type, bool hasConsoleMode);

// What asking for the console of the program that started pipster gave.
enum class ParentConsole {
    kAttached,
    kAlreadyAttached,  // it has one already (AttachConsole failed with ERROR_ACCESS_DENIED)
    kNone,             // its parent has no console
};

// The ways an answer can take; faked in tests.
class AnswerChannels {
public:
    virtual ~AnswerChannels() = default;

    virtual StandardOutput Output() const = 0;
    // Each returns whether the whole text was written.
    virtual bool WriteToOutput(const std::string& text) = 0;
    virtual bool WriteToConsole(const std::string& text) = 0;
    virtual ParentConsole AttachToParentConsole() = 0;
    virtual void ShowInMessageBox(const std::string& text) = 0;
};

// One answer, in UTF-8, in the two forms it takes.
struct Answer {
    std::string text;     // as a console, a file or a pipe takes it
    std::string boxText;  // laid out for a message box
};

// Gives the answer where the user asked for it: as it stands to a file, a pipe or a device; to
// the console pipster runs in, or else the one it was started from. When there is no console, or
// writing to it fails, a message box shows boxText, so the answer is never lost. Returns false
// only when writing to a redirection failed (a full disk, a closed pipe), which the exit status
// reports.
bool DeliverAnswer(AnswerChannels& channels, const Answer& answer);
