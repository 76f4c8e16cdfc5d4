// A plain-text dump of the form's widget tree: one tab-separated row per named
// widget, in tree order, with what the form sets on it. Used to check the form
// against a table of expected rows and to look at it by hand.
#pragma once

#include <QStringList>

class QWidget;

namespace plumex::form {

// The column names of a dump row.
QStringList dumpColumns();

// One row per named widget below `window` (the window itself excluded). Qt's
// internal children ("qt_..." and the parts of spin boxes, combo boxes and
// text panes) are left out. Columns: see dumpColumns().
QStringList dumpForm(const QWidget& window);

} // namespace plumex::form
