// The main window: its controls, its timer, and the handlers behind them.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

#include "core/form1.h"
#include "qt/image_widget.h"
#include "qt/timer.h"

class QCloseEvent;

// Dice drawn since the last start, and dice requested (re-read from Edit2 on every tick).
extern std::int32_t P;
extern std::int32_t N;

class TForm1 final : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // Start: switches the timer on (a running run keeps its rhythm) and restarts the count.
    void Button1Click();
    // Clear: paints the whole drawing area white; the run, if any, goes on.
    void Button2Click();
    // One tick of the run: at most one die, and the timer off once the count is reached.
    void Timer1Timer();

    QPushButton Button1{this};
    QPushButton Button2{this};
    QLineEdit Edit1{this};
    QLineEdit Edit2{this};
    ImageWidget Image1{this};
    QLabel Label1{this};
    QLabel Label2{this};
    Timer Timer1{this};

protected:
    // A run ends with its window: no tick may follow the close, even before the program exits.
    void closeEvent(QCloseEvent* event) override;

private:
    Form1Run run_{P, N, Timer1};
};

// The form's names, as its first authors gave them:
//   unit1         this file and unit1.cpp: the main window, a face over core/form1
//   TForm1        the main window's class; Form1, its one instance, is made in pipster.cpp
//   Button1       "kocka": starts a run (Button1Click)
//   Button2       "zmaz": paints the drawing area white (Button2Click)
//   Edit1         the largest extra side length of a die, labelled by Label1
//   Edit2         the number of dice to draw, labelled by Label2
//   Image1        the drawing area
//   Timer1        the 1000 ms timer whose every tick (Timer1Timer) draws at most one die
//   P, N          the dice drawn since the last start, and the dice requested
