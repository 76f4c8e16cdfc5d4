// The closing guard: unsaved changes are not lost by one click. The
// question takes its texts from hidden labels of the form, so it speaks the
// language last applied.
#include "app/main_window.hpp"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace plumex {

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (storeCloseWarning || !dataChanged) {
        event->accept();
        return;
    }
    QMessageBox box(this);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(txt_ClosingWarning_Title->text());
    box.setText(txt_ClosingWarning_Question->text());
    auto* dontAsk = new QCheckBox(txt_ClosingWarning_ShowMsg->text(), &box);
    dontAsk->setChecked(storeCloseWarning);
    box.setCheckBox(dontAsk);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(txt_Yes->text());
    box.button(QMessageBox::No)->setText(txt_No->text());
    runModalBox(box);
    storeCloseWarning = dontAsk->isChecked();
    // Escape and the box's own close button answer No, its escape button.
    if (box.clickedButton() == box.button(QMessageBox::No))
        event->ignore();
    else
        event->accept();
}

} // namespace plumex
