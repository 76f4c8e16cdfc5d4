/*
 * Gives the calculation core access by name to the real Qt widgets of a form. The constructor
 * walks the widget tree once and stores each named widget with its Kind; the readers and writers
 * then look the name up, test the Kind and use a static_cast, which is valid only because a
 * qobject_cast on the same widget chose that Kind. An unknown name throws std::out_of_range, a
 * widget of the wrong kind std::invalid_argument. Writes can emit the widget's signals, so
 * connected handlers may run before a setter returns.
 */
#include "app/widget_fields.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plumex {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Whether a message field shows `text` already, unselected and all of it in
// the colour it would be written in now: writing it again would change
// nothing but its scroll position, at the cost of a new layout.
bool showsAlready(const QTextEdit& m, const QString& text)
{
    if (m.textCursor().hasSelection() || m.toPlainText() != text)
        return false;
    // The colour that newly written text would take. If the same message stands there in red and
    // the colour is now black, a fragment differs and the text is written again. An empty field
    // has no fragments, so empty text counts as shown.
    const QBrush colour = m.currentCharFormat().foreground();
    for (QTextBlock block = m.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().foreground() != colour)
                return false;
    return true;
}

[[noreturn]] void wrongKind(std::string_view name)
{
    // Being noreturn, this lets value() and isChecked() end in a call to it without returning
    // anything.
    throw std::invalid_argument("form field " + std::string(name) + " is not of that kind");
}

} // namespace

WidgetFields::WidgetFields(QWidget& form)
{
    const auto add = [this](QWidget* w) {
        if (w->objectName().isEmpty())
            return;
        // Subclasses fall under their base: push buttons, check boxes and radio buttons are all
        // Button. A widget that stays Other can be had through widget(), but the typed readers and
        // writers reject it.
        Kind kind = Kind::Other;
        if (qobject_cast<QDoubleSpinBox*>(w))
            kind = Kind::DoubleSpin;
        else if (qobject_cast<QSpinBox*>(w))
            kind = Kind::IntSpin;
        else if (qobject_cast<QAbstractButton*>(w))
            kind = Kind::Button;
        else if (qobject_cast<QGroupBox*>(w))
            kind = Kind::GroupBox;
        else if (qobject_cast<QComboBox*>(w))
            kind = Kind::Combo;
        else if (qobject_cast<QLineEdit*>(w))
            kind = Kind::LineEdit;
        else if (qobject_cast<QPlainTextEdit*>(w))
            kind = Kind::PlainText;
        else if (qobject_cast<QTextEdit*>(w))
            kind = Kind::RichText;
        else if (qobject_cast<QLabel*>(w))
            kind = Kind::Label;
        // emplace keeps the first entry, so of several widgets with one name only the first found
        // can be reached. The form is added before its children and keeps its own name.
        fields_.emplace(w->objectName().toStdString(), Field{w, kind});
    };
    add(&form);
    for (QWidget* w : form.findChildren<QWidget*>())
        add(w);
}

const WidgetFields::Field& WidgetFields::field(std::string_view name) const
{
    auto it = fields_.find(name);
    if (it == fields_.end())
        throw std::out_of_range("no form field named " + std::string(name));
    return it->second;
}

QWidget* WidgetFields::widget(std::string_view name) const { return field(name).widget; }

template <class W>
W* WidgetFields::as(std::string_view name, Kind kind) const
{
    const Field& f = field(name);
    if (f.kind != kind)
        wrongKind(name);
    return static_cast<W*>(f.widget);
}

double WidgetFields::value(std::string_view name) const
{
    const Field& f = field(name);
    if (f.kind == Kind::DoubleSpin)
        return static_cast<QDoubleSpinBox*>(f.widget)->value();
    if (f.kind == Kind::IntSpin)
        return static_cast<QSpinBox*>(f.widget)->value();
    wrongKind(name);
}

double WidgetFields::setValue(std::string_view name, double v)
{
    const Field& f = field(name);
    if (f.kind == Kind::DoubleSpin) {
        auto* d = static_cast<QDoubleSpinBox*>(f.widget);
        d->setValue(v);
        // What the widget kept, not what was asked: with two decimals and a range of 0 to 10,
        // 3.14159 comes back as 3.14 and 12 as 10.
        return d->value();
    }
    if (f.kind == Kind::IntSpin) {
        auto* i = static_cast<QSpinBox*>(f.widget);
        // Held within the range before the conversion, so that no value
        // overflows an int; rounded as a spin box of no decimals rounds.
        const double held = std::isnan(v) ? i->minimum() : std::clamp(v, double(i->minimum()), double(i->maximum()));
        // Halves round away from zero, 2.5 to 3 and -2.5 to -3. NaN was turned into the minimum
        // above because clamp would hand it back unchanged.
        i->setValue(static_cast<int>(std::lround(held)));
        return i->value();
    }
    wrongKind(name);
}

