// The form's text operation: every text set anew on each call, in the language
// installed at that moment; the texts the form sets itself stay untouched.
#include "form/form_dump.hpp"
#include "tests/form/window/form_app.hpp"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTranslator>

#include <gtest/gtest.h>

namespace plumex::form::test {
namespace {

// Stands for the French translation: every text of the context "MainWindow"
// gets a prefix.
class MarkingTranslator : public QTranslator {
public:
    // Qt asks an installed translator for each text it looks up. The disambiguation and the plural
    // number are ignored, so "Yes" becomes "FR Yes" wherever it is used in the form.
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        // A null string means "not translated here", and Qt goes on to the next translator or
        // falls back to the source text. Empty sources stay empty, so a bare prefix never appears
        // in a blank field.
        if (QByteArray(context) != "MainWindow" || !*source)
            return QString();
        return QStringLiteral("FR ") + QString::fromUtf8(source);
    }
    // The base class would answer true, as no catalogue has been loaded, and Qt announces no
    // change of language for an empty translator.
    bool isEmpty() const override { return false; }
};

QStringList tabTitles(const QTabWidget& tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs.count(); ++i)
        titles << tabs.widget(i)->objectName() + QLatin1Char('=') + tabs.tabText(i);
    return titles;
}

TEST(FormTexts, EnglishTextsOnFirstBuild)
{
    auto form = newForm();
    // tabText() returns the raw caption, so the doubled ampersand is expected as such; on screen
    // it shows as a single one.
    const struct {
        int index;
        const char* title;
    } pages[] = {{0, "Project && Profiles"}, {1, "Scale && Modify"},    {2, "Block && Extra cuts"},
                 {3, "CNC && Foam"},         {4, "Guillotine && Move"}, {5, "Global view && Generate GCode"},
                 {6, "Credits && help"}};
    for (const auto& p : pages)
        EXPECT_EQ(form->tabs->tabText(p.index), QString::fromLatin1(p.title));
    EXPECT_EQ(form->LRIncidence->text(), QStringLiteral("Rotation (\u00b0)"));
    EXPECT_EQ(form->cbAlignProfiles->itemText(3), QStringLiteral("lower sides"));
    EXPECT_EQ(form->grblStatus->text(), QStringLiteral("Not connected"));
    EXPECT_EQ(form->label_40->text(), QStringLiteral("              Heating (%)"));
    EXPECT_EQ(form->txt_ClosingWarning_Question->text(), QStringLiteral("Do you really want to quit ?"));
    EXPECT_EQ(form->sparCommand->text(), QStringLiteral("C; -90;=; 5;=; 10;="));
}

