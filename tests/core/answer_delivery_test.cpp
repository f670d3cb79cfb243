#include "core/answer_delivery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A Windows program's surroundings, set per case; writes down where the answer went.
class FakeChannels final : public AnswerChannels {
public:
    StandardOutput output = StandardOutput::kNone;
    bool output_writes = true;
    bool console_writes = true;
    ParentConsole parent = ParentConsole::kNone;
    std::vector<std::string> calls;

    StandardOutput Output() const override { return output; }
    bool WriteToOutput(const std::string& text) override {
        calls.push_back("output:" + text);
        return output_writes;
    }
    bool WriteToConsole(const std::string& text) override {
        calls.push_back("console:" + text);
        return console_writes;
    }
    ParentConsole AttachToParentConsole() override {
        calls.emplace_back("attach");
        return parent;
    }
    void ShowInMessageBox(const std::string& text) override { calls.push_back("box:" + text); }
};

struct Case {
    const char* name;
    StandardOutput output;
    bool output_writes;
    bool console_writes;
    ParentConsole parent;
    std::vector<std::string> calls;
    bool delivered;
};

// How pipster was started, and where its answer must end up.
const Case kCases[] = {
    {"redirected to a file",
     StandardOutput::kFile,
     true,
     true,
     ParentConsole::kNone,
     {"output:text"},
     true},
    {"piped", StandardOutput::kPipe, true, true, ParentConsole::kNone, {"output:text"}, true},
    {"to NUL",
     StandardOutput::kOtherDevice,
     true,
     true,
     ParentConsole::kNone,
     {"output:text"},
     true},
    {"redirected to a full disk",
     StandardOutput::kFile,
     false,
     true,
     ParentConsole::kNone,
     {"output:text"},
     false},
    {"in a console",
     StandardOutput::kConsole,
     true,
     true,
     ParentConsole::kNone,
     {"console:text"},
     true},
    {"in a console that refuses the text",
     StandardOutput::kConsole,
     true,
     false,
     ParentConsole::kNone,
     {"console:text", "box:box text"},
     true},
    {"from a console, without handles",
     StandardOutput::kNone,
     true,
     true,
     ParentConsole::kAttached,
     {"attach", "console:text"},
     true},
    {"with a console attached already",
     StandardOutput::kNone,
     true,
     true,
     ParentConsole::kAlreadyAttached,
     {"attach", "console:text"},
     true},
    {"from the desktop",
     StandardOutput::kNone,
     true,
     true,
     ParentConsole::kNone,
     {"attach", "box:box text"},
     true},
    {"attached to a console that refuses the text",
     StandardOutput::kNone,
     true,
     false,
     ParentConsole::kAttached,
     {"attach", "console:text", "box:box text"},
     true},
};

TEST(DeliverAnswerTest, ReachesTheUserWhereverPipsterWasStarted) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FakeChannels channels;
        channels.output = c.output;
        channels.output_writes = c.output_writes;
        channels.console_writes = c.console_writes;
        channels.parent = c.parent;
        EXPECT_EQ(DeliverAnswer(channels, "text", "box text"), c.delivered);
        EXPECT_EQ(channels.calls, c.calls);
    }
}

}  // namespace
