#include "core/form1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/raster_canvas.h"
#include "scripted_random.h"

namespace {

// A face's measure of a label's text: one line `width` by `height`, its widest word, and a
// wrapped height that notes the width it was asked for.
struct Measured {
    std::int32_t width;
    std::int32_t height;
    std::int32_t widestWord;
};

struct LabelCase {
    const char* what;
    const Control* label;
    Measured text;
    std::int32_t windowWidth;
    Place place;
    std::int32_t indent;
    bool wrap;
    std::int32_t wrappedTo;  // 0 where the text is not wrapped
};

constexpr std::int32_t kWrappedHeight = 45;

// Label1 (872, 208, 152 x 15) begins 8 pixels inside the drawing area, which ends at 880: its
// text is indented by 12, so 140 of its designed width holds text, and a grown Label1 has
// 1025 - 4 - 872 = 149 (137 for text) before the window's edge. Label2 (904, 288, 67 x 15) lies
// clear of it.
const std::vector<LabelCase> kLabelCases = {
    {"Label1's text exactly fits",
     &form1::kLabel1,
     {140, 15, 60},
     1025,
     {872, 208, 152, 15},
     12,
     false,
     0},
    {"Label1's text a pixel too wide wraps",
     &form1::kLabel1,
     {141, 15, 60},
     1025,
     {872, 208, 149, kWrappedHeight},
     12,
     true,
     137},
    {"Label1's text a pixel too tall grows on one line",
     &form1::kLabel1,
     {100, 16, 60},
     1025,
     {872, 208, 112, 16},
     12,
     false,
     0},
    {"Label1's text fills the room on one line",
     &form1::kLabel1,
     {137, 16, 60},
     1025,
     {872, 208, 149, 16},
     12,
     false,
     0},
    {"Label1's text a pixel past the room wraps",
     &form1::kLabel1,
     {138, 16, 60},
     1025,
     {872, 208, 149, kWrappedHeight},
     12,
     true,
     137},
    {"a word wider than the room widens the window",
     &form1::kLabel1,
     {300, 16, 140},
     1025,
     {872, 208, 152, kWrappedHeight},
     12,
     true,
     140},
    {"Label2's text exactly fits",
     &form1::kLabel2,
     {67, 15, 40},
     1025,
     {904, 288, 67, 15},
     0,
     false,
     0},
    {"Label2's text a pixel wider grows",
     &form1::kLabel2,
     {68, 15, 40},
     1025,
     {904, 288, 68, 15},
     0,
     false,
     0},
    {"in a wider window Label2 grows further on one line",
     &form1::kLabel2,
     {150, 15, 40},
     1100,
     {904, 288, 150, 15},
     0,
     false,
     0},
};

TEST(PlaceLabel, KeepsTheTextOffTheDrawingAreaAndGrowsOnlyWhereItMust) {
    for (const LabelCase& c : kLabelCases) {
        SCOPED_TRACE(c.what);
        std::int32_t wrappedTo = 0;
        const LabelPlacement placed =
            PlaceLabel(*c.label, c.windowWidth,
                       {c.text.width, c.text.height, c.text.widestWord, [&](std::int32_t width) {
                            wrappedTo = width;
                            return kWrappedHeight;
                        }});
        EXPECT_EQ(placed.place.left, c.place.left);
        EXPECT_EQ(placed.place.top, c.place.top);
        EXPECT_EQ(placed.place.width, c.place.width);
        EXPECT_EQ(placed.place.height, c.place.height);
        EXPECT_EQ(placed.indent, c.indent);
        EXPECT_EQ(placed.wrap, c.wrap);
        EXPECT_EQ(wrappedTo, c.wrappedTo);
        // The window grows only to hold the widest word beside the drawing area.
        EXPECT_EQ(placed.windowWidth,
                  std::max(c.windowWidth, c.place.left + c.indent + c.text.widestWord + kLabelGap));
        // The text never starts on the drawing area, nor runs past the window's edge less the gap.
        EXPECT_GE(placed.place.left + placed.indent, form1::kImage1.place.Right() + kLabelGap);
        if (placed.place.width != c.label->place.width) {
            EXPECT_LE(placed.place.Right(), placed.windowWidth - kLabelGap);
        }
    }
}

// What the page's style and the desktop share: the indent and the room in the designed window.
TEST(PlaceLabel, IndentAndRoomInTheDesignedWindow) {
    EXPECT_EQ(LabelIndent(form1::kLabel1), 12);
    EXPECT_EQ(LabelRoom(form1::kLabel1), 149);
    EXPECT_EQ(LabelIndent(form1::kLabel2), 0);
    EXPECT_EQ(LabelRoom(form1::kLabel2), 117);
}

// Every control lies inside the designed client area, and no control lies on another, but for
// Label1's designed place, whose text is kept off the drawing area by the indent.
TEST(Form1, ControlsLieInTheClientAreaAndApart) {
    const auto overlap = [](const Place& a, const Place& b) {
        return a.left < b.Right() && b.left < a.Right() && a.top < b.top + b.height &&
               b.top < a.top + a.height;
    };
    for (const Control& control : form1::kControls) {
        SCOPED_TRACE(control.name);
        EXPECT_GE(control.place.left, 0);
        EXPECT_LE(control.place.Right(), form1::kClientWidth);
        EXPECT_LE(control.place.top + control.place.height, form1::kClientHeight);
        // A label's text: its place less the indent.
        Place place = control.place;
        if (control.kind == ControlKind::kLabel) {
            place.left += LabelIndent(control);
            place.width -= LabelIndent(control);
        }
        for (const Control& other : form1::kControls) {
            if (&other == &control || other.kind == ControlKind::kLabel)
                continue;  // labels: from their side
            EXPECT_FALSE(overlap(place, other.place)) << "lies on " << other.name;
        }
    }
}

class Form1RunTest : public ::testing::Test {
protected:
    RasterCanvas canvas{form1::kImage1.place.width, form1::kImage1.place.height};
    ScriptedRandom random;
    std::int32_t P = 0;
    std::int32_t N = 0;
    TimerFlag Timer1;
    Form1Run run{P, N, Timer1};
};

TEST_F(Form1RunTest, KockaSwitchesTheTimerOnThenRestartsTheCount) {
    // A timer that notes what P was when it was switched on: the timer comes first.
    struct OrderedTimer final : TimerSwitch {
        explicit OrderedTimer(const std::int32_t& counter) : counter_(counter) {}
        bool Enabled() const override { return enabled; }
        void SetEnabled(bool on) override {
            enabled = on;
            countWhenSwitched.push_back(counter_);
        }
        bool enabled = false;
        std::vector<std::int32_t> countWhenSwitched;

    private:
        const std::int32_t& counter_;
    } timer(P);
    Form1Run ordered(P, N, timer);
    P = 3;
    N = 9;
    ordered.Button1Click();
    EXPECT_TRUE(timer.enabled);
    EXPECT_EQ(timer.countWhenSwitched, std::vector<std::int32_t>{3});
    EXPECT_EQ(P, 0);
    EXPECT_EQ(N, 9) << "the start command does not read the entries";
}

TEST_F(Form1RunTest, TheTimerStopsOnTheTickThatReachesTheCountAndNotBefore) {
    run.Button1Click();
    // X = 100, Y = 200, side 20 + 7, a colour: every tick draws a die.
    random.Script({100, 200, 7, 0x123456});
    run.Timer1Timer(canvas, {u"30", u"2"}, random.Source());
    EXPECT_EQ(P, 1);
    EXPECT_TRUE(Timer1.Enabled());
    run.Timer1Timer(canvas, {u"30", u"2"}, random.Source());
    EXPECT_EQ(P, 2);
    EXPECT_FALSE(Timer1.Enabled());

    // A failing entry ends the tick, and the timer goes on.
    run.Button1Click();
    run.Timer1Timer(canvas, {u"", u"2"}, random.Source());
    EXPECT_EQ(P, 0);
    EXPECT_TRUE(Timer1.Enabled());
}

TEST_F(Form1RunTest, ZmazWhitensTheWholeCanvasAndLeavesTheRunAlone) {
    run.Button1Click();
    P = 2;
    Form1Run::Button2Click(canvas);
    for (std::int32_t y = 0; y < canvas.Height(); y += 479) {
        for (std::int32_t x = 0; x < canvas.Width(); x += 844) {
            EXPECT_EQ(canvas.Pixels()[y * canvas.Width() + x] & 0xFFFFFFU, 0xFFFFFFU);
        }
    }
    EXPECT_TRUE(Timer1.Enabled());
    EXPECT_EQ(P, 2);
}

}  // namespace

