// The real dialogs behind the dialog door.
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <array>
#include <utility>

namespace {

QWidget* dialogParent() { return QApplication::activeWindow(); }

QString boxCaption(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Warning: return QStringLiteral("Warning");
    case TMsgIcon::Information: return QStringLiteral("Information");
    case TMsgIcon::Confirmation: return QStringLiteral("Confirm");
    case TMsgIcon::Error: return QStringLiteral("Error");
    }
    return {};
}

QMessageBox::Icon boxIcon(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Warning: return QMessageBox::Warning;
    case TMsgIcon::Information: return QMessageBox::Information;
    case TMsgIcon::Confirmation: return QMessageBox::Question;
    case TMsgIcon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

TMsgButton TQtDialogs::MessageBox(TMsgIcon icon, const QString& text, unsigned buttons, int helpContext) {
    QMessageBox box(boxIcon(icon), boxCaption(icon), text, QMessageBox::NoButton, dialogParent());
    static constexpr std::array<std::pair<TMsgButton, QMessageBox::StandardButton>, 4> kClosing{{
        {mbYes, QMessageBox::Yes},
        {mbNo, QMessageBox::No},
        {mbOK, QMessageBox::Ok},
        {mbCancel, QMessageBox::Cancel},
    }};
    for (const auto& [ours, theirs] : kClosing)
        if ((buttons & ours) != 0) box.addButton(theirs);
    if ((buttons & mbHelp) != 0) {
        // Help opens the maker's page and leaves the box open, as a help button should.
        QPushButton* help = box.addButton(QMessageBox::Help);
        help->disconnect();
        QObject::connect(help, &QPushButton::clicked, [this, helpContext] {
            Q_UNUSED(helpContext);
            OpenUrl(QString::fromLatin1(kMakerPage));
        });
    }
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const auto& [ours, theirs] : kClosing)
        if (pressed == theirs) return ours;
    // Closed through the frame: the answer that changes nothing.
    return (buttons & mbCancel) != 0 ? mbCancel : (buttons & mbNo) != 0 ? mbNo : mbOK;
}

std::optional<QString> TQtDialogs::InputBox(const QString& caption, const QString& prompt,
                                            const QString& defaultValue) {
    bool ok = false;
    const QString value =
        QInputDialog::getText(dialogParent(), caption, prompt, QLineEdit::Normal, defaultValue, &ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<QString> TQtDialogs::OpenFileName(const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(dialogParent(), QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> TQtDialogs::SaveFileName(const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(dialogParent(), QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void TQtDialogs::OpenUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }
