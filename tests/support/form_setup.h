// Setting up the main window as a user would before a run.
#pragma once

#include <QString>
#include <cstdint>

class TForm1;

// Types both entries: the largest extra side and the number of dice.
void TypeEntries(TForm1& form, const QString& maxExtraSide, const QString& diceCount);
// Types both entries and shows the window, as on the desktop; false if it never appeared.
bool ShowWithEntries(TForm1& form, const QString& maxExtraSide, const QString& diceCount);
// What keeps a label's text from being read whole: part of it outside the client area, on the
// drawing area or under another control, or more text than its place holds. Empty if nothing.
QString LabelTextProblem(const TForm1& form);
// Ticks by hand until the run stops, at most `limit` times; returns the ticks made.
int TickUntilStopped(TForm1& form, int limit);
// Ticks by hand until P reaches `count`, at most `limit` times; whether it did.
bool TickUntilDrawn(TForm1& form, std::int32_t count, int limit);