TEST(FormTexts, ComboItemsAfterTheTextOperation)
{
    auto form = newForm();
    const QStringList rates{QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                            QStringLiteral("57600"), QStringLiteral("115200")};
    // The count comes first because the loop checks only the five expected rates and would not
    // notice a sixth.
    ASSERT_EQ(form->tBaudrate->count(), rates.size());
    for (int i = 0; i < rates.size(); ++i)
        EXPECT_EQ(form->tBaudrate->itemText(i), rates[i]);
    EXPECT_EQ(form->tBaudrate->currentText(), QStringLiteral("9600"));
    // The sole entry is a prompt, not a port.
    ASSERT_EQ(form->tComPort->count(), 1);
    EXPECT_EQ(form->tComPort->currentText(), QStringLiteral("Select port"));
    EXPECT_EQ(form->cbCutType->count(), 2);
    EXPECT_EQ(form->cbAlignProfiles->count(), 4);

    // A loaded rate and choices stay current across language switches.
    form->tBaudrate->setCurrentIndex(4);
    form->cbCutType->setCurrentIndex(1);
    form->cbAlignProfiles->setCurrentIndex(3);
    // Called twice so that the second run starts from the result of the first. A text operation
    // that emptied and refilled the lists would lose the chosen index and fall back to the first
    // entry.
    form->retranslateUi(form.get());
    form->retranslateUi(form.get());
    EXPECT_EQ(form->tBaudrate->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(form->cbCutType->currentIndex(), 1);
    EXPECT_EQ(form->cbAlignProfiles->currentIndex(), 3);
    EXPECT_EQ(form->tComPort->currentIndex(), 0);
}

TEST(FormTexts, RetranslatingTwiceChangesNothing)
{
    auto form = newForm();
    const QStringList before = dumpForm(*form);
    form->retranslateUi(form.get());
    form->retranslateUi(form.get());
    EXPECT_EQ(dumpForm(*form), before);
    // The starting page is the second one, so tabs built anew with the first page in front would
    // be noticed.
    EXPECT_EQ(form->tabs->currentIndex(), 1);
}

TEST(FormTexts, AnotherLanguageKeepsPagesItemsAndTheFormsOwnTexts)
{
    auto form = newForm();
    const QStringList english = dumpForm(*form);
    // These choices differ from the starting index 0 and the title from the form's own; otherwise
    // a reset by the text operation would go unseen.
    form->cbAlignProfiles->setCurrentIndex(2);
    form->cbLanguage->setCurrentIndex(1);
    form->setWindowTitle(QStringLiteral("Corvane Plumex 1.0.1.0"));

    // Installing does not hand over ownership: the object stays on the stack and must outlive its
    // use by the application.
    MarkingTranslator french;
    QCoreApplication::installTranslator(&french);
    form->retranslateUi(form.get());

    for (int i = 0; i < form->tabs->count(); ++i)
        EXPECT_TRUE(form->tabs->tabText(i).startsWith(QLatin1String("FR "))) << i;
    // The pages are compared by pointer, so the same widgets must stay in the same places with
    // only their captions changed.
    EXPECT_EQ(form->tabs->widget(0), form->tab);
    EXPECT_EQ(form->tabs->widget(1), form->tabTransform);
    // The qualifier picks the page, because QMainWindow also has a member named tabPosition.
    EXPECT_EQ(form->tabs->widget(2), form->Ui_MainWindow::tabPosition);
    EXPECT_EQ(form->tabs->currentIndex(), 1);
    EXPECT_EQ(form->cbAlignProfiles->currentIndex(), 2);
    EXPECT_EQ(form->cbAlignProfiles->itemText(2), QStringLiteral("FR upper sides"));
    // No prefix here: the language names do not pass through the translator, so they read the same
    // whatever is installed.
    EXPECT_EQ(form->cbLanguage->itemText(0), QStringLiteral("English"));
    EXPECT_EQ(form->cbLanguage->itemText(1), QStringLiteral("French"));
    EXPECT_EQ(form->cbLanguage->currentIndex(), 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvane Plumex 1.0.1.0"));
    EXPECT_EQ(form->lblProjectFile->text(), QStringLiteral(". . . ."));
    EXPECT_EQ(form->toolButton->text(), QStringLiteral("?"));
    EXPECT_EQ(form->LRChord->text(), QStringLiteral("FR Chord (mm)"));
    // Only the first three characters count; the prefix stands before the whole source, markup
    // included.
    EXPECT_EQ(form->label_2->toolTip().left(3), QStringLiteral("FR "));
    // The closing warning's texts follow the language although their page is hidden.
    EXPECT_EQ(form->txt_ClosingWarning_Title->text(), QStringLiteral("FR Project not saved"));
    EXPECT_EQ(form->txt_Yes->text(), QStringLiteral("FR Yes"));
    // The rates do pass through translation. A real catalogue must therefore give each rate back
    // unchanged, or code that reads the rate by its text would get something else.
    EXPECT_EQ(form->tBaudrate->itemText(4), QStringLiteral("FR 115200"));
    // Data, not labels: the same in every language.
    EXPECT_EQ(form->mHotWire->text(), QStringLiteral("NiCr, 800 mm x 0.3 mm, 24 V"));
    EXPECT_EQ(form->gCodeLetters->text(), QStringLiteral("XYAZ"));

    // Back to English: every text as on the first build.
    QCoreApplication::removeTranslator(&french);
    form->retranslateUi(form.get());
    // The English dump was taken before the choices were changed, so they return to index 0 before
    // the two are compared.
    form->cbAlignProfiles->setCurrentIndex(0);
    form->cbLanguage->setCurrentIndex(0);
    EXPECT_EQ(dumpForm(*form), english);
}

} // namespace
} // namespace plumex::form::test