TEST(TicksDueTest, AHostRunningTheTimerLateCatchesUpOnTheWallClock) {
    struct Case {
        double elapsedMs;
        std::int64_t ticksRun;
        std::int64_t due;
    };
    for (const Case& c : {
             Case{0, 0, 0},
             Case{499, 0, 0},        // not yet
             Case{500, 0, 1},        // half a period early counts: a host's timer may fire early
             Case{999.9, 0, 1},      // a tick a hair early
             Case{1000.4, 1, 0},     // already run
             Case{1499, 1, 0},       // a hair late is still the one tick
             Case{2001, 1, 1},       // the next
             Case{61000, 1, 60},     // a minute hidden: sixty owed, in one go
             Case{422000, 37, 385},  // seven minutes throttled to a tick a minute or so
             Case{3000, 5, 0},       // ahead of the clock: nothing owed, never negative
             Case{-5, 0, 0},         // a clock read wrong owes nothing
             Case{std::nan(""), 0, 0},
             Case{std::nan(""), 5, 0},  // not only where nothing has run, which hides the cast
             Case{-std::numeric_limits<double>::infinity(), 3, 0},
             Case{1e300, 0, 1'000'000'000'000'000},
             Case{std::numeric_limits<double>::infinity(), 7, 1'000'000'000'000'000 - 7},
         }) {
        EXPECT_EQ(TicksDue(c.elapsedMs, c.ticksRun), c.due)
            << c.elapsedMs << " ms, " << c.ticksRun << " run";
    }
}

TEST_F(Form1RunTest, TellsOfTheStartEveryTenthDieAndTheEndOnly) {
    EXPECT_EQ(run.TakeNews().Text(), "");
    run.Button1Click();
    EXPECT_EQ(run.TakeNews().Text(), "Kreslenie kociek sa zacalo");
    EXPECT_EQ(run.TakeNews().Text(), "") << "each piece of news is told once";
    // Every tick draws a die: X = 100, Y = 200, side 20 + 7, a colour.
    random.Script({100, 200, 7, 0x123456});
    std::vector<std::string> told;
    for (std::int32_t tick = 1; tick <= 25; ++tick) {
        run.Timer1Timer(canvas, {u"30", u"25"}, random.Source());
        if (const RunNews news = run.TakeNews(); !news.Text().empty()) {
            told.push_back(std::to_string(tick) + ": " + std::string(news.Text()));
        }
    }
    EXPECT_EQ(told, (std::vector<std::string>{"10: Nakreslenych kociek: 10",
                                              "20: Nakreslenych kociek: 20",
                                              "25: Kreslenie skoncilo, nakreslenych kociek: 25"}));

    // A failing entry, or a die that does not fit, is no news; only the latest is kept.
    run.Button1Click();
    run.Timer1Timer(canvas, {u"x", u"25"}, random.Source());
    EXPECT_EQ(run.TakeNews().Text(), "Kreslenie kociek sa zacalo");
    run.Button1Click();
    P = 9;
    random.Script({100, 200, 7, 0x123456});  // the failed tick took two draws: the die anew
    run.Timer1Timer(canvas, {u"30", u"10"}, random.Source());
    EXPECT_EQ(random.Arguments(), (std::vector<std::int32_t>{845, 480, 30, 16777216}));
    EXPECT_EQ(run.TakeNews().Text(), "Kreslenie skoncilo, nakreslenych kociek: 10");
}

TEST(RunNewsTest, WritesTheCountInFullAfterItsText) {
    for (const auto& [count, text] :
         std::vector<std::pair<std::int32_t, std::string>>{{0, "n 0"},
                                                           {7, "n 7"},
                                                           {10, "n 10"},
                                                           {2147483647, "n 2147483647"},
                                                           {-2147483647 - 1, "n -2147483648"}}) {
        EXPECT_EQ(RunNews("n ", count).Text(), text);
    }
    // Nothing is written past its room.
    const std::string wide(80, 'x');
    EXPECT_EQ(RunNews(wide, 5).Text(), wide.substr(0, 64));
}
