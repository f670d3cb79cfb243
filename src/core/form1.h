// Form1 as every face shows it (the window, each control's place, text and what it tells a
// screen reader), the rule that places a label, and the run that its three handlers share.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "canvas.h"
#include "dice_run.h"
#include "random.h"

// A rectangle in the window's client area, in pixels.
struct Place {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    std::int32_t Right() const { return left + width; }  // just past the last column
};

enum class ControlKind { kImage, kButton, kEntry, kLabel };

struct Control {
    std::string_view name;  // its name in the form, and so its object name and its id on the page
    ControlKind kind = ControlKind::kLabel;
    Place place;
    std::string_view text;         // a button's or label's caption; an entry starts empty
    std::string_view spokenName;   // what screen readers call it where its text does not say
    std::string_view description;  // what screen readers say it is for
    std::string_view names;        // a label: the entry it names
};

namespace form1 {

inline constexpr std::string_view kCaption = "Form1";
inline constexpr std::int32_t kLeft = 268;  // the window's place on the screen: not centred
inline constexpr std::int32_t kTop = 261;
inline constexpr std::int32_t kClientWidth = 1025;
inline constexpr std::int32_t kClientHeight = 572;
inline constexpr std::int32_t kTimer1Interval = 1000;  // ms
inline constexpr std::int32_t kEditMaxLength =
    32767;  // an entry's most UTF-16 units, as on Windows

inline constexpr Control kImage1{.name = "Image1",
                                 .kind = ControlKind::kImage,
                                 .place = {35, 56, 845, 480},
                                 .text = "",
                                 .spokenName = "kresliaca plocha",
                                 .description = "Kocky nakreslene doteraz, kazda ukazuje tri bodky",
                                 .names = ""};
inline constexpr Control kButton1{.name = "Button1",
                                  .kind = ControlKind::kButton,
                                  .place = {898, 56, 107, 38},
                                  .text = "kocka",
                                  .spokenName = "",
                                  .description = "Spusti kreslenie kociek, jednu za sekundu",
                                  .names = ""};
inline constexpr Control kButton2{.name = "Button2",
                                  .kind = ControlKind::kButton,
                                  .place = {898, 112, 106, 36},
                                  .text = "zmaz",
                                  .spokenName = "",
                                  .description = "Zafarbi kresliacu plochu na bielo",
                                  .names = ""};
inline constexpr Control kEdit1{
    .name = "Edit1",
    .kind = ControlKind::kEntry,
    .place = {904, 180, 98, 23},
    .text = "",
    .spokenName = "",
    .description = "Strana kocky je 20 bodov plus nahodna dlzka mensia ako toto cislo",
    .names = ""};
inline constexpr Control kLabel1{.name = "Label1",
                                 .kind = ControlKind::kLabel,
                                 .place = {872, 208, 152, 15},
                                 .text = "najvacsia mozna dlzka strany",
                                 .spokenName = "",
                                 .description = "",
                                 .names = "Edit1"};
inline constexpr Control kEdit2{.name = "Edit2",
                                .kind = ControlKind::kEntry,
                                .place = {904, 258, 96, 23},
                                .text = "",
                                .spokenName = "",
                                .description = "Kreslenie skonci, ked je nakreslenych tolko kociek",
                                .names = ""};
inline constexpr Control kLabel2{.name = "Label2",
                                 .kind = ControlKind::kLabel,
                                 .place = {904, 288, 67, 15},
                                 .text = "pocet kociek",
                                 .spokenName = "",
                                 .description = "",
                                 .names = "Edit2"};

// Every control, in the order a screen reader and the Tab key meet them: the drawing area, then
// the tab stops in tab order, each label after the entry it names.
inline constexpr std::array kControls{kImage1, kButton1, kButton2, kEdit1,
                                      kLabel1, kEdit2,   kLabel2};

}  // namespace form1

// Room kept between a label's text and the drawing area, and between a grown label and the
// window's edge or the entry below it.
inline constexpr std::int32_t kLabelGap = 4;

