// pipster in a browser: the form's handlers and state, for the page to call. The page only
// forwards clicks, the entries' texts and the time, runs the timer while the module says it is
// enabled, and shows the canvas's pixels and the run's news.
#include <cstdint>
#include <memory>
#include <string>

#include "core/form1.h"
#include "core/raster_canvas.h"

namespace {

constexpr Place kImage1Place = form1::kImage1.place;

// Dice drawn since the last start, and dice requested (re-read from Edit2 on every tick).
std::int32_t P = 0;
std::int32_t N = 0;
TimerFlag Timer1;
Form1Run run{P, N, Timer1};
// When the timer was switched on (ms on the page's clock), and the ticks it has run since.
double timer1Started = 0;
std::int64_t timer1Ticks = 0;
RunNews latestNews;
std::u16string edit1;
std::u16string edit2;
// Made on first use, as the desktop's drawing area is.
std::unique_ptr<RasterCanvas> image1;
std::int32_t changedArea[4] = {};

RasterCanvas& Image1Canvas() {
    if (!image1) image1 = std::make_unique<RasterCanvas>(kImage1Place.width, kImage1Place.height);
    return *image1;
}

}  // namespace

#define PIPSTER_EXPORT(name) extern "C" __attribute__((export_name(#name)))

// Room for an entry's text (1 for Edit1, 2 for Edit2) of `length` UTF-16 code units, which the
// page writes there before each click or tick.
PIPSTER_EXPORT(edit_text) char16_t* EditText(std::int32_t edit, std::int32_t length) {
    std::u16string& text = edit == 1 ? edit1 : edit2;
    text.assign(static_cast<std::size_t>(length < 0 ? 0 : length), u'\0');
    return text.data();
}

// `now` is the page's clock in ms. A running timer keeps its rhythm.
PIPSTER_EXPORT(button1_click) void Button1Click(double now) {
    if (!Timer1.Enabled()) {
        timer1Started = now;
        timer1Ticks = 0;
    }
    run.Button1Click();
}
PIPSTER_EXPORT(button2_click) void Button2Click() { Form1Run::Button2Click(Image1Canvas()); }
// The ticks due by `now`, in order, however late the page's timer called; how many ran.
PIPSTER_EXPORT(timer1_timer) std::int32_t Timer1Timer(double now) {
    std::int32_t ran = 0;
    for (std::int64_t due = TicksDue(now - timer1Started, timer1Ticks); due > 0 && Timer1.Enabled();
         --due, ++ran, ++timer1Ticks) {
        run.Timer1Timer(Image1Canvas(), {edit1, edit2});
    }
    return ran;
}

PIPSTER_EXPORT(timer1_enabled) std::int32_t Timer1Enabled() { return Timer1.Enabled() ? 1 : 0; }
PIPSTER_EXPORT(timer1_interval) std::int32_t Timer1Interval() { return form1::kTimer1Interval; }

// The canvas's pixels, red, green, blue and 255 each, row after row; null until its first use.
PIPSTER_EXPORT(image1_pixels) const std::uint32_t* Image1Pixels() {
    return image1 ? image1->Pixels() : nullptr;
}
// The run's latest news as UTF-8, taken: its bytes, then their count; none when there is none.
PIPSTER_EXPORT(take_news) const char* TakeNews() {
    latestNews = run.TakeNews();
    return latestNews.Text().data();
}
PIPSTER_EXPORT(news_length) std::int32_t NewsLength() {
    return static_cast<std::int32_t>(latestNews.Text().size());
}

PIPSTER_EXPORT(image1_width) std::int32_t Image1Width() { return kImage1Place.width; }
PIPSTER_EXPORT(image1_height) std::int32_t Image1Height() { return kImage1Place.height; }

// x, y, width and height of what changed since the last call; a width of 0 when nothing did.
PIPSTER_EXPORT(image1_take_changed_area) const std::int32_t* Image1TakeChangedArea() {
    const PixelRect area = image1 ? image1->TakeChangedArea() : PixelRect{};
    changedArea[0] = area.x;
    changedArea[1] = area.y;
    changedArea[2] = area.width;
    changedArea[3] = area.height;
    return changedArea;
}
