#include "platform/ui/Layouts.h"

#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace kv::ui {

QSize sizeOnScreen(const QWidget &window, QSize wanted)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return wanted;
    return wanted.boundedTo(screen->availableGeometry().size() - kWindowFrame);
}

void wrapAtWidth(QLabel &label, int width)
{
    label.setWordWrap(true);
    label.setFixedWidth(width);
    label.setMinimumHeight(label.heightForWidth(width));
}

ContentScrollArea::ContentScrollArea(QWidget *contents, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(contents);
}

QSize ContentScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    QSize contents = widget() ? widget()->sizeHint() : QSize();
    if (widget() && widget()->hasHeightForWidth())
        contents.setHeight(std::max(contents.height(), widget()->heightForWidth(contents.width())));
    return contents + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
}

QSize ContentScrollArea::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    const int width = widget() ? widget()->minimumSizeHint().width() : 0;
    return QSize(width + frame + verticalScrollBar()->sizeHint().width(),
                 QScrollArea::minimumSizeHint().height());
}

}  // namespace kv::ui
