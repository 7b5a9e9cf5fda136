// The settings object TGlobals with its file app.ini, and the application-wide exception handler.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>

class QObject;

// Whoever an error came from: an object (a component, whose owner chain the log records), no one,
// or something that is not a component at all.
struct TSender {
    // nullptr means no sender.
    TSender(const QObject* object = nullptr) noexcept : FObject(object) {}

    // A sender that exists but is not a component; the log names it "Not Component".
    static TSender NotComponent() noexcept {
        TSender sender;
        sender.FNotComponent = true;
        return sender;
    }

    const QObject* Object() const noexcept { return FObject; }
    bool IsNone() const noexcept { return FObject == nullptr && !FNotComponent; }
    bool IsComponent() const noexcept { return FObject != nullptr; }

  private:
    const QObject* FObject = nullptr;
    bool FNotComponent = false;
};

// The directory of the program file with a trailing "/". Works before any application object
// exists.
QString programDirectory();

// The owner chain of a sender as two parallel lists, from the sender up to the top of the chain.
// An object without a parent is owned by the application object, which ends every chain.
void ownerChain(const TSender& sender, QStringList& classNames, QStringList& componentNames);

// The settings that survive from one run to the next, kept in app.ini beside the program, and the
// handler of errors that nobody else handles.
class TGlobals {
  public:
    // Loads app.ini from programDir, or creates it on a first run (throws Exception when it cannot
    // be created), and fixes the name of the run's exception log.
    explicit TGlobals(const QString& programDir = programDirectory());
    // Writes the settings; an error is printed and goes no further.
    ~TGlobals();

    TGlobals(const TGlobals&) = delete;
    TGlobals& operator=(const TGlobals&) = delete;

    // Writes the five settings into the section "general" of app.ini, keeping everything else the
    // file holds. The file is replaced as a whole, so it is never left half-written. Throws
    // Exception when the file cannot be read or written.
    void SaveSettings();

    // The application's exception handler: shows the text of a numbered error ("number|text") in
    // a warning box and logs every error.
    void AppException(const TSender& Sender, std::exception& E,
                      const QDateTime& now = QDateTime::currentDateTime());
    // Appends one entry for E to the exception log. Never throws: a log that cannot be written is
    // reported on stderr.
    void LogException(const TSender& Sender, std::exception& E,
                      const QDateTime& now = QDateTime::currentDateTime());

    QString FMidiDevice;
    QString FWavDevice;
    QString FEmail;
    QString FNick;
    QString FExceptLogFile;
    QString FProgramDir;
    QString FIniFile;
    int FLastVictory = 0;

  private:
    void LoadSettings();
    // Saves the settings; failure is the text of the error, with the file for %1 and the reason
    // for %2.
    void WriteSettings(const QString& failure);
};

// The one settings object; nullptr before it is created and when its creation failed.
extern TGlobals* Globals;

// Reports an error through the settings object's handler, or, when there is none, shows the box
// of a numbered error and logs nothing.
void ReportException(const TSender& Sender, std::exception& E);
