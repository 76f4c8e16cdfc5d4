/*
 * Offers ready-made command lines while the user types in the two command fields. In the extra-cut
 * editor a key is typed first, then the word around the cursor becomes the completer's prefix and
 * the popup opens on the matches. The completer remembers the highlighted entry; Enter sends it
 * through the insertText signal to insertCompletion, which adds what the word still lacks. The
 * spar line has no such key handling: its completer swaps in a one-entry list whenever the first
 * letter has a template. installCommandEditors puts both in place on an existing form.
 */
#include "app/command_editors.hpp"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextCursor>

namespace plumex {

const QStringList& extraCutTemplates()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList templates{
        QStringLiteral("S; 70;70"),
        QStringLiteral("L; LE;=; 0;=; 10;="),
        QStringLiteral("L; TE;=; 90;=; 5;="),
        QStringLiteral("R; 70;=; -90;=; 5;=; 10;=; 5;="),
        QStringLiteral("R; 130;=; 90;=; 5;=; 10;=; 5;="),
        QStringLiteral("C; 70;=; -90;=; 5;=; 10;="),
        QStringLiteral("C; 130;=; 90;=; 5;=; 10;="),
        QStringLiteral("D; 70;=; -90;=; 5;=; 10;="),
        QStringLiteral("D; 130;=; 90;=; 5;=; 10;="),
        QStringLiteral("T; 70;=; -90;=; 5;=; 10;=; 10;="),
        QStringLiteral("T; 130;=; 90;=; 5;=; 10;=; 10;="),
        QStringLiteral("T; 170;=; 135;=; 0;=; 15;=; 5;="),
        QStringLiteral("X; LE;=; 0;=; 0;=; 8;=; 1;=; 8;=; 2;=; 10;="),
        QStringLiteral("X; LE;=; 0;=; -5;=; 5;=; 5;=; 5;=; 5;=; 10;="),
        QStringLiteral("E;TE;=;10;=;100;=;-200;="),
    };
    return templates;
}

QString sparTemplate(QChar letter)
{
    // Only these capitals have a template: 'l' gives an empty string, and splitPath then leaves
    // the completer's list as it was.
    switch (letter.unicode()) {
    case 'L':
        return QStringLiteral("L; -90;=; 5;=");
    case 'C':
        return QStringLiteral("C; -90;=; 5;=; 10;=");
    case 'D':
        return QStringLiteral("D; -90;=; 5;=; 10;=");
    case 'T':
        return QStringLiteral("T; -90;=; 5;=; 10;=; 10;=");
    case 'R':
        return QStringLiteral("R; -90;=; 5;=; 10;=; 5;=");
    default:
        return {};
    }
}

MyCompleter::MyCompleter(QObject* parent) : QCompleter(extraCutTemplates(), parent)
{
    setCompletionMode(QCompleter::PopupCompletion);
    // The signal has a text and an index form, so the text one is picked by name. The editor reads
    // the stored text when Enter is pressed.
    connect(this, qOverload<const QString&>(&QCompleter::highlighted), this, &MyCompleter::setHighlighted);
}

MyQPlainTextEdit::MyQPlainTextEdit(QWidget* parent) : QPlainTextEdit(parent), completer(new MyCompleter(this))
{
    completer->setWidget(this);
    connect(completer, &MyCompleter::insertText, this, &MyQPlainTextEdit::insertCompletion);
}

QString MyQPlainTextEdit::textUnderCursor() const
{
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::WordUnderCursor);
    return cursor.selectedText();
}

void MyQPlainTextEdit::insertCompletion(const QString& completion)
{
    // With "S" typed and "S; 70;70" chosen, 8 - 1 = 7 characters are missing and "; 70;70" is
    // inserted. An empty choice gives a negative count and inserts nothing.
    const int missing = completion.length() - completer->completionPrefix().length();
    QTextCursor cursor = textCursor();
    // One step back puts the cursor inside the typed word, so the next move ends at that word and
    // not at a following one.
    cursor.movePosition(QTextCursor::Left);
    cursor.movePosition(QTextCursor::EndOfWord);
    if (missing > 0)
        cursor.insertText(completion.right(missing));
    setTextCursor(cursor);
    completer->popup()->hide();
}

void MyQPlainTextEdit::focusInEvent(QFocusEvent* event)
{
    completer->setWidget(this);
    QPlainTextEdit::focusInEvent(event);
}

void MyQPlainTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Tab never types; with the popup open the completer then closes it.
    if (event->key() == Qt::Key_Tab) {
        event->ignore();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is used up here and starts no new line; with the popup closed it reaches the base
    // editor as usual.
    if (enter && completer->popup()->isVisible()) {
        emit completer->insertText(completer->getSelected());
        return;
    }
    // The base editor must type the key first, or the prefix read below would lack the newest
    // character.
    QPlainTextEdit::keyPressEvent(event);
    const QString word = textUnderCursor();
    if (word.isEmpty()) {
        completer->popup()->hide();
        return;
    }
    completer->setCompletionPrefix(word);
    QAbstractItemView* popup = completer->popup();
    popup->setCurrentIndex(completer->completionModel()->index(0, 0));
    // The cursor's rectangle places the popup but is far too narrow, so its width becomes that of
    // the entries plus the scroll bar.
    QRect where = cursorRect();
    where.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
    completer->complete(where);
}

QStringList MyQLineEditCompleter::splitPath(const QString& path) const
{
    // The list follows the typed letter; Qt asks for the split on every edit
    // of the line, through this const operation.
    const QString chosen = path.isEmpty() ? QString() : sparTemplate(path.front());
    // The completer is the parent of each model it makes, so setModel deletes the previous one and
    // the lists do not pile up.
    if (!chosen.isEmpty())
        const_cast<MyQLineEditCompleter*>(this)->setModel(
            new QStringListModel({chosen}, const_cast<MyQLineEditCompleter*>(this)));
    return {path};
}

MyQPlainTextEdit* installCommandEditors(QPlainTextEdit*& extraCut, QLineEdit& sparLine)
{
    QPlainTextEdit* formField = extraCut;
    auto* editor = new MyQPlainTextEdit(formField->parentWidget());
    editor->setGeometry(formField->geometry());
    editor->setToolTip(formField->toolTip());
    editor->setPlainText(formField->toPlainText());
    // Focus order and stacking are both given relative to the form's field, so they are set while
    // it still exists.
    QWidget::setTabOrder(formField, editor);
    editor->stackUnder(formField);
    // The covered field goes: no hidden widget may take keys or be found by
    // its name in place of the editor.
    delete formField;
    editor->setObjectName(QStringLiteral("extraCutCmds"));
    editor->show();
    // Until this assignment the caller's pointer still refers to the deleted field.
    extraCut = editor;

    auto* spar = new MyQLineEditCompleter;
    spar->setParent(&sparLine);
    sparLine.setCompleter(spar);
    return editor;
}

} // namespace plumex
