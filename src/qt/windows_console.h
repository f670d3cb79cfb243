// Windows' own ways to answer --help and --version: pipster is a window program, and Windows
// gives it no console of its own.
#pragma once

#include <functional>
#include <string>

#include "core/answer_delivery.h"

// Standard output as Windows handed it over, the console of the program that started pipster,
// and a message box; DeliverAnswer chooses among them.
class WindowsChannels final : public AnswerChannels {
public:
    // Standard output, where it is one, is written with `writeToOutput`.
    explicit WindowsChannels(std::function<bool(const std::string&)> writeToOutput);

    StandardOutput Output() const override;
    bool WriteToOutput(const std::string& text) override;
    bool WriteToConsole(const std::string& text) override;
    ParentConsole AttachToParentConsole() override;
    void ShowInMessageBox(const std::string& text) override;

private:
    std::function<bool(const std::string&)> writeToOutput_;
    void* output_ = nullptr;  // the standard output handle (a HANDLE), as pipster started
};
