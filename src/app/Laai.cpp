#include "app/Laai.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kv::app {

TLaai::TLaai(bool english, QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Laai"));
    auto *layout = new QVBoxLayout(this);
    P1 = new QWidget(this);
    P1->setObjectName(QStringLiteral("P1"));
    auto *p1 = new QVBoxLayout(P1);
    Label3 = new QLabel(english ? QStringLiteral("Program loading . . . Please wait")
                                : QStringLiteral("Loading . . . Please Wait"),
                        P1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Panel1 = new QLabel(english ? QStringLiteral("PROGRAM DISPLAYS BEST AT 1024 X 768 PIXELS")
                                : QStringLiteral("Kovaldi ") + QStringLiteral(KOVALDI_VERSION),
                        P1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    p1->addWidget(Panel1);
    p1->addWidget(Label3);
    P2 = new QWidget(this);
    P2->setObjectName(QStringLiteral("P2"));
    auto *p2 = new QVBoxLayout(P2);
    Progress = new QProgressBar(P2);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    Progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; } "
                                           "QProgressBar::chunk { background-color: #FF9000; }"));
    Progress->setRange(0, 100);
    Progress->setValue(0);
    p2->addWidget(Progress);
    layout->addWidget(P1);
    layout->addWidget(P2);
    resize(420, 160);
}

void TLaai::StepSplashGauge()
{
    for (int i = 0; i < 20; ++i) {
        Progress->setValue(Progress->value() + 1);
        repaint();
    }
}

}  // namespace kv::app
