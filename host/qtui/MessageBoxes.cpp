#include "qtui/MessageBoxes.h"

#include "qtui/Translated.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace host::qtui {

int16 MessageBoxPresenter::Show(const AlertRequest& request, bool* dontShowAgain) {
    static const QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical,
                                               QMessageBox::Question};
    const bool known = request.kind >= CAlert::kInformation && request.kind <= CAlert::kQuestion;
    QMessageBox box(known ? kIcons[request.kind] : QMessageBox::NoIcon, "Corvane",
                    QString::fromStdString(request.message.GetString()), QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<QPushButton*> buttons;
    for (const PMString& text : request.buttons)
        buttons.push_back(box.addButton(QString::fromStdString(text.GetString()), QMessageBox::AcceptRole));
    if (request.defaultButton >= 1 && size_t(request.defaultButton) <= buttons.size())
        box.setDefaultButton(buttons[size_t(request.defaultButton) - 1]);
    // The buttons come as the host's alerts order them, the one that declines last ("Yes", "No"; "OK", "Cancel"):
    // Escape declines, as it does in every dialog, where a box of accepting buttons alone would ignore it.
    if (buttons.size() >= 2) box.setEscapeButton(buttons.back());
    QCheckBox* dontShow = nullptr;
    if (dontShowAgain) {
        dontShow = new QCheckBox(Translated(PMString("Don't show again")));
        box.setCheckBox(dontShow);  // the box owns it
    }
    box.exec();
    if (dontShowAgain) *dontShowAgain = dontShow->isChecked();
    for (size_t n = 0; n < buttons.size(); ++n)
        if (box.clickedButton() == buttons[n]) return int16(n + 1);
    return request.defaultButton;  // closed without a button
}

}  // namespace host::qtui
