#include "app/widget_fields.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plumex {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

[[noreturn]] void wrongKind(std::string_view name)
{
    throw std::invalid_argument("form field " + std::string(name) + " is not of that kind");
}

} // namespace

WidgetFields::WidgetFields(QWidget& form)
{
    if (!form.objectName().isEmpty())
        widgets_.emplace(form.objectName().toStdString(), &form);
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty())
            widgets_.emplace(w->objectName().toStdString(), w);
    }
}

QWidget* WidgetFields::widget(std::string_view name) const
{
    auto it = widgets_.find(name);
    if (it == widgets_.end())
        throw std::out_of_range("no form field named " + std::string(name));
    return it->second;
}

template <class W>
W* WidgetFields::as(std::string_view name) const
{
    W* w = qobject_cast<W*>(widget(name));
    if (!w)
        wrongKind(name);
    return w;
}

double WidgetFields::value(std::string_view name) const
{
    QWidget* w = widget(name);
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
        return d->value();
    if (auto* i = qobject_cast<QSpinBox*>(w))
        return i->value();
    wrongKind(name);
}

double WidgetFields::setValue(std::string_view name, double v)
{
    QWidget* w = widget(name);
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        d->setValue(v);
        return d->value();
    }
    if (auto* i = qobject_cast<QSpinBox*>(w)) {
        // Held within the range before the conversion, so that no value
        // overflows an int; rounded as a spin box of no decimals rounds.
        const double held = std::isnan(v) ? i->minimum() : std::clamp(v, double(i->minimum()), double(i->maximum()));
        i->setValue(static_cast<int>(std::lround(held)));
        return i->value();
    }
    wrongKind(name);
}

bool WidgetFields::isChecked(std::string_view name) const
{
    QWidget* w = widget(name);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->isChecked();
    wrongKind(name);
}

int WidgetFields::currentIndex(std::string_view name) const { return as<QComboBox>(name)->currentIndex(); }

std::string WidgetFields::text(std::string_view name) const
{
    QWidget* w = widget(name);
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->text().toStdString();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText().toStdString();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().toStdString();
    wrongKind(name);
}

void WidgetFields::setTextColor(std::string_view name, Rgb colour)
{
    as<QTextEdit>(name)->setTextColor(QColor(colour.r, colour.g, colour.b));
}

void WidgetFields::setText(std::string_view name, std::string_view text)
{
    QWidget* w = widget(name);
    const QString t = qs(text);
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        l->setText(t);
    } else if (auto* m = qobject_cast<QTextEdit*>(w)) {
        // Messages are plain text in the colour set before.
        m->setPlainText(t);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        if (p->toPlainText() != t)
            p->setPlainText(t);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(t);
    } else {
        wrongKind(name);
    }
}

void WidgetFields::setPlainText(std::string_view name, std::string_view text)
{
    as<QPlainTextEdit>(name)->setPlainText(qs(text));
}

void WidgetFields::setChecked(std::string_view name, bool on)
{
    QWidget* w = widget(name);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setChecked(on);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setChecked(on);
    else
        wrongKind(name);
}

void WidgetFields::setCurrentIndex(std::string_view name, int index) { as<QComboBox>(name)->setCurrentIndex(index); }

std::string WidgetFields::currentText(std::string_view name) const
{
    return as<QComboBox>(name)->currentText().toStdString();
}

void WidgetFields::setCurrentText(std::string_view name, std::string_view text)
{
    auto* combo = as<QComboBox>(name);
    const int index = combo->findText(qs(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void WidgetFields::insertItem(std::string_view name, int index, std::string_view text)
{
    auto* combo = as<QComboBox>(name);
    combo->insertItem(std::clamp(index, 0, combo->count()), qs(text));
}

} // namespace plumex
