/*
 * Walks the widget tree of a shown window and collects a line of text for each thing that does not
 * fit. Checker first lets the layouts settle and compares the window with the design screen, then
 * goes down through the children, testing the position of each and, by its type, the room for its
 * text. Stacked pages are switched in one after another, measured and switched back, so the window
 * ends on the page it started with. The text checks work out the needed and available pixels and
 * report through shared helpers into one list without duplicates. The results depend on the fonts
 * and style in use when the check runs.
 */
#include "support/FormFit.h"

#include "platform/ui/Layouts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QRegularExpression>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kv::test {

namespace {

// Lets pending layout work run, so that geometries are final.
void settle()
{
    // Laying out one widget can post a new layout request for another, so a single round may not
    // be enough for nested layouts.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

QString shortText(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The result is at most 40 characters: a text of 41 is cut to 37 plus three dots. Line breaks
    // were replaced above so that a problem stays on one line.
    return text.size() > 40 ? text.left(37) + QStringLiteral("...") : text;
}

QString nameOf(const QWidget *w)
{
    QString name = w->objectName();
    // Names starting with "qt_" are Qt's own and tell the reader little, so the class name is used
    // without its namespaces: kv::shell::TUitwisDlg becomes TUitwisDlg.
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        name = QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1);
    if (auto *label = qobject_cast<const QLabel *>(w))
        name += QStringLiteral(" \"%1\"").arg(shortText(label->text()));
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        name += QStringLiteral(" \"%1\"").arg(shortText(button->text()));
    else if (auto *group = qobject_cast<const QGroupBox *>(w))
        name += QStringLiteral(" \"%1\"").arg(shortText(group->title()));
    return name;
}

QString pathOf(const QWidget *w, const QWidget *window)
{
    QStringList parts;
    // Goes up from the control and prepends, so the path reads from the outside in. Ancestors
    // without an object name are left out, but the control itself is kept even when it has none.
    for (const QWidget *p = w; p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty() || p == w)
            parts.prepend(nameOf(p));
    parts.prepend(nameOf(window));
    return parts.join(QStringLiteral(" / "));
}

int textWidth(const QWidget *w, const QString &text)
{
    // With these flags the ampersand of a shortcut takes no room, so "&Save" measures as "Save".
    // For a text of several lines the width is that of the longest one.
    return w->fontMetrics().size(Qt::TextShowMnemonic | Qt::TextExpandTabs, text).width();
}

int textHeight(const QWidget *w, const QString &text)
{
    return w->fontMetrics().size(Qt::TextShowMnemonic | Qt::TextExpandTabs, text).height();
}

// Controls whose inside is the widget's own business: their parts are not
// checked one by one.
bool isLeaf(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QCalendarWidget *>(w) || qobject_cast<const QTabBar *>(w)
        || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QScrollBar *>(w) || qobject_cast<const QMenuBar *>(w)
        || qobject_cast<const QStatusBar *>(w) || qobject_cast<const QAbstractButton *>(w);
}

bool isScrolledContent(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    // Scrolled content sits two levels below its area: the area owns a viewport, and the viewport
    // is the parent of the content.
    const auto *area = parent ? qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

// Made for a single run over one window: problems pile up in m_problems, and the window must
// outlive the checker, which holds a reference to it.
class Checker {
public:
    explicit Checker(QWidget &window) : m_window(window) {}

    QStringList run()
    {
        settle();
        checkWindowSize();
        visit(&m_window);
        // Checked again because the walk has switched pages and run events; a problem already
        // found the first time is not added twice.
        checkWindowSize();
        return m_problems;
    }

private:
    void add(const QString &problem)
    {
        // The window size is checked several times in one run, and the same finding would
        // otherwise be listed once for each.
        if (!m_problems.contains(problem))
            m_problems << problem;
    }

    static bool exceeds(const QSize &size, const QSize &room)
    {
        // One dimension too large is enough; an exact fit passes.
        return size.width() > room.width() || size.height() > room.height();
    }
    static QString sizeText(const QSize &size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()); }

    void checkWindowSize()
    {
        // The fixed design size is used, not the screen of the machine the tests run on.
        const QSize screen = kDesignScreen;
        const bool maximised = m_window.isMaximized();
        // A maximised window has the screen less the window manager's frame;
        // a window held smaller than its contents need squeezes them.
        if (QLayout *layout = m_window.layout()) {
            const QSize room = maximised ? screen - ui::kWindowFrame : m_window.size();
            // The total minimum takes in the layout's margins and menu bar as well, so it can be
            // compared with the whole room.
            if (exceeds(layout->totalMinimumSize(), room))
                add(QStringLiteral("%1: its contents need %2, the window has %3")
                        .arg(nameOf(&m_window), sizeText(layout->totalMinimumSize()), sizeText(room)));
        }
        // With a frame of, say, 8 x 30, a window of 1000 x 740 comes to 1008 x 770 and is
        // reported, being 2 pixels too high for 768.
        const QSize outer = maximised ? m_window.frameGeometry().size() : m_window.size() + ui::kWindowFrame;
        if (exceeds(outer, screen))
            add(QStringLiteral("%1: %2 with its frame, larger than the %3 screen")
                    .arg(nameOf(&m_window), sizeText(outer), sizeText(screen)));
    }

    void visit(QWidget *w)
    {
        // The pages not showing are hidden, so the loop below would pass them over. A tab widget
        // gets here too, through the stack inside it.
        if (auto *stack = qobject_cast<QStackedWidget *>(w)) {
            visitPages(stack);
            return;
        }
        for (QObject *o : w->children()) {
            auto *child = qobject_cast<QWidget *>(o);
            // Children that are windows of their own, such as dialogs, are not laid out inside
            // this one. isHidden is true for a control that is itself hidden, whatever the state
            // of its parents.
            if (!child || child->isWindow() || child->isHidden())
                continue;
            check(child);
            // The leaf itself has been checked by now; only its inner parts are left alone.
            if (!isLeaf(child))
                visit(child);
        }
    }

    // Each page of a notebook or wizard in turn, the others' signals kept
    // quiet so that no page handler runs.
    void visitPages(QStackedWidget *stack)
    {
        // Kept so that the page can be put back after the last one has been measured.
        const int shown = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            QWidget *page = stack->widget(i);
            {
                // The block ends with this scope, before the events run, so the stack's signals
                // are held back only for the switch itself.
                const QSignalBlocker quiet(stack);
                stack->setCurrentIndex(i);
            }
            settle();
            checkWindowSize();
            // visit looks at children only, so the page itself has to be checked here.
            check(page);
            visit(page);
        }
        const QSignalBlocker quiet(stack);
        stack->setCurrentIndex(shown);
        settle();
    }

