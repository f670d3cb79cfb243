#include "core/answer_delivery.h"

StandardOutput ClassifyOutput(HandleType type, bool hasConsoleMode) {
    switch (type) {
        case HandleType::kDisk:
            return StandardOutput::kFile;
        case HandleType::kPipe:
            return StandardOutput::kPipe;
        case HandleType::kCharacter:
            // NUL and serial ports are character devices too, without a console's mode.
            return hasConsoleMode ? StandardOutput::kConsole : StandardOutput::kOtherDevice;
        case HandleType::kNone:
        case HandleType::kUnknown:
            break;
    }
    return StandardOutput::kNone;
}

bool DeliverAnswer(AnswerChannels& channels, const Answer& answer) {
    switch (channels.Output()) {
        case StandardOutput::kFile:
        case StandardOutput::kPipe:
        case StandardOutput::kOtherDevice:
            // The user sent the answer there: a message box would be no substitute in a script.
            return channels.WriteToOutput(answer.text);
        case StandardOutput::kConsole:
            if (channels.WriteToConsole(answer.text)) return true;
            break;
        case StandardOutput::kNone:
            if (channels.AttachToParentConsole() != ParentConsole::kNone &&
                channels.WriteToConsole(answer.text)) {
                return true;
            }
            break;
    }
    channels.ShowInMessageBox(answer.boxText);
    return true;
}
