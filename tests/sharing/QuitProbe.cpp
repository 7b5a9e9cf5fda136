// A probe for the sharing tests: the game's application quits while a shared solution is still being sent.
//
//     sharing_quit_probe PROGRAMDIR QUIT_AFTER_MS
//
// PROGRAMDIR holds the app.ini that names the submission address. The probe opens the victory
// dialog, presses O.K. on "Share My Path with Others" and quits the application QUIT_AFTER_MS later,
// while the progress dialog is up. It prints how many submissions are left and exits with 0 when
// none is.
#include "recordings/MovementRecording.h"
#include "sharing/RadioGroup.h"
#include "sharing/SubmissionClient.h"
#include "sharing/VictoryDialog.h"
#include "shell/Settings.h"
#include "ui/Application.h"

#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: sharing_quit_probe PROGRAMDIR QUIT_AFTER_MS\n", stderr);
        return 2;
    }
    Application app(argc, argv);
    Settings settings(QString::fromLocal8Bit(argv[1]));

    qsizetype live = -1;
    {
        const MovementRecording recording(QByteArray("\x26\x27\x28\x25", 4));
        VictoryDialog victory(nullptr, QStringLiteral("Victory Dialog"), QStringLiteral("007"),
                              QStringLiteral("000123"), QStringLiteral("Tom"),
                              QStringLiteral("tom@example.org"), recording);
        victory.useSettings(settings);
        victory.findChild<RadioGroup*>(QStringLiteral("cxRG"))->setItemIndex(VictoryDialog::ShareAction);
        QTimer::singleShot(0, &victory,
                           [&] { victory.findChild<QPushButton*>(QStringLiteral("cxOK"))->click(); });
        QTimer::singleShot(std::atoi(argv[2]), &app, &QCoreApplication::quit);
        app.exec();
        // Whatever submission is left exists somewhere below the application object.
        live = app.findChildren<SubmissionClient*>().size();
    }

    std::printf("live=%lld\n", static_cast<long long>(live));
    return live == 0 ? 0 : 3;
}