    void check(QWidget *w)
    {
        checkPlace(w);
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            checkButton(button);
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            checkGroupTitle(group);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            checkReadOnlyEdit(edit);
        if (auto *grid = qobject_cast<QTableView *>(w))
            checkHeaders(grid);
    }

    void checkPlace(QWidget *w)
    {
        QWidget *parent = w->parentWidget();
        if (!parent || isScrolledContent(w))
            return;
        // The parent's rectangle starts at 0,0, the same coordinates that geometry() uses, so the
        // two compare directly. Touching the edge still counts as inside.
        const QRect inside = parent->rect();
        if (!inside.contains(w->geometry()))
            add(QStringLiteral("%1: at %2,%3 size %4 x %5, outside its parent (%6 x %7)")
                    .arg(pathOf(w, &m_window))
                    .arg(w->x())
                    .arg(w->y())
                    .arg(w->width())
                    .arg(w->height())
                    .arg(inside.width())
                    .arg(inside.height()));
    }

    void tooSmall(QWidget *w, int needed, int room, const QString &dimension)
    {
        // `dimension` is empty for a width, giving "text needs 120 pixels, the control has 100",
        // and " of height" for a height.
        add(QStringLiteral("%1: text needs %2 pixels%3, the control has %4")
                .arg(pathOf(w, &m_window))
                .arg(needed)
                .arg(dimension)
                .arg(room));
    }
    void tooNarrow(QWidget *w, int needed, int room) { tooSmall(w, needed, room, QString()); }
    void tooLow(QWidget *w, int needed, int room) { tooSmall(w, needed, room, QStringLiteral(" of height")); }

