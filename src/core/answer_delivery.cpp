#include "core/answer_delivery.h"

bool DeliverAnswer(AnswerChannels& channels, const std::string& text, const std::string& box_text) {
    switch (channels.Output()) {
        case StandardOutput::kFile:
        case StandardOutput::kPipe:
        case StandardOutput::kOtherDevice:
            // The user sent the answer there: a message box would be no substitute in a script.
            return channels.WriteToOutput(text);
        case StandardOutput::kConsole:
            if (channels.WriteToConsole(text)) return true;
            break;
        case StandardOutput::kNone:
            if (channels.AttachToParentConsole() != ParentConsole::kNone &&
                channels.WriteToConsole(text)) {
                return true;
            }
            break;
    }
    channels.ShowInMessageBox(box_text);
    return true;
}
