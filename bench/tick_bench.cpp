// What a tick costs: through the program's own code, straight through QPainter, and the plain
// memory floor for the same squares; plus the entry conversion.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/dice_run.h"
#include "core/raster_canvas.h"
#include "core/strtoint.h"
#include "form_setup.h"
#include "qt/qimage_canvas.h"
#include "scripted_random.h"
#include "unit1.h"

namespace {

constexpr std::int32_t kWidth = 845;
constexpr std::int32_t kHeight = 480;
constexpr Entries kEntries{u"30", u"2000000000"};

// The draws of dice that fit, taken from the program's random source: X, Y, side, colour.
std::vector<std::int32_t> FittingDraws(std::size_t dice) {
    std::vector<std::int32_t> draws;
    while (draws.size() < dice * 4) {
        const std::int32_t x = Random(kWidth);
        const std::int32_t y = Random(kHeight);
        const std::int32_t extra = Random(30);
        if (x + extra + 20 > kWidth || y - extra - 20 < 0) continue;
        draws.insert(draws.end(), {x, y, extra, Random(1 << 24)});
    }
    return draws;
}

const std::vector<std::int32_t>& Draws() {
    static const std::vector<std::int32_t> draws = FittingDraws(1024);
    return draws;
}

// A die as the tick asks for it: a square and three pip boxes, corners as passed.
struct DieShapes {
    Color color = 0;
    std::array<std::int32_t, 4> square{};
    std::array<std::array<std::int32_t, 4>, 3> pips{};
};

// Notes the shapes a tick draws, so the baselines draw the very same ones.
class ShapeRecorder final : public Canvas {
public:
    std::int32_t Width() const override { return kWidth; }
    std::int32_t Height() const override { return kHeight; }
    void SetBrushColor(Color color) override {
        if (pips_ == 0) die_.color = color;
    }
    void SetPenColor(Color) override {}
    void SetPenWidth(std::int32_t) override {}
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        die_.square = {x1, y1, x2, y2};
    }
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        die_.pips[static_cast<std::size_t>(pips_++)] = {x1, y1, x2, y2};
        if (pips_ == 3) {
            dice.push_back(die_);
            pips_ = 0;
        }
    }
    void FillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}

    std::vector<DieShapes> dice;

private:
    DieShapes die_;
    int pips_ = 0;
};

const std::vector<DieShapes>& Dice() {
    static const std::vector<DieShapes> dice = [] {
        ShapeRecorder recorder;
        ScriptedRandom replay(Draws());  // over and over, so every tick draws a die
        std::int32_t P = 0;
        std::int32_t N = 0;
        while (recorder.dice.size() < Draws().size() / 4) {
            Tick(recorder, kEntries, P, N, replay.Source());
        }
        return recorder.dice;
    }();
    return dice;
}

// The box between two corners, in QPainter's terms: edges at the corners' coordinates.
// The canvas's colour (red in the low byte) as QPainter takes it.
QColor ToQColor(Color color) { return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF}; }

QRect Box(const std::array<std::int32_t, 4>& c) {
    return QRect(QPoint(std::min(c[0], c[2]), std::min(c[1], c[3])),
                 QPoint(std::max(c[0], c[2]) - 1, std::max(c[1], c[3]) - 1));
}

// Ticks that each draw a die, on the canvas given, as the program runs them.
void RunTicks(benchmark::State& state, QImageCanvas& canvas, std::int32_t& P, std::int32_t& N) {
    ScriptedRandom replay(Draws());  // over and over, so every tick draws a die
    const RandomSource source = replay.Source();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tick(canvas, kEntries, P, N, source));
        benchmark::DoNotOptimize(canvas.TakeChangedRect());  // as the window does after a tick
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Tick(benchmark::State& state) {
    QImageCanvas canvas(kWidth, kHeight);
    std::int32_t P = 0;
    std::int32_t N = 0;
    RunTicks(state, canvas, P, N);
}
BENCHMARK(BM_Tick);

// A tick as the browser version's module runs it, natively: the core's canvas, the program's own
// random source, entries "30" and 2000000000, then the changed area taken. `scripts/bench web`
// times the same in the browser.
void BM_TickLikeTheWebPage(benchmark::State& state) {
    RasterCanvas canvas(kWidth, kHeight);
    std::int32_t P = 0;
    std::int32_t N = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tick(canvas, kEntries, P, N));
        benchmark::DoNotOptimize(canvas.TakeChangedArea());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickLikeTheWebPage);

void BM_TickQPainter(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    const std::vector<DieShapes>& dice = Dice();
    const QPen pen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    std::size_t next = 0;
    for (auto _ : state) {
        const DieShapes& die = dice[next++ % dice.size()];
        QPainter painter(&image);
        painter.setPen(pen);
        painter.setBrush(ToQColor(die.color));
        painter.drawRect(Box(die.square));
        painter.setBrush(Qt::white);
        for (const auto& pip : die.pips) painter.drawEllipse(Box(pip));
    }
    benchmark::DoNotOptimize(image.constBits());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickQPainter);

void BM_TickFloor(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    const std::vector<DieShapes>& dice = Dice();
    std::size_t next = 0;
    for (auto _ : state) {
        const DieShapes& die = dice[next++ % dice.size()];
        const QRect square = Box(die.square).intersected(image.rect());
        const QRgb color = ToQColor(die.color).rgb();
        for (int y = square.top(); y <= square.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + square.left(), line + square.right() + 1, color);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickFloor);

void BM_TickAfterManyDice(benchmark::State& state) {
    QImageCanvas canvas(kWidth, kHeight);
    std::int32_t P = 0;
    std::int32_t N = 0;
    {
        // The program's own source, so the canvas holds what a long session leaves.
        const Entries setup{u"30", u"-1"};
        while (P < 100000) Tick(canvas, setup, P, N);
        canvas.TakeChangedRect();
    }
    RunTicks(state, canvas, P, N);
}
BENCHMARK(BM_TickAfterManyDice);

// Typical entries and hostile ones, as a user types or pastes them.
constexpr std::u16string_view kTexts[] = {
    u"30",
    u"10",
    u"  -$1F",
    u"0x7FFFFFFF",
    u"%1010101010101010",
    u"&777",
    u"9223372036854775807",
    u"-9223372036854775808",
    u"18446744073709551616",
    u"12 ",
    u"",
    u"\u0663",
    u"\uFF11\uFF12",
    u"$",
    u"0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    u"0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    u"00000000000000000000000000000000000000000000000000000000000000000000000000000000000030",
};

void BM_StrToInt(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::u16string_view text : kTexts) benchmark::DoNotOptimize(StrToInt(text));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kTexts)));
}
BENCHMARK(BM_StrToInt);

// A tick in the shown window, through the handler and the repaint it asks for, against the
// same tick followed by a repaint of the whole drawing area.
void TickInWindow(benchmark::State& state, bool repaintAll) {
    TForm1 form;
    ShowWithEntries(form, QStringLiteral("30"), QStringLiteral("2000000000"));
    form.Button2Click();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Timer1Timer();
        if (repaintAll) form.Image1.update();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TickInWindow(benchmark::State& state) { TickInWindow(state, false); }
BENCHMARK(BM_TickInWindow);

void BM_TickInWindowRepaintingAll(benchmark::State& state) { TickInWindow(state, true); }
BENCHMARK(BM_TickInWindowRepaintingAll);

}  // namespace

// Off screen unless a platform is named, e.g. QT_QPA_PLATFORM=xcb to go through an X server.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
