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

QWidget* dialogParent() {
    return QApplication::activeWindow();
}

QString boxCaption(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QStringLiteral("Warning");
    case MessageIcon::Information:
        return QStringLiteral("Information");
    case MessageIcon::Confirmation:
        return QStringLiteral("Confirm");
    case MessageIcon::Error:
        return QStringLiteral("Error");
    }
    return {};
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Confirmation:
        return QMessageBox::Question;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A box wraps its text between words only, so one very long word would stretch the box past the
// screen's edge. Such a word gets an invisible break opportunity (a zero-width space) every so many
// characters, where the box may wrap it.
QString wrappable(const QString& text) {
    constexpr int kLongestUnbroken = 60;
    QString out;
    out.reserve(text.size() + text.size() / kLongestUnbroken);
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestUnbroken && !c.isLowSurrogate()) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

} // namespace

MessageButton QtDialogs::messageBox(MessageIcon icon, const QString& text, unsigned buttons,
                                    int helpContext) {
    QMessageBox box(boxIcon(icon), boxCaption(icon), QString(), QMessageBox::NoButton, dialogParent());
    // A box's text may come from a server or an error's message: it is shown as it is written,
    // never read as markup that could show headings, pictures or links, and cut to a length that
    // fits on the screen.
    box.setTextFormat(Qt::PlainText);
    box.setText(wrappable(boxText(text)));
    static constexpr std::array<std::pair<MessageButton, QMessageBox::StandardButton>, 4> kClosing{{
        {YesButton, QMessageBox::Yes},
        {NoButton, QMessageBox::No},
        {OkButton, QMessageBox::Ok},
        {CancelButton, QMessageBox::Cancel},
    }};
    for (const auto& [ours, theirs] : kClosing)
        if ((buttons & ours) != 0) box.addButton(theirs);
    if ((buttons & HelpButton) != 0) {
        // Help opens the maker's page and leaves the box open, as a help button should.
        QPushButton* help = box.addButton(QMessageBox::Help);
        help->disconnect();
        QObject::connect(help, &QPushButton::clicked, [this, helpContext] {
            Q_UNUSED(helpContext);
            openUrl(QString::fromLatin1(kMakerPage));
        });
    }
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const auto& [ours, theirs] : kClosing)
        if (pressed == theirs) return ours;
    // Closed through the frame: the answer that changes nothing.
    return (buttons & CancelButton) != 0 ? CancelButton : (buttons & NoButton) != 0 ? NoButton : OkButton;
}

std::optional<QString> QtDialogs::inputBox(const QString& caption, const QString& prompt,
                                           const QString& defaultValue) {
    bool ok = false;
    const QString value =
        QInputDialog::getText(dialogParent(), caption, prompt, QLineEdit::Normal, defaultValue, &ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<QString> QtDialogs::openFileName(const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(dialogParent(), QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::saveFileName(const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(dialogParent(), QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The game never asks before it replaces a file: saving over one's own movement file is the
    // usual way to keep a better solution.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void QtDialogs::openUrl(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}
