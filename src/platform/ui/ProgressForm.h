#pragma once
// The progress bar the forms use, with the original control's protocol
// (Min, Max, Position, Step, StepIt), and the shared progress form
// TProgressForm: its creator shows it without modality, sets the bar's
// maximum, may replace the status text, steps the bar and frees the form.

#include "platform/ui/Forms.h"

#include <QElapsedTimer>
#include <QProgressBar>

class QLabel;

namespace kv::ui {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    int Min() const { return minimum(); }
    void SetMin(int min) { setMinimum(min); }
    int Max() const { return maximum(); }
    void SetMax(int max) { setMaximum(max); }
    int Position() const { return value(); }
    // Positions outside the range are held at its ends.
    void SetPosition(int position);
    int Step() const { return m_step; }
    void SetStep(int step) { m_step = step; }
    // Advances by Step; past the maximum the bar starts over from the minimum.
    void StepIt() { StepBy(m_step); }
    void StepBy(int delta);

private:
    int m_step = 10;
};

class TProgressForm : public Form {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget *parent = nullptr);

    QLabel *StatusLabel;
    ProgressBar *Progress;

    // Steps the bar and lets the window repaint (at most every few
    // milliseconds, so a loop over many records is not slowed down).
    void StepIt();
    void SetStatus(const QString &text);
    // Lets the window repaint now; user input waits for the loop to end.
    void Repaint();

private:
    void repaintNowAndThen();
    QElapsedTimer m_sinceRepaint;
};

}  // namespace kv::ui