// A label's text in the face's font, as the face measures it.
struct LabelText {
    std::int32_t width = 0;       // on one line
    std::int32_t height = 0;      // of one line
    std::int32_t widestWord = 0;  // wrapped, the text is never narrower
    std::function<std::int32_t(std::int32_t)> heightWrappedTo;  // wrapped to a width
};

// Where a label goes in a window `windowWidth` wide. Its text always starts clear of the drawing
// area (`indent` into the label). It keeps its designed place where the text fits it; otherwise
// it grows: wider on one line while there is room before the window's edge, else wrapped onto
// as many lines as it takes; and where even one word would not fit, the window grows wider.
struct LabelPlacement {
    Place place;
    std::int32_t indent = 0;
    bool wrap = false;
    std::int32_t windowWidth = 0;
};
LabelPlacement PlaceLabel(const Control& label, std::int32_t windowWidth, const LabelText& text);

// The room that rule leaves a label in the designed window: its text's indent, and the widest
// the label may grow before the window's edge.
std::int32_t LabelIndent(const Control& label);
std::int32_t LabelRoom(const Control& label, std::int32_t windowWidth = form1::kClientWidth);

// Whether Timer1 runs: on the desktop a real timer, in the page and in tests a flag that an
// interval or a loop follows.
class TimerSwitch {
public:
    virtual ~TimerSwitch() = default;
    virtual bool Enabled() const = 0;
    // Switching a running timer on again changes nothing: it keeps its rhythm.
    virtual void SetEnabled(bool enabled) = 0;
};

class TimerFlag final : public TimerSwitch {
public:
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }

private:
    bool enabled_ = false;
};

// How many ticks are owed by a timer switched on `elapsedMs` ago that has run `ticksRun`: where
// its host runs it late (a browser's hidden tab), the run keeps to the wall clock and catches up
// in order. A tick is due from half a period before its time, so that a host's jitter neither
// skips one nor runs one twice.
std::int64_t TicksDue(double elapsedMs, std::int64_t ticksRun);

// What a screen reader is told of a run, politely: that it started, how far it has come every
// kNewsEvery dice, and that it ended.
inline constexpr std::int32_t kNewsEvery = 10;
namespace news {
inline constexpr std::string_view kStarted = "Kreslenie kociek sa zacalo";
inline constexpr std::string_view kDrawn = "Nakreslenych kociek: ";  // then the count
inline constexpr std::string_view kEnded = "Kreslenie skoncilo, nakreslenych kociek: ";
}  // namespace news

// One piece of news: one of those texts, and the count after it where it takes one. Kept in place,
// without the heap or the library's number formatting, which the browser's module would carry.
class RunNews {
public:
    RunNews() = default;
    explicit RunNews(std::string_view text);
    RunNews(std::string_view text, std::int32_t count);

    std::string_view Text() const { return {text_.data(), length_}; }

private:
    std::array<char, 64> text_{};
    std::size_t length_ = 0;
};

// The form's three handlers over what they share: the counters P and N, which the form keeps
// where it likes, and Timer1. A face calls a handler on a click or a tick, then shows what
// changed on the canvas.
class Form1Run {
public:
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the form's two counters, in its order
    Form1Run(std::int32_t& P, std::int32_t& N, TimerSwitch& Timer1)
        : P_(P), N_(N), Timer1_(Timer1) {}

    // "kocka": the timer on (a running timer keeps its rhythm), and the count restarted.
    void Button1Click();
    // "zmaz": the whole drawing area white; a run goes on.
    static void Button2Click(Canvas& canvas);
    // One tick: at most one die, and the timer off once the count is reached.
    void Timer1Timer(Canvas& canvas, const Entries& entries, const RandomSource& random = Random);

    // What the run has to tell since the last call (the latest news only), or nothing.
    RunNews TakeNews() { return std::exchange(news_, {}); }

private:
    std::int32_t& P_;
    std::int32_t& N_;
    TimerSwitch& Timer1_;
    RunNews news_;
};
