// The real dialogs: Qt message boxes, input box and file dialogs, and the desktop's web browser.
#pragma once

#include "shell/Dialogs.h"

class QWidget;

class QtDialogs final : public Dialogs {
  public:
    MessageButton messageBox(MessageIcon icon, const QString& text, unsigned buttons,
                             int helpContext) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& defaultValue) override;
    std::optional<QString> openFileName(const QString& filter, const QString& defaultSuffix) override;
    std::optional<QString> saveFileName(const QString& filter, const QString& defaultSuffix) override;
    void openUrl(const QString& url) override;
};
