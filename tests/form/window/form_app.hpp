// The one application object of the form tests, with the form's font and style.
#pragma once

#include "form/form_window.hpp"

#include <QApplication>
#include <QWidget>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace plumex::form::test {

QApplication& formApp();

// A fresh form window (setupUi run, not shown).
std::unique_ptr<FormWindow> newForm(const QString& name = QString());

// The form's widget of that object name and class; throws when it is missing.
template <class W>
W* widget(const QWidget& window, const char* name)
{
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    if (!w)
        throw std::runtime_error(std::string("no widget ") + name + " of that class in the form");
    return w;
}

} // namespace plumex::form::test

// Readable test messages for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
