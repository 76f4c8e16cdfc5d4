/*
 * Turns a live widget tree into text, one tab-joined line per named widget, each parent ahead of
 * its descendants. dumpForm hands an empty list to dumpChildren, which recurses and appends to it.
 * For each row, describe fills the cells that depend on the widget's kind, and dumpChildren adds
 * those that any widget has. The cell order there and in dumpColumns has to stay the same, since
 * nothing but position ties a value to its column.
 */
#include "form/form_dump.hpp"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace plumex::form {
namespace {

// Marks a cell that does not apply to the widget, as distinct from an empty cell, which a label
// without text gives.
constexpr const char* kNone = "-";

QString escaped(QString text)
{
    // Backslashes go first: done later, this step would double the ones that the tab and line-feed
    // replacements put in. Without tabs and line feeds a text cannot split its row.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Keeps trailing zeros: 1.5 with 2 decimals gives "1.50".
QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

// Widgets whose children are parts of the widget, not form widgets.
bool isCompound(const QWidget& w)
{
    // The scroll area test takes in QTextEdit and QPlainTextEdit, but also a plain QScrollArea, so
    // widgets placed inside one get no rows.
    return qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QComboBox*>(&w)
        || qobject_cast<const QAbstractScrollArea*>(&w);
}

QString geometryOf(const QWidget& w)
{
    const QWidget* parent = w.parentWidget();
    // Comes before the layout test because a QMainWindow has an internal layout of its own.
    if (qobject_cast<const QMainWindow*>(parent))
        return QStringLiteral("window");
    // indexOf gives -1 for a widget that is not a direct item of this layout. One placed by a
    // nested layout therefore falls through to its coordinates.
    if (parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(&w)) >= 0)
        return QStringLiteral("layout");
    const QRect r = w.geometry();
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString alignmentOf(Qt::Alignment a)
{
    // Flags are tested one by one, so a combined value gives several words: Qt::AlignCenter
    // becomes "hcenter|vcenter". Flags not listed here, such as the baseline one, leave "none".
    QStringList parts;
    if (a & Qt::AlignLeft)
        parts << QStringLiteral("left");
    if (a & Qt::AlignRight)
        parts << QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        parts << QStringLiteral("hcenter");
    if (a & Qt::AlignJustify)
        parts << QStringLiteral("justify");
    if (a & Qt::AlignTop)
        parts << QStringLiteral("top");
    if (a & Qt::AlignBottom)
        parts << QStringLiteral("bottom");
    if (a & Qt::AlignVCenter)
        parts << QStringLiteral("vcenter");
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QLatin1Char('|'));
}

QString toolTipText(const QWidget& w)
{
    if (w.toolTip().isEmpty())
        return kNone;
    // Rich text is reduced to what the user reads: "<b>Save</b>" gives "Save". Plain tool tips
    // pass through the HTML parser too, which folds their line breaks into spaces.
    return escaped(QTextDocumentFragment::fromHtml(w.toolTip()).toPlainText());
}

struct Row {
    QString range = kNone, step = kNone, decimals = kNone, value = kNone;
    QString checked = kNone, readOnly = kNone, alignment = kNone, text = kNone;
};

// The first matching class decides. A widget of no listed class leaves the row as it came, with
// "-" in these cells.
void describe(const QWidget& w, Row& row)
{
    if (auto* d = qobject_cast<const QDoubleSpinBox*>(&w)) {
        // Limits are printed with the box's own decimals: 0 to 10 with 2 decimals gives
        // "0.00..10.00".
        row.range = fixed(d->minimum(), d->decimals()) + QStringLiteral("..") + fixed(d->maximum(), d->decimals());
        row.step = QString::number(d->singleStep());
        row.decimals = QString::number(d->decimals());
        row.value = fixed(d->value(), d->decimals());
        row.readOnly = flag(d->isReadOnly());
    } else if (auto* s = qobject_cast<const QSpinBox*>(&w)) {
        row.range = QStringLiteral("%1..%2").arg(s->minimum()).arg(s->maximum());
        row.step = QString::number(s->singleStep());
        row.decimals = QStringLiteral("0");
        row.value = QString::number(s->value());
        row.readOnly = flag(s->isReadOnly());
    } else if (auto* c = qobject_cast<const QComboBox*>(&w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        // The index, not the text, of the current item; -1 when none is selected.
        row.value = QString::number(c->currentIndex());
        row.text = escaped(items.join(QLatin1Char('|')));
    } else if (auto* l = qobject_cast<const QLabel*>(&w)) {
        row.alignment = alignmentOf(l->alignment());
        row.text = escaped(l->text());
    } else if (auto* g = qobject_cast<const QGroupBox*>(&w)) {
        // "0" means checkable but not checked; a group box that cannot be checked keeps "-".
        row.checked = g->isCheckable() ? flag(g->isChecked()) : QString(kNone);
        row.text = escaped(g->title());
    } else if (auto* b = qobject_cast<const QAbstractButton*>(&w)) {
        row.checked = b->isCheckable() ? flag(b->isChecked()) : QString(kNone);
        row.text = escaped(b->text());
    } else if (auto* e = qobject_cast<const QLineEdit*>(&w)) {
        row.readOnly = flag(e->isReadOnly());
        row.text = escaped(e->text());
    } else if (auto* t = qobject_cast<const QTextEdit*>(&w)) {
        row.readOnly = flag(t->isReadOnly());
        row.text = escaped(t->toPlainText());
    } else if (auto* p = qobject_cast<const QPlainTextEdit*>(&w)) {
        row.readOnly = flag(p->isReadOnly());
        row.text = escaped(p->toPlainText());
    }
}

// Gives null unless the parent is a stacked widget that itself sits in a tab widget, so pages of a
// free-standing QStackedWidget are treated as ordinary widgets.
const QTabWidget* tabWidgetOfPage(const QWidget& w)
{
    auto* stack = qobject_cast<const QStackedWidget*>(w.parentWidget());
    return stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
}

// Children in creation order; the pages of a tab widget in index order (the
// page made current is raised, which reorders the children).
QList<QWidget*> childWidgets(const QWidget& parent)
{
    QList<QWidget*> widgets;
    if (auto* stack = qobject_cast<const QStackedWidget*>(&parent)) {
        for (int i = 0; i < stack->count(); ++i)
            widgets << stack->widget(i);
        return widgets;
    }
    // The children also include objects that are not widgets, such as layouts; the cast drops
    // them.
    for (QObject* child : parent.children()) {
        if (auto* w = qobject_cast<QWidget*>(child))
            widgets << w;
    }
    return widgets;
}

// An unnamed widget gets no row but is still descended into, so named widgets inside it appear.
void dumpChildren(const QWidget& parent, QStringList& rows)
{
    for (QWidget* w : childWidgets(parent)) {
        const QString name = w->objectName();
        const bool internal = name.startsWith(QLatin1String("qt_"));
        if (!name.isEmpty() && !internal) {
            Row row;
            describe(*w, row);
            // Qt also sets the hidden state on widgets that have not been shown yet. Asking for an
            // explicit show or hide as well keeps those at "0", so a form can be dumped before it
            // is shown.
            QString hidden =
                flag(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden));
            if (const QTabWidget* tabs = tabWidgetOfPage(*w)) {
                // A page: its index and title; the tab widget shows and hides it.
                const int index = tabs->indexOf(w);
                // Replaces what describe found, so a page that is a group box shows its tab's
                // title, not its own.
                row.value = QString::number(index);
                row.text = escaped(tabs->tabText(index));
                hidden = kNone;
            }
            // isEnabled is the effective state: a widget in a disabled parent gives "0". The
            // parent cell of a tab page names the internal stacked widget, not the tab widget.
            const QStringList cells{
                name,
                QString::fromLatin1(w->metaObject()->className()),
                w->parentWidget() ? w->parentWidget()->objectName() : QString(kNone),
                geometryOf(*w),
                row.range,
                row.step,
                row.decimals,
                row.value,
                flag(w->isEnabled()),
                hidden,
                row.checked,
                row.readOnly,
                w->layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"),
                row.alignment,
                row.text,
                toolTipText(*w),
            };
            rows << cells.join(QLatin1Char('\t'));
        }
        // The pages of a tab widget sit in its internal stacked widget.
        if (!isCompound(*w) && (!internal || qobject_cast<QStackedWidget*>(w)))
            dumpChildren(*w, rows);
    }
}

} // namespace

QStringList dumpColumns()
{
    return {QStringLiteral("name"),      QStringLiteral("class"),     QStringLiteral("parent"),
            QStringLiteral("geometry"),  QStringLiteral("range"),     QStringLiteral("step"),
            QStringLiteral("decimals"),  QStringLiteral("value"),     QStringLiteral("enabled"),
            QStringLiteral("hidden"),    QStringLiteral("checked"),   QStringLiteral("readonly"),
            QStringLiteral("direction"), QStringLiteral("alignment"), QStringLiteral("text"),
            QStringLiteral("tooltip")};
}

QStringList dumpForm(const QWidget& window)
{
    QStringList rows;
    dumpChildren(window, rows);
    return rows;
}

} // namespace plumex::form
