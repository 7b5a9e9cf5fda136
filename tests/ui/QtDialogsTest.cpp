// The real file dialogs behind the dialog door, answered the way a player answers them.
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Picks path in the save dialog that comes up next and accepts it. Should the dialog ask whether
// to replace a file, that question is noted in asked and answered with Yes.
void chooseInNextSaveDialog(const QString& path, QStringList& asked) {
    QTimer::singleShot(0, [path, &asked] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog came up";
        QTimer::singleShot(0, [&asked] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked << box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // the dialog's own accept, as its Save button calls it
    });
}

TEST(QtDialogs, SavingOverAnExistingFileAsksNoQuestion) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        bool exists;
    } cases[] = {{"an existing file", true}, {"a new file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name).replace(' ', '-') + ".cwm");
        if (c.exists) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old solution");
        }
        QtDialogs dialogs;
        QStringList asked;
        chooseInNextSaveDialog(path, asked);
        const std::optional<QString> chosen =
            dialogs.saveFileName(QStringLiteral("cratewright movements (*.cwm)"), QStringLiteral("cwm"));
        EXPECT_TRUE(asked.isEmpty()) << asked.join(" | ").toStdString();
        EXPECT_EQ(chosen, std::optional<QString>(path));
    }
}

} // namespace
