// The French translation of the form: the catalogue kept beside the form holds
// exactly the form's texts, each translated; the compiled catalogue turns the
// form French and, removed, gives every English text back.
#include "form/form_dump.hpp"
#include "tests/form/window/form_app.hpp"
#include "tests/form/window/french.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <gtest/gtest.h>

namespace plumex::form::test {
namespace {

// Holds the French catalogue against the form from three sides: a fresh lupdate scan, the
// catalogue kept as a .ts file and the compiled one at work in a live form. The first tests
// compare lists of messages, with sourcesOf reducing them to sets. The later ones record the form
// in English, install French, call retranslateUi and compare. That order matters, since the record
// must be made before the switch and the texts change only with the call. overflow and overflows
// do the same for the pixels a caption lacks.
QSet<QString> sourcesOf(const QVector<TsMessage>& messages)
{
    QSet<QString> sources;
    for (const TsMessage& m : messages)
        sources.insert(m.source);
    return sources;
}

// What lupdate finds in the form today.
QVector<TsMessage> scanForm()
{
    // The folder and the scan in it are deleted when this object goes out of scope, so the
    // messages are read before the function returns.
    QTemporaryDir dir;
    // gtest's ASSERT macros work only in functions that return void. An exception ends the calling
    // test as a failure and carries the message.
    if (!dir.isValid())
        throw std::runtime_error("no scratch folder");
    const QString ts = dir.filePath(QStringLiteral("scan.ts"));
    QProcess lupdate;
    // The arguments go over as a list, not through a shell, so paths with blanks need no quoting.
    lupdate.start(QStringLiteral(PLUMEX_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral(PLUMEX_FORM_UI), QStringLiteral("-ts"), ts});
    // waitForFinished() is false if the tool never started or ran longer than 60 seconds. The exit
    // code is looked at last because it means something only after a normal exit.
    if (!lupdate.waitForFinished(60000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0)
        throw std::runtime_error("lupdate failed: " + lupdate.readAllStandardError().toStdString());
    return readTs(ts);
}

TEST(FormTranslation, CatalogueHoldsExactlyTheFormsTextsAllTranslated)
{
    const QVector<TsMessage> scanned = scanForm();
    // 178 texts in 209 places, and the simplification criterion's own tool tip.
    int places = 0;
    for (const TsMessage& m : scanned) {
        EXPECT_EQ(m.context, QStringLiteral("MainWindow")) << m.source.toStdString();
        // lupdate merges equal texts into one message with several locations, so the sum counts
        // places while the size of the list counts different texts: 210 against 179.
        places += m.locations;
    }
    EXPECT_EQ(scanned.size(), 179);
    EXPECT_EQ(places, 210);

    const QVector<TsMessage> kept = readTs(QStringLiteral(PLUMEX_FORM_TS));
    const QSet<QString> keptSources = sourcesOf(kept);
    // A set drops duplicates, so the sizes differ when a source occurs twice. The comparison of
    // the two sets below could not notice that.
    EXPECT_EQ(keptSources.size(), kept.size()) << "a source text twice in the catalogue";
    const QSet<QString> scannedSources = sourcesOf(scanned);
    // The difference is taken in both directions and each text gets its own failure, so one run
    // lists everything to add to or drop from the catalogue.
    for (const QString& s : scannedSources - keptSources)
        ADD_FAILURE() << "not in the catalogue: " << s.toStdString();
    for (const QString& s : keptSources - scannedSources)
        ADD_FAILURE() << "no longer in the form: " << s.toStdString();
    for (const TsMessage& m : kept) {
        EXPECT_EQ(m.context, QStringLiteral("MainWindow")) << m.source.toStdString();
        // In a .ts file a finished translation carries no type, whereas unfinished, vanished and
        // obsolete ones are marked.
        EXPECT_TRUE(m.type.isEmpty()) << m.type.toStdString() << ": " << m.source.toStdString();
        EXPECT_FALSE(m.numerus) << m.source.toStdString();
        EXPECT_FALSE(m.translation.trimmed().isEmpty()) << m.source.toStdString();
    }
}

// Counts blanks only, not tabs, and gives 0 for an empty text; the length is tested before the
// character is read.
int leadingBlanks(const QString& s)
{
    int n = 0;
    while (n < s.size() && s[n] == QLatin1Char(' '))
        ++n;
    return n;
}

// Ampersands stay shown, never become keyboard mnemonics; leading blanks that
// place a text stay; rich text stays rich text.
TEST(FormTranslation, TranslationsKeepTheFormsMarkup)
{
    // Matches an ampersand with no other beside it: "CNC && mousse" passes, "CNC & mousse" is
    // caught.
    const QRegularExpression loneAmpersand(QStringLiteral("(?<!&)&(?!&)"));
    for (const TsMessage& m : readTs(QStringLiteral(PLUMEX_FORM_TS))) {
        const std::string src = m.source.toStdString();
        // Rich text is held to its opening and closing tags only. The ampersand rule would stumble
        // over entities such as &amp; there.
        if (m.source.startsWith(QLatin1String("<html>"))) {
            EXPECT_TRUE(m.translation.startsWith(QLatin1String("<html><head/><body><p>"))) << src;
            EXPECT_TRUE(m.translation.endsWith(QLatin1String("</p></body></html>"))) << src;
            continue;
        }
        EXPECT_FALSE(m.translation.contains(loneAmpersand)) << src;
        EXPECT_EQ(leadingBlanks(m.translation), leadingBlanks(m.source)) << src;
    }
}

TEST(FormTranslation, CompiledCatalogueGivesEveryTranslation)
{
    // Translators are installed on the application object, and this test builds no form, so the
    // call has to come before the next line.
    formApp();
    FrenchInstalled french;
    for (const TsMessage& m : readTs(QStringLiteral(PLUMEX_FORM_TS)))
        EXPECT_EQ(QCoreApplication::translate("MainWindow", m.source.toUtf8().constData()), m.translation)
            << m.source.toStdString();
}

// The text a widget shows: label, button, group box title or line edit.
QString shown(const QWidget* w)
{
    // The casts are tried in turn, and one for QAbstractButton covers push, check, option and tool
    // buttons alike.
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    // A visible marker instead of an empty string, so that a widget of another kind in the table
    // of French texts fails plainly.
    return QStringLiteral("<no text>");
}

TEST(FormTranslation, FrenchFormAndBackToEnglish)
{
    auto form = newForm();
    const QStringList english = dumpForm(*form);
    {
        // French is in force only inside this block. The call to retranslateUi after it runs
        // without the catalogue and has to bring every English text back.
        FrenchInstalled french;
        form->retranslateUi(form.get());

        const struct {
            const char* widget;
            const char* french;
        } texts[] = {
            {"pbSelectRootProfile", "Charger l'emplanture"},
            {"groupBox_20", "Points de synchro"},
            {"LRChord", "Corde (mm)"},
            {"cbRefinePoints", "Affiner"},
            {"label_12", "Bord de fuite"},
            {"gbExtraCutCmdsActive", "Découpes annexes"},
            {"label_35", "Saignée (mm)"},
            {"groupBox_HoWireCalib", "Étalonnage du fil chaud"},
            {"pbHome", "Origine"},
            {"grblStatus", "Non connecté"},
            {"label_40", "              Chauffe (%)"},
            {"label_28", "Flèche BA (mm)"},
            {"rbRootTipView", "Profils + trajectoire"},
            {"groupBox_Credits", "À propos de Corvane Plumex"},
            // The closing warning's texts, on a page the user never sees.
            {"txt_ClosingWarning_Title", "Projet non enregistré"},
            {"txt_ClosingWarning_Question", "Voulez-vous vraiment quitter ?"},
            {"txt_ClosingWarning_ShowMsg", "Ne plus afficher ce message"},
            {"txt_Yes", "Oui"},
            {"txt_No", "Non"},
        };
        // The expected texts hold accented letters as UTF-8, so fromLatin1 would turn "É" into two
        // wrong characters.
        for (const auto& t : texts)
            EXPECT_EQ(shown(widget<QWidget>(*form, t.widget)), QString::fromUtf8(t.french)) << t.widget;
        EXPECT_EQ(form->tabs->tabText(3), QStringLiteral("CNC && mousse"));
        EXPECT_EQ(form->tabs->tabText(6), QStringLiteral("Crédits && aide"));
        EXPECT_EQ(form->cbAlignProfiles->itemText(3), QStringLiteral("intrados"));
        EXPECT_EQ(form->tComPort->itemText(0), QStringLiteral("Choisir\u2026"));
        // The tool tip is rich text; turning it into plain text compares the words and leaves the
        // markup aside.
        EXPECT_EQ(QTextDocumentFragment::fromHtml(form->rbLeftWing->toolTip()).toPlainText(),
                  QStringLiteral("L'emplanture est du côté droit de la CNC, le saumon du côté gauche."));
    }
    form->retranslateUi(form.get());
    EXPECT_EQ(dumpForm(*form), english);
    EXPECT_EQ(form->txt_ClosingWarning_Title->text(), QStringLiteral("Project not saved"));
}

// What the form sets itself, and data the files and the machine link read back
// by their text, are the same in both languages.
TEST(FormTranslation, FrenchLeavesDataAndTheFormsOwnTexts)
{
    auto form = newForm();
    form->setWindowTitle(QStringLiteral("Corvane Plumex 1.0.1.0"));
    // Index 4 selects 115200 instead of the starting 9600, so a text operation that reset the
    // choice would be noticed.
    form->tBaudrate->setCurrentIndex(4);
    // The lambda reads the form anew at each call, so the same code gives the texts before and
    // after the switch.
    const auto own = [&] {
        QStringList texts{form->windowTitle(), form->cbLanguage->itemText(0), form->cbLanguage->itemText(1),
                          form->tBaudrate->currentText()};
        for (const char* name : {"toolButton", "toolButton_2", "toolButton_3", "toolButton_4", "toolButton_5",
                                 "lblProjectFile", "tName", "gCodeLetters", "mName", "mHotWire", "sparCommand"})
            texts << shown(widget<QWidget>(*form, name));
        for (int i = 0; i < form->tBaudrate->count(); ++i)
            texts << form->tBaudrate->itemText(i);
        return texts;
    };
    const QStringList english = own();
    FrenchInstalled french;
    form->retranslateUi(form.get());
    EXPECT_EQ(own(), english);
}

// How far a caption reaches beyond the room its widget gives it (0: it fits).
int overflow(const QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // A wrapping label breaks its text into lines, so the width of the whole text says nothing
        // about whether it fits.
        if (l->wordWrap() || l->text().isEmpty())
            return 0;
        // A negative indent means that Qt chooses one, and it counts as 0 here. A label 100 px
        // wide with margin 2 and indent -1 has 96 px of room, so a text of 110 px overflows by 14.
        const int room = l->contentsRect().width() - 2 * l->margin() - std::max(l->indent(), 0);
        return std::max(0, fm.horizontalAdvance(l->text()) - room);
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        // Tool buttons are left out: the form's show just a question mark, which is the same in
        // both languages.
        if (b->text().isEmpty() || qobject_cast<const QToolButton*>(b))
            return 0;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        // For check boxes and option buttons the style's contents area leaves out the box or
        // circle, so only the room for the text itself is measured.
        const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(b) ? QStyle::SE_CheckBoxContents
            : qobject_cast<const QRadioButton*>(b)                            ? QStyle::SE_RadioButtonContents
                                                                              : QStyle::SE_PushButtonContents;
        const int room = b->style()->subElementRect(contents, &opt, b).width();
        // With mnemonics shown, "&&" is measured as the one ampersand that is drawn; the plain
        // text width would count both. The empty rectangle sets no bounds, so the natural width
        // comes back.
        const int need = b->style()->itemTextRect(fm, QRect(), Qt::TextShowMnemonic, false, b->text()).width();
        return std::max(0, need - room);
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = g->alignment();
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // QRect::right() is the last pixel inside, hence the + 1. A title starting at 8 and 100 px
        // wide ends at 107 and needs 108 px, so a frame of 100 px falls short by 8.
        return std::max(0, label.right() + 1 - g->width());
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        const int room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        int widest = 0;
        // Every item is measured, not only the current one, because any of them may be chosen.
        for (int i = 0; i < c->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(c->itemText(i)));
        return std::max(0, widest - room);
    }
    return 0;
}

// Keyed by object name so that the same widget can be found in both languages. Widgets that fit
// are entered with 0, and unnamed ones and Qt's inner parts are left out.
QMap<QString, int> overflows(const FormWindow& form)
{
    QMap<QString, int> result;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            result.insert(w->objectName(), overflow(w));
    }
    return result;
}

// The form's geometry is fixed: a French caption fits where the English one
// fits, and takes no more room than the English one where that already did not.
TEST(FormTranslation, FrenchCaptionsFitTheirWidgets)
{
    auto form = newForm();
    form->show();
    // The measurements need final sizes, so the test waits until the window is on screen and laid
    // out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QMap<QString, int> english = overflows(*form);
    const int englishTabs = form->tabs->tabBar()->sizeHint().width();

    FrenchInstalled french;
    form->retranslateUi(form.get());
    // New texts only post requests for a new layout; these have to be handled before anything is
    // measured again.
    QApplication::processEvents();
    const QMap<QString, int> fr = overflows(*form);
    for (auto it = fr.constBegin(); it != fr.constEnd(); ++it) {
        // A caption with 0 in English must also have 0 in French, while one already 5 px short may
        // be up to 5 px short.
        EXPECT_LE(it.value(), english.value(it.key()))
            << it.key().toStdString() << " \"" << shown(form->findChild<QWidget*>(it.key())).toStdString()
            << "\" is cut by " << it.value() << " px";
    }
    // The tabs may fill the tab widget or, where the English ones are already wider, their width:
    // with 1000 px and English tabs of 1040 the limit is 1040, with English tabs of 950 it is
    // 1000.
    EXPECT_LE(form->tabs->tabBar()->sizeHint().width(), std::max(form->tabs->width(), englishTabs));
}

} // namespace
} // namespace plumex::form::test