bool WidgetFields::isChecked(std::string_view name) const
{
    const Field& f = field(name);
    if (f.kind == Kind::Button)
        return static_cast<QAbstractButton*>(f.widget)->isChecked();
    if (f.kind == Kind::GroupBox)
        return static_cast<QGroupBox*>(f.widget)->isChecked();
    wrongKind(name);
}

// Gives -1 when the combo box has no current item.
int WidgetFields::currentIndex(std::string_view name) const { return as<QComboBox>(name, Kind::Combo)->currentIndex(); }

std::string WidgetFields::text(std::string_view name) const
{
    const Field& f = field(name);
    switch (f.kind) {
    case Kind::LineEdit:
        return static_cast<QLineEdit*>(f.widget)->text().toStdString();
    case Kind::PlainText:
        return static_cast<QPlainTextEdit*>(f.widget)->toPlainText().toStdString();
    case Kind::RichText:
        return static_cast<QTextEdit*>(f.widget)->toPlainText().toStdString();
    case Kind::Label:
        return static_cast<QLabel*>(f.widget)->text().toStdString();
    default:
        wrongKind(name);
    }
}

void WidgetFields::setTextColor(std::string_view name, Rgb colour)
{
    // Sets the colour for text written later, so it comes before setText; the text on show keeps
    // its colour until then.
    as<QTextEdit>(name, Kind::RichText)->setTextColor(QColor(colour.r, colour.g, colour.b));
}

void WidgetFields::setText(std::string_view name, std::string_view text)
{
    const Field& f = field(name);
    const QString t = qs(text);
    switch (f.kind) {
    case Kind::LineEdit:
        static_cast<QLineEdit*>(f.widget)->setText(t);
        return;
    case Kind::RichText: {
        // Messages are plain text in the colour set before.
        auto* m = static_cast<QTextEdit*>(f.widget);
        if (!showsAlready(*m, t))
            m->setPlainText(t);
        return;
    }
    case Kind::PlainText: {
        auto* p = static_cast<QPlainTextEdit*>(f.widget);
        // Equal text is left alone, which spares the cursor, the undo history and a run of the
        // textChanged handlers. The setPlainText method below writes in every case.
        if (p->toPlainText() != t)
            p->setPlainText(t);
        return;
    }
    case Kind::Label:
        static_cast<QLabel*>(f.widget)->setText(t);
        return;
    default:
        wrongKind(name);
    }
}

void WidgetFields::setPlainText(std::string_view name, std::string_view text)
{
    as<QPlainTextEdit>(name, Kind::PlainText)->setPlainText(qs(text));
}

void WidgetFields::setChecked(std::string_view name, bool on)
{
    const Field& f = field(name);
    // Emits toggled only when the state changes, and never clicked, so handlers wired to clicked
    // do not run.
    if (f.kind == Kind::Button)
        static_cast<QAbstractButton*>(f.widget)->setChecked(on);
    else if (f.kind == Kind::GroupBox)
        static_cast<QGroupBox*>(f.widget)->setChecked(on);
    else
        wrongKind(name);
}

void WidgetFields::setCurrentIndex(std::string_view name, int index)
{
    as<QComboBox>(name, Kind::Combo)->setCurrentIndex(index);
}

std::string WidgetFields::currentText(std::string_view name) const
{
    return as<QComboBox>(name, Kind::Combo)->currentText().toStdString();
}

void WidgetFields::setCurrentText(std::string_view name, std::string_view text)
{
    auto* combo = as<QComboBox>(name, Kind::Combo);
    // Case counts, so "mm" does not select "MM". Without a match findText gives -1, and the
    // current item stays as it is with no signal.
    const int index = combo->findText(qs(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void WidgetFields::insertItem(std::string_view name, int index, std::string_view text)
{
    auto* combo = as<QComboBox>(name, Kind::Combo);
    // An index outside the list goes to its nearer end: with three items, 9 appends and -1 inserts
    // at the front. The first item put into an empty combo box becomes the current one, which
    // emits currentIndexChanged.
    combo->insertItem(std::clamp(index, 0, combo->count()), qs(text));
}

} // namespace plumex