    void checkLabel(QLabel *label)
    {
        const QString text = label->text();
        // A label that shows a picture has no text to measure.
        if (text.isEmpty() || !label->pixmap().isNull())
            return;
        // The label's margin comes off on both sides: contents 100 wide with a margin of 4 leave
        // 92 for the text.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        const bool rich = label->textFormat() == Qt::RichText
                       || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (label->wordWrap()) {
            // heightForWidth already counts the label's margins, so it is compared with the full
            // height and not with `room`.
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                tooLow(label, needed, label->height());
            // Splitting rich text at spaces would measure its tags as words.
            if (!rich) {
                // A word longer than the line is cut, however high the label.
                int widest = 0;
                for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    widest = std::max(widest, textWidth(label, word));
                if (widest > room.width())
                    tooNarrow(label, widest, room.width());
            }
            return;
        }
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            // A text document has a margin by default, which would be added to the width the text
            // needs.
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            // Rounded up, so that a width of 80.2 asks for 81 pixels and not 80.
            const int needed = int(std::ceil(doc.idealWidth()));
            if (needed > room.width())
                tooNarrow(label, needed, room.width());
            return;
        }
        // Reports the width or the height but not both; the height is looked at once the width
        // fits.
        if (textWidth(label, text) > room.width())
            tooNarrow(label, textWidth(label, text), room.width());
        else if (textHeight(label, text) > room.height())
            tooLow(label, textHeight(label, text), room.height());
    }

    // The room a button's style leaves for its caption.
    static QRect captionRoom(QAbstractButton *button)
    {
        // The option is filled in by hand from the button's public properties, because
        // initStyleOption is protected. What is left out here cannot influence the room the style
        // reports.
        QStyle *style = button->style();
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            // Some styles keep space for a default-button border, which leaves less for the
            // caption.
            if (push->autoDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
            return style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        }
        if (qobject_cast<QCheckBox *>(button))
            return style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        if (qobject_cast<QRadioButton *>(button))
            return style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        // Other buttons, tool buttons among them, lose just the frame on each side: 80 x 24 with a
        // frame of 2 leaves 76 x 20.
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        return button->rect().adjusted(frame, frame, -frame, -frame);
    }

    void checkButton(QAbstractButton *button)
    {
        const QString text = button->text();
        if (text.isEmpty())
            return;
        int needed = textWidth(button, text);
        // An icon 16 wide counts for 20, the extra 4 being the gap to the text.
        const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        if (auto *tool = qobject_cast<QToolButton *>(button)) {
            switch (tool->toolButtonStyle()) {
            // The text is not shown in this style, so it cannot be cut off.
            case Qt::ToolButtonIconOnly: return;
            case Qt::ToolButtonTextOnly: break;
            // Icon and text stand above each other, so the wider of the two decides; beside each
            // other, as in the default case, their widths add up.
            case Qt::ToolButtonTextUnderIcon: needed = std::max(needed, iconWidth); break;
            default: needed += iconWidth; break;
            }
        } else if (!qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button)) {
            needed += iconWidth;  // a check box's contents already stand beside the indicator
        }
        const QRect room = captionRoom(button);
        if (needed > room.width())
            tooNarrow(button, needed, room.width());
        // Tested apart from the width, so a button can give two problems.
        if (textHeight(button, text) > room.height())
            tooLow(button, textHeight(button, text), room.height());
    }

    void checkGroupTitle(QGroupBox *group)
    {
        if (group->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        // The style decides where the title goes, so the rectangle is asked for with the same
        // alignment and check box that the group has.
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // right() is the last pixel inside, hence the + 1: a title starting at 9 and 120 wide ends
        // at 128 and needs 129, too much for a group of 120.
        if (label.right() > group->rect().right())
            tooNarrow(group, label.right() + 1, group->width());
    }

    // A box that cannot be typed in shows what it holds whole, as a label would.
    void checkReadOnlyEdit(QLineEdit *edit)
    {
        // In the other echo modes the text is not shown as it is, so its width says nothing about
        // the fit.
        if (!edit->isReadOnly() || edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
            return;
        QStyleOptionFrame option;
        option.initFrom(edit);
        // An edit without a frame gets line width 0, so the style takes no border off the room.
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text()) + 2 * 2;  // the edit's own text margin
        if (needed > room.width())
            tooNarrow(edit, needed, room.width());
    }

    void checkHeaders(QTableView *grid)
    {
        QHeaderView *header = grid->horizontalHeader();
        QAbstractItemModel *model = grid->model();
        // Without a model there are no titles, and a hidden header shows none.
        if (!model || header->isHidden())
            return;
        // A highlighted section (the current row's, when whole rows are
        // selected) paints its title in bold.
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The style's margin applies on both sides of the title: with a margin of 4, a title of 70
        // needs 78 and does not fit a section of 75.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < model->columnCount(); ++column) {
            // A hidden section has size 0 and would be reported for any title.
            if (header->isSectionHidden(column))
                continue;
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            const int needed = metrics.horizontalAdvance(title) + margin;
            if (needed > header->sectionSize(column))
                add(QStringLiteral("%1: column \"%2\" needs %3 pixels for its title, it has %4")
                        .arg(pathOf(grid, &m_window), title)
                        .arg(needed)
                        .arg(header->sectionSize(column)));
        }
    }

    QWidget &m_window;
    // In the order the walk finds them, which follows the order of the children.
    QStringList m_problems;
};

}  // namespace

QStringList fitProblems(QWidget &window)
{
    return Checker(window).run();
}

}  // namespace kv::test
