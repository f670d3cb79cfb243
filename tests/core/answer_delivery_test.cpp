/*
 * Runs DeliverAnswer against a scripted set of channels and checks both its result and the exact
 * sequence of channel calls. Each row of a table sets what the fake reports and which writes
 * succeed; the fake logs every attempt, failed ones included, so a missing, extra or misordered
 * fallback shows up as a different list. A second test checks ClassifyOutput on its own, without
 * any channel.
 */
#include "core/answer_delivery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A Windows program's surroundings, set per case; writes down where the answer went.
class FakeChannels final : public AnswerChannels {
public:
    StandardOutput output = StandardOutput::kNone;
    bool outputWrites = true;
    bool consoleWrites = true;
    ParentConsole parent = ParentConsole::kNone;
    // Each entry is the channel's name, a colon and the text it got, so a mix-up of the plain text
    // and the box text fails the comparison.
    std::vector<std::string> calls;

    // Asking for the kind of output leaves no entry in calls, so the code under test may ask as
    // often as it likes.
    StandardOutput Output() const override { return output; }
    bool WriteToOutput(const std::string& text) override {
        calls.push_back("output:" + text);
        return outputWrites;
    }
    bool WriteToConsole(const std::string& text) override {
        calls.push_back("console:" + text);
        return consoleWrites;
    }
    // The attempt is logged even when it yields kNone: started from the desktop, the list is
    // "attach", then "box:box text".
    ParentConsole AttachToParentConsole() override {
        calls.emplace_back("attach");
        return parent;
    }
    // A message box cannot fail here, so the rows that end in one expect delivered to be true.
    void ShowInMessageBox(const std::string& text) override { calls.push_back("box:" + text); }
};

// Rows are filled by position, so reordering these fields means reordering every row; the three
// bools at the end would swap without a compile error.
struct Case {
    const char* name;
    std::vector<std::string> calls;  // where the answer went, in order
    StandardOutput output;
    ParentConsole parent;
    bool outputWrites;
    bool consoleWrites;
    bool delivered;
};

// Names for the two write results, to keep them apart from the plain true or false of delivered
// that ends each row.
constexpr bool kWrites = true;
constexpr bool kFails = false;

// How pipster was started, and where its answer must end up.
const Case kCases[] = {
    {"redirected to a file",
     {"output:text"},
     StandardOutput::kFile,
     ParentConsole::kNone,
     kWrites,
     kWrites,
     true},
    {"piped", {"output:text"}, StandardOutput::kPipe, ParentConsole::kNone, kWrites, kWrites, true},
    {"to NUL",
     {"output:text"},
     StandardOutput::kOtherDevice,
     ParentConsole::kNone,
     kWrites,
     kWrites,
     true},
    {"redirected to a full disk",
     {"output:text"},
     StandardOutput::kFile,
     ParentConsole::kNone,
     kFails,
     kWrites,
     false},
    {"in a console",
     {"console:text"},
     StandardOutput::kConsole,
     ParentConsole::kNone,
     kWrites,
     kWrites,
     true},
    {"in a console that refuses the text",
     {"console:text", "box:box text"},
     StandardOutput::kConsole,
     ParentConsole::kNone,
     kWrites,
     kFails,
     true},
    {"from a console, without handles",
     {"attach", "console:text"},
     StandardOutput::kNone,
     ParentConsole::kAttached,
     kWrites,
     kWrites,
     true},
    {"with a console attached already",
     {"attach", "console:text"},
     StandardOutput::kNone,
     ParentConsole::kAlreadyAttached,
     kWrites,
     kWrites,
     true},
    {"from the desktop",
     {"attach", "box:box text"},
     StandardOutput::kNone,
     ParentConsole::kNone,
     kWrites,
     kWrites,
     true},
    {"attached to a console that refuses the text",
     {"attach", "console:text", "box:box text"},
     StandardOutput::kNone,
     ParentConsole::kAttached,
     kWrites,
     kFails,
     true},
};

TEST(DeliverAnswerTest, ReachesTheUserWhereverPipsterWasStarted) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new fake for each row, so calls starts empty and nothing carries over from the row
        // before.
        FakeChannels channels;
        channels.output = c.output;
        channels.outputWrites = c.outputWrites;
        channels.consoleWrites = c.consoleWrites;
        channels.parent = c.parent;
        // This call fills channels.calls, so it must come before the comparison below. With
        // "redirected to a full disk" the write returns false, and the row expects false with no
        // console or box tried after it.
        EXPECT_EQ(DeliverAnswer(channels, {"text", "box text"}), c.delivered);
        EXPECT_EQ(channels.calls, c.calls);
    }
}

// The handle's type and mode, as Windows reports them, and what pipster makes of them: a pipe is
// no console, even where wine would write a console's text into it.
TEST(ClassifyOutputTest, TellsRedirectionsFromAConsole) {
    EXPECT_EQ(ClassifyOutput(HandleType::kDisk, false), StandardOutput::kFile);
    EXPECT_EQ(ClassifyOutput(HandleType::kPipe, false), StandardOutput::kPipe);
    // For a character device the second argument, whether it has a console mode, decides: the same
    // type without one is another device, such as NUL.
    EXPECT_EQ(ClassifyOutput(HandleType::kCharacter, true), StandardOutput::kConsole);
    EXPECT_EQ(ClassifyOutput(HandleType::kCharacter, false), StandardOutput::kOtherDevice);
    EXPECT_EQ(ClassifyOutput(HandleType::kNone, false), StandardOutput::kNone);
    // An unrecognised type is treated like a missing handle, not as something to write to.
    EXPECT_EQ(ClassifyOutput(HandleType::kUnknown, false), StandardOutput::kNone);
}

}  // namespace
