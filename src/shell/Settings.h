// Settings: what the game keeps from one run to the next, in the file app.ini.
#pragma once

#include "shell/AppPaths.h"

#include <QString>

// main() makes the one Settings object before anything else and destroys it once the window is
// gone, while the application still exists; whoever reads or changes a setting is handed that
// object.
class Settings {
  public:
    // Loads app.ini from `directory` (beside the program, or the user's configuration folder for an
    // installed game), or creates it on a first run (throws Exception when it cannot
    // be created).
    explicit Settings(const QString& directory = appPaths().settingsDirectory);
    // Writes the settings; an error is printed and shown in a message box through the dialog door,
    // and goes no further.
    ~Settings();

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Writes the five settings into the section "general" of app.ini, and the collection's two
    // into "collection" once one was played, keeping everything else the file holds. The file is replaced as
    // a whole, so it is never left half-written. Throws Exception when the file cannot be read or written.
    void save();

    const QString& nick() const { return m_nick; }
    void setNick(const QString& nick) { m_nick = nick; }
    const QString& email() const { return m_email; }
    void setEmail(const QString& email) { m_email = email; }
    // The mixer line the music plays on (the key MidiDevice).
    const QString& midiLine() const { return m_midiLine; }
    void setMidiLine(const QString& line) { m_midiLine = line; }
    // The mixer line of the sound effects (the key WavDevice).
    const QString& wavLine() const { return m_wavLine; }
    void setWavLine(const QString& line) { m_wavLine = line; }
    // The winner action chosen last in the victory dialog (the key last_victory).
    int lastVictory() const { return m_lastVictory; }
    void setLastVictory(int action) { m_lastVictory = action; }
    // The collection of levels played last and its level (the keys file and level of the section
    // "collection"); an empty file once the player went back to the game's own levels. The keys
    // are written only once a collection has been played.
    const QString& collectionFile() const { return m_collectionFile; }
    int collectionLevel() const { return m_collectionLevel; }
    void setCollection(const QString& file, int level);

    // The settings file and the folder it lies in (with a trailing "/").
    const QString& iniFile() const { return m_iniFile; }
    const QString& directory() const { return m_directory; }

  private:
    void load();
    // Saves the settings; failure is the text of the error, with the file for %1 and the reason
    // for %2.
    void write(const QString& failure);

    QString m_directory;
    QString m_iniFile;
    QString m_midiLine;
    QString m_wavLine;
    QString m_email;
    QString m_nick;
    int m_lastVictory = 0;
    QString m_collectionFile;
    int m_collectionLevel = 0;
    bool m_collectionUsed = false; // the keys are in the file, or a collection was played
};
