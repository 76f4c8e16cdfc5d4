// The built form against the table of every form widget and what the form sets
// on it (tests/data/form/form_widgets.tsv, one row per widget, columns as
// form/form_dump.hpp).
#include "form/form_dump.hpp"

#include "tests/form/window/form_app.hpp"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

namespace plumex::form::test {
namespace {

// The file as plain text cells: the header line in `columns`, the later non-empty lines in `rows`.
// Row lengths are not checked here but by the test.
struct Table {
    QStringList columns;
    QList<QStringList> rows;
};

Table readTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    QTextStream in(&file);
    // Set before the first read; otherwise the text would be decoded by the locale of the machine.
    in.setCodec("UTF-8");
    Table table;
    // split keeps empty cells, so a blank value does not shift the columns after it.
    table.columns = in.readLine().split(QLatin1Char('\t'));
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty())
            table.rows << line.split(QLatin1Char('\t'));
    }
    return table;
}

// Joins the widget's name and its parent's name, since plot widgets may repeat names inside. Table
// rows and dumped rows both go through here, so they can be matched.
QString key(const QStringList& row) { return row.value(0) + QLatin1Char('@') + row.value(2); }

bool isPlotClass(const QString& className)
{
    return className.startsWith(QLatin1String("MyPlotWidget")) || className == QLatin1String("QCustomPlot");
}

TEST(FormDump, EveryWidgetAsTheTableGivesIt)
{
    auto form = newForm();
    const Table expected = readTable(QStringLiteral(PLUMEX_TEST_DATA_DIR "/form/form_widgets.tsv"));
    // Cells are compared by position below, which means nothing unless both sides have the same
    // columns.
    ASSERT_EQ(expected.columns, dumpColumns());

    QHash<QString, QStringList> dumped;
    // Class by object name, needed to look up the class of a row's parent.
    QHash<QString, QString> classOf;
    for (const QString& line : dumpForm(*form)) {
        const QStringList row = line.split(QLatin1Char('\t'));
        dumped.insert(key(row), row);
        classOf.insert(row[0], row[1]);
    }

    QSet<QString> seen;
    for (const QStringList& want : expected.rows) {
        ASSERT_EQ(want.size(), expected.columns.size()) << "malformed table row " << want.join(' ').toStdString();
        seen.insert(key(want));
        auto it = dumped.constFind(key(want));
        if (it == dumped.constEnd()) {
            ADD_FAILURE() << "missing widget " << want[0].toStdString() << " in " << want[2].toStdString();
            continue;
        }
        // Starts at 1 because column 0 is part of the key and has matched already.
        for (int c = 1; c < want.size(); ++c) {
            EXPECT_EQ(it.value().value(c).toStdString(), want[c].toStdString())
                << want[0].toStdString() << " " << expected.columns[c].toStdString();
        }
    }
    // Nothing more than the table, apart from what the plot widgets hold inside.
    for (auto it = dumped.constBegin(); it != dumped.constEnd(); ++it) {
        // Column 2 names the parent; a widget is passed over when that parent is of a plot class.
        if (seen.contains(it.key()) || isPlotClass(classOf.value(it.value()[2])))
            continue;
        ADD_FAILURE() << "widget not in the table: " << it.value().join(' ').toStdString();
    }
}

TEST(FormDump, ObjectNamesAreUnique)
{
    // Every widget is a member of the window under its object name, and the
    // settings files use the names as keys.
    auto form = newForm();
    QHash<QString, QString> classOf;
    QHash<QString, int> count;
    const QStringList rows = dumpForm(*form);
    // A separate first pass, so that a parent's class is known wherever the parent stands in the
    // dump.
    for (const QString& line : rows) {
        const QStringList row = line.split(QLatin1Char('\t'));
        classOf.insert(row[0], row[1]);
    }
    for (const QString& line : rows) {
        const QStringList row = line.split(QLatin1Char('\t'));
        // Children of plot widgets are not counted, so names may repeat there. A name not yet in
        // the hash starts at 0.
        if (!isPlotClass(classOf.value(row[2])))
            ++count[row[0]];
    }
    for (auto it = count.constBegin(); it != count.constEnd(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

} // namespace
} // namespace plumex::form::test
