// Writes the page's part of the form, made from the form's one description: with "markup" its
// controls as HTML, with "style" their places as CSS, with "areas" their cells in a narrow
// screen's grid; "caption" the window's title, "width" its client area's.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/form1.h"

namespace {

std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string Attribute(std::string_view name, std::string_view value) {
    return value.empty() ? "" : " " + std::string(name) + "=\"" + Escaped(value) + "\"";
}

std::string Markup(const Control& control) {
    const std::string id = Attribute("id", control.name);
    const std::string spoken = Attribute("aria-label", control.spokenName) +
                               Attribute("aria-description", control.description);
    const std::string text = Escaped(control.text);
    switch (control.kind) {
        case ControlKind::kImage:
            return "<canvas" + id + " width=\"" + std::to_string(control.place.width) +
                   "\" height=\"" + std::to_string(control.place.height) + "\" role=\"img\"" +
                   spoken + "></canvas>";
        case ControlKind::kButton:
            return "<button" + id + " type=\"button\"" + spoken + ">" + text + "</button>";
        case ControlKind::kEntry:
            return "<input" + id + " type=\"text\" autocomplete=\"off\" spellcheck=\"false\"" +
                   " maxlength=\"" + std::to_string(form1::kEditMaxLength) + "\"" + spoken + ">";
        case ControlKind::kLabel:
            return "<label" + id + Attribute("for", control.names) + spoken + ">" + text +
                   "</label>";
    }
    return {};
}

std::string Px(std::int32_t value) { return std::to_string(value) + "px"; }

// Each control in its cell of a narrow screen's grid, which the page lays out.
std::string Area(const Control& control) {
    return "#" + std::string(control.name) + " { grid-area: " + std::string(control.name) + "; }";
}

// Each control at its place; a label grows by the form's rule, its text clear of the drawing area.
std::string Style(const Control& control) {
    const Place& place = control.place;
    std::string style =
        "#" + std::string(control.name) + " { left: " + Px(place.left) + "; top: " + Px(place.top);
    if (control.kind == ControlKind::kLabel) {
        const std::int32_t room = LabelRoom(control);
        style += "; padding-left: " + Px(LabelIndent(control)) +
                 "; width: max-content; min-width: " + Px(std::min(place.width, room)) +
                 "; max-width: " + Px(room) + "; min-height: " + Px(place.height);
    } else {
        style += "; width: " + Px(place.width) + "; height: " + Px(place.height);
    }
    return style + "; }";
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view part = argc == 2 ? argv[1] : "";
    std::string out;
    if (part == "caption") {
        out = Escaped(form1::kCaption);
    } else if (part == "markup") {
        for (const Control& control : form1::kControls) out += "  " + Markup(control) + "\n";
    } else if (part == "width") {
        out = std::to_string(form1::kClientWidth);
    } else if (part == "areas") {
        for (const Control& control : form1::kControls) out += "  " + Area(control) + "\n";
    } else if (part == "style") {
        out = "  #Form1 { width: " + Px(form1::kClientWidth) +
              "; height: " + Px(form1::kClientHeight) + "; }\n";
        for (const Control& control : form1::kControls) out += "  " + Style(control) + "\n";
    } else {
        std::fputs("usage: form_page caption|width|markup|areas|style\n", stderr);
        return 2;
    }
    return std::fputs(out.c_str(), stdout) >= 0 ? 0 : 1;
}
