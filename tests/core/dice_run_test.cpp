/*
 * These tests run a dice-drawing run one tick at a time, with scripted numbers in place of random
 * ones and a canvas that turns drawing calls into text. RunTick loads the script and calls Tick,
 * which draws X, Y, the extra side and then the colour, reading the maximum before the third draw
 * and the count after it. Tick changes P and N in the fixture, so consecutive ticks in one test
 * continue the same run. The checks compare the result, the limits asked of the random source, the
 * canvas calls in order and both counters.
 */
#include "core/dice_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scripted_random.h"

namespace {

// Writes down every call that changes the canvas, in order.
class RecordingCanvas final : public Canvas {
public:
    // The two sizes also serve as limits for the random draws: X is drawn with 845 and Y with 480,
    // as the checks on Arguments expect.
    std::int32_t Width() const override { return 845; }
    std::int32_t Height() const override { return 480; }
    void SetBrushColor(Color color) override { Record("Brush", {color}); }
    void SetPenColor(Color color) override { Record("Pen", {color}); }
    void SetPenWidth(std::int32_t width) override { Record("PenWidth", {width}); }
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        Record("Rectangle", {x1, y1, x2, y2});
    }
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        Record("Ellipse", {x1, y1, x2, y2});
    }
    void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        Record("FillRect", {x1, y1, x2, y2});
    }

    std::vector<std::string> calls;

private:
    // The separator is empty before the first argument and a comma afterwards, so 100 and 200
    // become "(100,200)" without blanks. Expected strings must match that form exactly.
    void Record(const std::string& name, std::initializer_list<std::int32_t> args) {
        std::string call = name + "(";
        const char* separator = "";
        for (const std::int32_t arg : args) {
            call += separator;
            call += std::to_string(arg);
            separator = ",";
        }
        calls.push_back(call + ")");
    }
};

// 2^24, the limit passed for the colour draw, so the largest colour a draw can give is 16777215,
// white.
constexpr std::int32_t kColors = 16777216;

class DiceRunTest : public ::testing::Test {
protected:
    TickResult RunTick(std::u16string_view maxExtraSide, std::u16string_view count,
                       std::initializer_list<std::int32_t> draws) {
        // Loading a script also starts the recorded arguments afresh: the edge test expects
        // exactly three of them after earlier ticks.
        random.Script(draws);
        return Tick(canvas, {maxExtraSide, count}, P, N, random.Source());
    }

    // Calls pile up here over the ticks of one test, so a test that looks at a later tick must
    // clear them first.
    RecordingCanvas canvas;
    ScriptedRandom random;
    std::int32_t P = 0;
    std::int32_t N = 0;
};

TEST_F(DiceRunTest, DrawsTheWorkedExampleDie) {
    // X = 100, Y = 200, 7 for the side (A = 27), then the colour.
    EXPECT_EQ(RunTick(u"30", u"10", {100, 200, 7, 0x123456}), TickResult::kDrawn);

    EXPECT_EQ(random.Arguments(), (std::vector<std::int32_t>{845, 480, 30, kColors}));
    // Y grows downwards, so the square rises from its corner: 200 - 27 = 173. Pips sit at fixed
    // parts of the side and lose their fraction: the middle one spans 0.4 to 0.6, so 100 + 10.8
    // gives 110 and 200 - 16.2 gives 183. The other two span 0.15 to 0.35 and 0.65 to 0.85.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{
                                "Brush(1193046)",
                                "PenWidth(3)",
                                "Rectangle(100,200,127,173)",
                                "Pen(0)",
                                "Brush(16777215)",
                                "Ellipse(110,183,116,189)",
                                "Ellipse(104,177,109,182)",
                                "Ellipse(117,190,122,195)",
                            }));
    EXPECT_EQ(P, 1);
    EXPECT_EQ(N, 10);
}

// Both limits are inclusive: 815 + 30 = 845 equals the width and 30 - 30 = 0 is the top, while X =
// 816 or Y = 29 goes one pixel over.
TEST_F(DiceRunTest, SquareMayTouchTheRightAndTopEdgesButNotCross) {
    struct Edge {
        std::int32_t x, y;
        bool fits;
    };
    // The side is 20 + 10 = 30 throughout. Each tick gets a count of its own, so N shows whether
    // that tick read it.
    std::int32_t count = 100;
    for (const Edge edge : {Edge{815, 100, true}, Edge{816, 100, false}, Edge{0, 30, true},
                            Edge{0, 29, false}, Edge{815, 30, true}, Edge{844, 479, false}}) {
        SCOPED_TRACE(::testing::Message() << "X = " << edge.x << ", Y = " << edge.y);
        canvas.calls.clear();
        const std::int32_t before = P;
        const std::string digits = std::to_string(++count);
        // Digits are ASCII, so widening them one by one gives the same number as UTF-16 text.
        const TickResult result = RunTick(u"11", std::u16string(digits.begin(), digits.end()),
                                          {edge.x, edge.y, 10, 0x00FF00});
        if (edge.fits) {
            EXPECT_EQ(result, TickResult::kDrawn);
            EXPECT_EQ(P, before + 1);
            // Index 2 is the rectangle, which follows the brush and the pen width.
            EXPECT_EQ(canvas.calls.at(2),
                      "Rectangle(" + std::to_string(edge.x) + "," + std::to_string(edge.y) + "," +
                          std::to_string(edge.x + 30) + "," + std::to_string(edge.y - 30) + ")");
        } else {
            EXPECT_EQ(result, TickResult::kDidNotFit);
            EXPECT_EQ(P, before);
            EXPECT_TRUE(canvas.calls.empty());
            EXPECT_EQ(random.Arguments().size(), 3U) << "no colour is drawn for a square that "
                                                        "does not fit";
        }
        EXPECT_EQ(N, count) << "N is read whether or not the die fits";
    }
}

