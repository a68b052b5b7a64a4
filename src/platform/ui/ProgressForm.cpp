#include "platform/ui/ProgressForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::ui {

namespace {

constexpr int repaintIntervalMs = 40;

}  // namespace

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
}

void ProgressBar::SetPosition(int position)
{
    setValue(std::clamp(position, minimum(), maximum()));
}

void ProgressBar::StepBy(int delta)
{
    const int min = minimum();
    const int max = maximum();
    if (min == max)
        return;
    int position = value() + delta;
    if (position > max)
        position = (position - min) % (max - min) + min;
    if (position < min)
        position = (position - min) % (max - min) + max;
    setValue(position);
}

TProgressForm::TProgressForm(QWidget *parent)
    : Form(parent),
      StatusLabel(new QLabel(QStringLiteral("Kovaldi is in the process of processing. Please wait ..."), this)),
      Progress(new ProgressBar(this))
{
    SetCaption(QStringLiteral("Status"));
    setObjectName(QStringLiteral("ProgressForm"));
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->SetMin(0);
    Progress->SetPosition(0);
    Progress->SetStep(1);
    Progress->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StatusLabel);
    layout->addWidget(Progress);
    setMinimumWidth(360);
    m_sinceRepaint.start();
}

void TProgressForm::StepIt()
{
    Progress->StepIt();
    repaintNowAndThen();
}

void TProgressForm::SetStatus(const QString &text)
{
    StatusLabel->setText(text);
    Repaint();
}

void TProgressForm::Repaint()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceRepaint.restart();
}

void TProgressForm::repaintNowAndThen()
{
    if (m_sinceRepaint.elapsed() >= repaintIntervalMs)
        Repaint();
}

}  // namespace kv::ui
