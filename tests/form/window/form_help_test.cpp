// The help tool tips: several paragraphs of rich text on the "?" buttons and on
// the widgets they explain, in English and in French.
#include "form/form_dump.hpp"
#include "tests/form/window/form_app.hpp"
#include "tests/form/window/french.hpp"

#include <QFont>
#include <QHash>
#include <QHelpEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <vector>

namespace plumex::form::test {
namespace {

// A help text as its reader sees it: paragraphs of lines of formatted pieces.
struct Piece {
    // Several marks are joined with "+" in a fixed order: bold magenta text gives "b+#ff00ff".
    QString format; // "" plain, "b" bold, "u" underlined, "#rrggbb" coloured
    QString text;
};
using Line = std::vector<Piece>;
using Paragraph = std::vector<Line>;

// Plain data taken out of the HTML, so that two help texts can be compared by structure whatever
// tags produced it.
struct Shape {
    std::vector<Paragraph> paragraphs;
    QStringList problems; // anything beyond bold, underline and the two colours
};

// Turns one character format into the text kept in Piece::format. Things a help text should not
// contain go into `problems` instead of failing here, so the caller can name the widget.
QString formatOf(const QTextCharFormat& f, QStringList& problems)
{
    QStringList parts;
    if (f.fontWeight() > QFont::Normal)
        parts << QStringLiteral("b");
    if (f.fontUnderline())
        parts << QStringLiteral("u");
    // A piece without a colour of its own has no brush; asking for its colour would give a default
    // that looks like a real one.
    if (f.foreground().style() != Qt::NoBrush) {
        // QColor::name() writes lower-case "#rrggbb", so the colours compared with it must be in
        // lower case too.
        const QString colour = f.foreground().color().name();
        if (colour != QLatin1String("#ff00ff") && colour != QLatin1String("#00aa00"))
            problems << QStringLiteral("colour ") + colour;
        // An unexpected colour is added as well, so it still separates its piece from the
        // neighbouring ones.
        parts << colour;
    }
    if (f.isAnchor())
        problems << QStringLiteral("link");
    if (f.isImageFormat())
        problems << QStringLiteral("picture");
    return parts.join(QLatin1Char('+'));
}

// Lets QTextDocument parse the HTML and walks the result: a block is a paragraph, a fragment a
// stretch of one format. Line breaks inside a paragraph are characters within a fragment, so they
// have to be split out here.
Shape shapeOf(const QString& html)
{
    Shape shape;
    QTextDocument doc;
    doc.setHtml(html);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            shape.problems << QStringLiteral("list");
        // Starts with one empty line, so even an empty paragraph counts as a line and para.back()
        // is valid.
        Paragraph para(1);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString format = formatOf(fragment.charFormat(), shape.problems);
            // A <br> arrives as the Unicode line separator. "a", separator, "b" gives two pieces,
            // and a separator alone gives two empty ones.
            const QStringList pieces = fragment.text().split(QChar::LineSeparator);
            for (int i = 0; i < pieces.size(); ++i) {
                // The new line is opened before the test for an empty piece, so blank lines are
                // counted although they hold no text.
                if (i > 0)
                    para.emplace_back();
                if (pieces[i].isEmpty())
                    continue;
                Line& line = para.back();
                // Qt may split text where only the font size or face changes. Joining neighbours
                // of equal format keeps such splits out of the counts.
                if (!line.empty() && line.back().format == format)
                    line.back().text += pieces[i];
                else
                    line.push_back({format, pieces[i]});
            }
        }
        shape.paragraphs.push_back(para);
    }
    return shape;
}

// The order of the members is the order of the numbers in kHelps.
struct Counts {
    int paragraphs = 0, lines = 0, bold = 0, underlined = 0, magenta = 0, green = 0;
    bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& c, std::ostream* os)
{
    *os << c.paragraphs << " paragraphs, " << c.lines << " lines, " << c.bold << " bold, " << c.underlined
        << " underlined, " << c.magenta << " magenta, " << c.green << " green runs";
}