// The blank after 30 makes the conversion fail. P and N start away from zero so that a reset would
// show.
TEST_F(DiceRunTest, FailingMaxSideEndsTheTickAfterTwoDraws) {
    P = 4;
    N = 7;
    EXPECT_EQ(RunTick(u"30 ", u"10", {1, 2}), TickResult::kEntryFailed);
    EXPECT_EQ(random.Arguments(), (std::vector<std::int32_t>{845, 480}));
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(P, 4);
    EXPECT_EQ(N, 7);
}

// An empty count fails before the colour is drawn, and N keeps its old value.
TEST_F(DiceRunTest, FailingCountEndsTheTickAfterThreeDraws) {
    P = 4;
    N = 7;
    EXPECT_EQ(RunTick(u"30", u"", {1, 2, 3}), TickResult::kEntryFailed);
    EXPECT_EQ(random.Arguments(), (std::vector<std::int32_t>{845, 480, 30}));
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(P, 4);
    EXPECT_EQ(N, 7);
}

// The middle tick reaches 844 + 20 = 864, past the width of 845, so P stays at 1 and the run ends
// on the third tick.
TEST_F(DiceRunTest, RunCompletesOnTheTickThatBringsPToN) {
    EXPECT_EQ(RunTick(u"30", u"2", {10, 100, 0, 1}), TickResult::kDrawn);
    EXPECT_EQ(RunTick(u"30", u"2", {844, 100, 0}), TickResult::kDidNotFit);
    EXPECT_EQ(RunTick(u"30", u"2", {10, 100, 0, 1}), TickResult::kRunComplete);
    EXPECT_EQ(P, 2);
}

// Completion needs P to equal N after the increment; being past it is not enough. P goes from 4 to
// 8 without meeting the count read on its tick, then 9 meets 9.
TEST_F(DiceRunTest, CountAlreadyReachedOrNotPositiveNeverCompletes) {
    P = 3;
    EXPECT_EQ(RunTick(u"30", u"2", {10, 100, 0, 1}), TickResult::kDrawn);  // P 4, N 2
    EXPECT_EQ(RunTick(u"30", u"4", {10, 100, 0, 1}), TickResult::kDrawn);  // P 5, N 4
    EXPECT_EQ(RunTick(u"30", u"0", {10, 100, 0, 1}), TickResult::kDrawn);
    EXPECT_EQ(RunTick(u"30", u"-6", {10, 100, 0, 1}), TickResult::kDrawn);
    EXPECT_EQ(RunTick(u"30", u"9", {10, 100, 0, 1}), TickResult::kDrawn);  // P 8
    EXPECT_EQ(RunTick(u"30", u"9", {10, 100, 0, 1}), TickResult::kRunComplete);
}

TEST_F(DiceRunTest, NegativeSideDrawsTheDieTurnedAboutItsCorner) {
    // L = -100 allows parts down to -99; -80 gives A = -60, which always fits.
    EXPECT_EQ(RunTick(u"-100", u"10", {400, 100, -80, 5}), TickResult::kDrawn);
    EXPECT_EQ(random.Arguments().at(2), -100);
    // The second corner lies left of and below the first, and the canvas gets the corners
    // unsorted. The middle pip starts at 400 - 24 = 376 and 100 + 36 = 136.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{
                                "Brush(5)",
                                "PenWidth(3)",
                                "Rectangle(400,100,340,160)",
                                "Pen(0)",
                                "Brush(16777215)",
                                "Ellipse(376,136,364,124)",
                                "Ellipse(391,151,379,139)",
                                "Ellipse(361,121,349,109)",
                            }));
}

TEST_F(DiceRunTest, SideAndCornersWrapIn32Bits) {
    // 2147483640 + 20 wraps to -2147483636; Y - A then wraps too.
    EXPECT_EQ(RunTick(u"2147483647", u"10", {0, 479, 2147483640, 5}), TickResult::kDrawn);
    // 479 + 2147483636 = 2147484115 becomes -2147483181. The die still counts as fitting, so a
    // negative wrapped top must not be taken for one above the canvas.
    EXPECT_EQ(canvas.calls.at(2), "Rectangle(0,479,-2147483636,-2147483181)");
    // Pip coordinates are worked out in double precision and do not wrap.
    EXPECT_EQ(canvas.calls.at(5), "Ellipse(-858993454,1288490660,-1288490181,858993933)");
    EXPECT_EQ(P, 1);
}

TEST(Clear, PaintsTheWholeCanvasWhite) {
    RecordingCanvas canvas;
    Clear(canvas);
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"Brush(16777215)", "FillRect(0,0,845,480)"}));
}

}  // namespace
