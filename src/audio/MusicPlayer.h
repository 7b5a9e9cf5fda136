// The music player of the main window: MIDI pieces opened by file name, played, paused and stopped.
#pragma once

#include "shell/Exception.h"

#include <QString>
#include <cstdint>

// The player's device error; its text is the player's own ("No MCI device open", or why a file
// could not be opened).
class MusicDeviceError : public Exception {
  public:
    using Exception::Exception;
};

// The modes a music device can be in.
enum class PlayerMode { NotReady, Stopped, Playing, Recording, Seeking, Paused, Open };

// Plays MIDI pieces through the game's synthesiser. A piece plays once unless the player loops, in
// which case a piece that ends while playing starts again from its beginning. Only one player holds
// the music device at a time. Everything runs on the GUI thread.
class MusicPlayer {
  public:
    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The piece that Open opens.
    QString fileName;

    // Opens fileName, closing a piece that is still open first. Raises MusicDeviceError with the
    // reason when the file cannot be opened; the player is then closed.
    void open();
    // Plays from the current position (from the beginning after Open, or once the piece has ended).
    // Never raises: without a device the music is simply silent.
    void play();
    // Stops playback and keeps the position. Raises "No MCI device open" when nothing is open.
    void stop();
    // Closes the device; does nothing when nothing is open.
    void close();
    // Pauses a playing piece and resumes a paused one. Raises "No MCI device open" when nothing is open.
    void pause();
    // Goes on with a paused piece; any other piece is played instead. Raises "No MCI device open"
    // when nothing is open.
    void resume();
    // The device's mode; NotReady when nothing is open, which callers read as "not playing".
    PlayerMode mode() const;

    // The position and length of the open piece in milliseconds (0 when nothing is open).
    int64_t position() const;
    int64_t length() const;

    bool isOpen() const;

    // Whether pieces start again when they end. The choice is the player's and holds for every
    // piece it opens afterwards, as well as for the piece that is open now; a stopped, paused or
    // closed piece stays silent either way.
    void setLooping(bool looping);
    bool isLooping() const { return m_looping; }

  private:
    void requireOpen() const;

    bool m_looping = false;
};

// The file to give a music player for `path`: its absolute path when the file exists, and the empty
// text when it does not, so that opening it fails.
QString musicFilePath(const QString& path);
// The piece of level `level` below the program directory `appDir` (which ends with "/"), with the
// level written in two digits: level 7 plays "music/level07.mid".
QString levelMusicFile(const QString& appDir, int level);