// Counts pieces as shapeOf left them, line by line: an underlined phrase broken over two lines
// counts twice.
Counts countsOf(const Shape& shape)
{
    Counts c;
    c.paragraphs = int(shape.paragraphs.size());
    for (const Paragraph& p : shape.paragraphs) {
        c.lines += int(p.size());
        for (const Line& line : p) {
            for (const Piece& run : line) {
                // Searching for single letters works because neither expected colour contains "b"
                // or "u". Another colour might, but it is reported in `problems` anyway.
                c.bold += run.format.contains(QLatin1Char('b'));
                c.underlined += run.format.contains(QLatin1Char('u'));
                c.magenta += run.format.contains(QLatin1String("#ff00ff"));
                c.green += run.format.contains(QLatin1String("#00aa00"));
            }
        }
    }
    return c;
}

// Every help text: its widget and what its reader must find in it.
struct Help {
    const char* widget;
    Counts counts;
};

// Read {4, 17, 0, 0, 6, 0} as 4 paragraphs with 17 lines, nothing bold or underlined, 6 magenta
// runs and no green ones. A change to a help text that alters these counts must be entered here
// too.
const Help kHelps[] = {
    {"toolButton_5", {8, 21, 4, 0, 0, 0}},
    {"pbSelectTipProfile", {4, 17, 0, 0, 6, 0}},
    {"pbSelectRootProfile", {4, 17, 0, 0, 6, 0}},
    {"pbUploadComplexes", {2, 6, 0, 0, 0, 0}},
    {"toolButton", {5, 8, 1, 0, 0, 0}},
    {"cbRefinePoints", {2, 6, 0, 0, 0, 0}},
    {"label_3", {5, 5, 0, 0, 0, 0}},
    {"toolButton_2", {10, 41, 0, 6, 0, 11}},
    {"pbSimuWire", {2, 4, 0, 0, 0, 0}},
    {"mHeatSpNorm", {2, 4, 1, 0, 0, 0}},
    {"toolButton_4", {5, 14, 1, 4, 0, 0}},
    {"pbSimuWing", {2, 3, 0, 0, 0, 0}},
    {"toolButton_3", {7, 25, 0, 3, 0, 0}},
};

// Index of the tab page that holds `w`.
int pageOf(const FormWindow& form, QWidget* w)
{
    // Climbs from the widget to its parents until one is a page of the tab widget; indexOf gives
    // -1 for the others. Running out of parents means `w` is on no page.
    while (w && form.tabs->indexOf(w) < 0)
        w = w->parentWidget();
    return w ? form.tabs->indexOf(w) : -1;
}

