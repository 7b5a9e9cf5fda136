// The one door through which the game asks the player anything: message boxes, input boxes, file
// dialogs and opening a web page. Widget tests install a scripted implementation and answer it.
#pragma once

#include <QString>
#include <optional>

// The web page of the maker, opened by the help buttons and the status-bar link.
inline constexpr const char* kMakerPage = "https://www.velmorant.example/cratewright/";
// The maker's address as the status bar shows it.
inline constexpr const char* kMakerAddress = "www.velmorant.example";

// The most characters a message box shows. Its text may come from outside the game (a server's
// answer, an error's message), and a longer one is cut to this length, ending with "…", so the box
// stays readable and on the screen.
inline constexpr qsizetype kMaxBoxTextLength = 1000;

// text as a message box shows it: unchanged up to kMaxBoxTextLength characters, otherwise its
// beginning and "…" in that many characters, never splitting a character in two.
QString boxText(const QString& text);

enum class MessageIcon { Warning, Information, Confirmation, Error };

// Buttons of a message box; a box offers a combination of them and answers with one.
enum MessageButton : unsigned {
    OkButton = 1u << 0,
    CancelButton = 1u << 1,
    YesButton = 1u << 2,
    NoButton = 1u << 3,
    HelpButton = 1u << 4,
};

class Dialogs {
  public:
    virtual ~Dialogs();

    // Shows a modal message box with the given buttons and returns the one pressed. A Help button
    // does not close the box; it opens the help for helpContext instead.
    virtual MessageButton messageBox(MessageIcon icon, const QString& text, unsigned buttons,
                                     int helpContext = 0) = 0;
    // An input box; no value when the player cancels.
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                            const QString& defaultValue) = 0;
    // File dialogs: the chosen path, or no value when cancelled. filter is a Qt name filter.
    virtual std::optional<QString> openFileName(const QString& filter, const QString& defaultSuffix) = 0;
    virtual std::optional<QString> saveFileName(const QString& filter, const QString& defaultSuffix) = 0;
    // Hands an address to the user's web browser; does not wait and reports nothing.
    virtual void openUrl(const QString& url) = 0;
};

// The dialogs in use. Until a window installs its own, every question is answered by a silent
// default (the first button offered, no value for inputs and files).
Dialogs& activeDialogs();
// Installs d (not owned); nullptr brings back the silent default.
void installDialogs(Dialogs* d);
