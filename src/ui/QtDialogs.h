// The real dialogs: Qt message boxes, input box and file dialogs, and the desktop's web browser.
#pragma once

#include "shell/Dialogs.h"

class QWidget;

class TQtDialogs final : public TDialogs {
public:
    TMsgButton MessageBox(TMsgIcon icon, const QString& text, unsigned buttons, int helpContext) override;
    std::optional<QString> InputBox(const QString& caption, const QString& prompt,
                                    const QString& defaultValue) override;
    std::optional<QString> OpenFileName(const QString& filter, const QString& defaultSuffix) override;
    std::optional<QString> SaveFileName(const QString& filter, const QString& defaultSuffix) override;
    void OpenUrl(const QString& url) override;
};
