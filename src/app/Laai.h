#pragma once
// The splash form shown while the program starts.

#include <QProgressBar>
#include <QWidget>

class QLabel;

namespace kv::app {

class TLaai : public QWidget {
    Q_OBJECT
public:
    explicit TLaai(bool english, QWidget *parent = nullptr);

    // Advances the gauge by 20 in twenty steps of 1, repainting after each.
    void StepSplashGauge();

    QWidget *P1 = nullptr;
    QWidget *P2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Panel1 = nullptr;
    QProgressBar *Progress = nullptr;
};

}  // namespace kv::app