// The text without tags and with entities resolved, for comparing words and not markup.
QString plain(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

TEST(FormHelp, EachHelpTextHasItsParagraphsLinesAndEmphasis)
{
    auto form = newForm();
    for (const Help& h : kHelps) {
        const QString tip = widget<QWidget>(*form, h.widget)->toolTip();
        // Without this a missing or plain tool tip would still be parsed and give a puzzling
        // count.
        ASSERT_TRUE(tip.startsWith(QLatin1String("<html>"))) << h.widget;
        const Shape shape = shapeOf(tip);
        EXPECT_EQ(countsOf(shape), h.counts) << h.widget;
        EXPECT_TRUE(shape.problems.isEmpty()) << h.widget << ": " << shape.problems.join(", ").toStdString();
    }
}

TEST(FormHelp, LoadButtonsShareOneTextTheCountersHaveTheirOwn)
{
    auto form = newForm();
    // Equality of the whole HTML, not only of the words.
    EXPECT_EQ(form->pbSelectTipProfile->toolTip(), form->pbSelectRootProfile->toolTip());
    EXPECT_NE(form->pbSimuWire->toolTip(), form->pbSimuWing->toolTip());
    // The link to the drawing converter is plain text, not a link.
    EXPECT_TRUE(plain(form->pbSelectRootProfile->toolTip()).contains(QLatin1String("Link : https://")));
}

// The help buttons do nothing when clicked; resting the pointer shows their text.
TEST(FormHelp, HelpButtonsOnlyShowTheirText)
{
    auto form = newForm();
    form->show();
    // Clicks and tool tips need a window that is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const char* const buttons[] = {"toolButton", "toolButton_2", "toolButton_3", "toolButton_4", "toolButton_5"};
    for (const char* name : buttons) {
        auto* button = widget<QToolButton>(*form, name);
        // The button's page must be in front, since a button on a hidden page can be neither
        // clicked nor hovered over.
        form->tabs->setCurrentIndex(pageOf(*form, button));
        // Taken after the page change, so that a difference found below can come only from the
        // click.
        const QStringList before = dumpForm(*form);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(dumpForm(*form), before) << name;
        EXPECT_EQ(button->text(), QStringLiteral("?"));
    }
    for (const char* name : buttons) {
        auto* button = widget<QToolButton>(*form, name);
        form->tabs->setCurrentIndex(pageOf(*form, button));
        const QPoint centre = button->rect().center();
        // Sends the event that Qt produces when the pointer rests, so the test need not wait for
        // the delay. The second point must be in screen coordinates because the tip is placed by
        // it.
        QHelpEvent hover(QEvent::ToolTip, centre, button->mapToGlobal(centre));
        QApplication::sendEvent(button, &hover);
        EXPECT_TRUE(QToolTip::isVisible()) << name;
        // Shows that the visible tip belongs to this button and is not left over from the previous
        // one.
        EXPECT_EQ(QToolTip::text(), button->toolTip()) << name;
        QToolTip::hideText();
    }
}

TEST(FormHelp, FrenchHelpKeepsTheLayoutAndTheExamplesAsTyped)
{
    auto form = newForm();
    // Collected before the translation is installed, because retranslateUi replaces the tool tips.
    std::vector<Shape> english;
    QHash<QString, QString> englishText;
    for (const Help& h : kHelps) {
        const QString tip = widget<QWidget>(*form, h.widget)->toolTip();
        englishText.insert(QLatin1String(h.widget), tip);
        english.push_back(shapeOf(tip));
    }

    // Must stand before retranslateUi, which looks the texts up again, and must stay in scope
    // while the French tips are read.
    FrenchInstalled french;
    form->retranslateUi(form.get());
    // english[i] belongs to kHelps[i], as it was filled in the same order.
    for (size_t i = 0; i < std::size(kHelps); ++i) {
        const char* name = kHelps[i].widget;
        const QString tip = widget<QWidget>(*form, name)->toolTip();
        const Shape fr = shapeOf(tip);
        EXPECT_TRUE(fr.problems.isEmpty()) << name << ": " << fr.problems.join(", ").toStdString();
        // This and the two size checks below are fatal, because the English indexes are used on
        // the French text and must exist there.
        ASSERT_EQ(fr.paragraphs.size(), english[i].paragraphs.size()) << name;
        // Qt falls back to the source text where a translation is missing, so equal words mean
        // that none was found.
        EXPECT_NE(plain(tip), plain(englishText.value(QLatin1String(name)))) << name << " is not translated";
        for (size_t p = 0; p < fr.paragraphs.size(); ++p) {
            const Paragraph& en = english[i].paragraphs[p];
            ASSERT_EQ(fr.paragraphs[p].size(), en.size()) << name << " paragraph " << p;
            for (size_t l = 0; l < en.size(); ++l) {
                const Line& frLine = fr.paragraphs[p][l];
                ASSERT_EQ(frLine.size(), en[l].size()) << name << " paragraph " << p << " line " << l;
                for (size_t r = 0; r < en[l].size(); ++r) {
                    const Piece& e = en[l][r];
                    // Emphasis must sit at the same place in both languages, down to the single
                    // piece.
                    EXPECT_EQ(frLine[r].format, e.format) << name << " paragraph " << p << " line " << l;
                    // Command lines and coordinate rows are typed by the user as
                    // shown: no translation, no decimal comma.
                    const bool example = e.format.startsWith(QLatin1Char('#')) && e.text == e.text.toUpper();
                    // An example is coloured text without lower-case letters: a magenta "X 2.5"
                    // equals its own upper-case form and must stay as it is, while a coloured
                    // "Wing" may be translated.
                    if (example) {
                        EXPECT_EQ(frLine[r].text, e.text) << name;
                    }
                }
            }
        }
    }
    // The product keeps its name in every language.
    for (const char* name : {"toolButton_5", "toolButton_3"}) {
        EXPECT_TRUE(plain(widget<QWidget>(*form, name)->toolTip()).contains(QLatin1String("Corvane Plumex"))) << name;
        // The English text is searched as HTML, so the name must stand there in one piece, without
        // tags between its words.
        EXPECT_TRUE(englishText.value(QLatin1String(name)).contains(QLatin1String("Corvane Plumex"))) << name;
    }
}

} // namespace
} // namespace plumex::form::test
