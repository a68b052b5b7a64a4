#include "paysheet/LetterPad.h"

#include "platform/ui/DataControls.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kv::paysheet {

namespace {

constexpr int kRuleTop = 70;
constexpr int kRuleGap = 22;
constexpr int kMargin = 60;
constexpr int kRings = 18;
constexpr int kCorner = 25;

const QColor kPaper(252, 250, 236);
const QColor kRule(170, 200, 230);
const QColor kMarginLine(225, 120, 120);
const QColor kWire(110, 110, 120);
const QColor kShadow(200, 196, 176);

// A lower corner folded up: the turned part and the shadow it leaves.
void turnedCorner(QPainter &p, const QRect &corner, bool left)
{
    const QPointF outer = left ? corner.bottomLeft() + QPointF(0, 1) : corner.bottomRight() + QPointF(1, 1);
    const QPointF along = left ? QPointF(corner.right() + 1, corner.bottom() + 1) : QPointF(corner.left(), corner.bottom() + 1);
    const QPointF up = left ? QPointF(corner.left(), corner.top()) : QPointF(corner.right() + 1, corner.top());
    QPainterPath gone;
    gone.moveTo(outer);
    gone.lineTo(along);
    gone.lineTo(up);
    gone.closeSubpath();
    p.fillPath(gone, QColor(Qt::white));
    QPainterPath fold;
    fold.moveTo(along);
    fold.lineTo(up);
    fold.lineTo(left ? QPointF(corner.right() + 1, corner.top()) : QPointF(corner.left(), corner.top()));
    fold.closeSubpath();
    p.fillPath(fold, kShadow);
    p.setPen(QPen(kWire, 1));
    p.drawPath(fold);
}

}  // namespace

QImage LetterPad::sheet()
{
    QImage image(kSheetSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(4, 14, kSheetSize.width() - 8, kSheetSize.height() - 14), kPaper);
    p.setPen(QPen(kRule, 1));
    for (int y = kRuleTop; y < kSheetSize.height() - kCorner; y += kRuleGap)
        p.drawLine(8, y, kSheetSize.width() - 8, y);
    p.setPen(QPen(kMarginLine, 1));
    p.drawLine(kMargin, 18, kMargin, kSheetSize.height() - kCorner);
    // The spiral along the top edge.
    const int step = (kSheetSize.width() - 40) / kRings;
    for (int i = 0; i < kRings; ++i) {
        const int x = 24 + i * step;
        p.setPen(QPen(kWire, 3));
        p.drawArc(QRect(x, 2, 14, 22), 0, 180 * 16);
        p.setBrush(Qt::white);
        p.setPen(QPen(kWire, 1));
        p.drawEllipse(QRect(x + 4, 16, 6, 6));
    }
    turnedCorner(p, kPreviousCorner.adjusted(0, 0, 0, -2), true);
    turnedCorner(p, kNextCorner.adjusted(0, 0, 0, -2), false);
    return image;
}

LetterPad::LetterPad(QWidget *parent) : QWidget(parent), m_sheet(sheet())
{
    setObjectName(QStringLiteral("Image"));
    setMouseTracking(true);
    setMinimumSize(kSheetSize);
    Label = new QLabel(QStringLiteral("INSAKE:"), this);
    QFont bold = Label->font();
    bold.setBold(true);
    Label->setFont(bold);
    Label->setGeometry(kMargin + 8, kRuleTop - 20, 60, 18);
    Heading = new ui::DBEdit(this);
    Heading->setObjectName(QStringLiteral("DBEdit_Opskrif"));
    Heading->setFrame(false);
    Heading->setFont(bold);
    Heading->setGeometry(kMargin + 70, kRuleTop - 21, kSheetSize.width() - kMargin - 90, 20);
    Text = new ui::DBMemo(this);
    Text->setObjectName(QStringLiteral("DBMemo_Brief"));
    Text->setFrameShape(QFrame::NoFrame);
    Text->setGeometry(kMargin + 8, kRuleTop + 4, kSheetSize.width() - kMargin - 28,
                      kSheetSize.height() - kRuleTop - kCorner - 12);
    for (QWidget *w : std::initializer_list<QWidget *>{Heading, Text}) {
        QPalette clear = w->palette();
        clear.setColor(QPalette::Base, kPaper);
        w->setPalette(clear);
    }
}

void LetterPad::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_sheet);
}

void LetterPad::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (kPreviousCorner.contains(at))
        emit previousPressed();
    else if (kNextCorner.contains(at))
        emit nextPressed();
    QWidget::mousePressEvent(event);
}

void LetterPad::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool corner = kPreviousCorner.contains(at) || kNextCorner.contains(at);
    setCursor(corner ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

}  // namespace kv::paysheet
