// The typing aids of the two command fields: the extra-cut editor, a plain
// text editor whose popup offers ready-made command lines while a command key
// is typed, and the spar line's completer, which offers the one template of
// the typed command letter. Every template is a complete, valid command.
#pragma once

#include <QCompleter>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace plumex {

// The 15 extra-cut templates, in the order the popup lists them.
const QStringList& extraCutTemplates();

// The spar template of a command letter; empty for any other first character.
QString sparTemplate(QChar letter);

// The extra-cut editor's completer: a popup over the templates that keeps the
// entry highlighted last, and hands the one chosen with Enter on.
class MyCompleter : public QCompleter {
    Q_OBJECT

public:
    explicit MyCompleter(QObject* parent = nullptr);

    void setHighlighted(const QString& text) { lastSelected = text; }
    QString getSelected() const { return lastSelected; }

    // The entry highlighted last; empty before the first highlight.
    QString lastSelected;

signals:
    void insertText(const QString& completion);
};

class MyQPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MyQPlainTextEdit(QWidget* parent = nullptr);

    // Puts what the typed word lacks of `completion` after that word and
    // closes the popup.
    void insertCompletion(const QString& completion);

    MyCompleter* completer;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString textUnderCursor() const;
};

// The spar line's completer: its list is the template of the line's first
// letter, matched against the whole line.
class MyQLineEditCompleter : public QCompleter {
    Q_OBJECT

public:
    MyQLineEditCompleter() = default;
    QStringList splitPath(const QString& path) const override;
};

// Puts a completing editor in place of the form's extra-cut field (same
// parent, geometry, object name, tool tip and place in the focus chain),
// deletes the form's field and gives the spar line its completer. Returns the
// editor; `extraCut` points at it afterwards.
MyQPlainTextEdit* installCommandEditors(QPlainTextEdit*& extraCut, QLineEdit& sparLine);

} // namespace plumex
