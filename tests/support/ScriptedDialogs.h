// A scripted stand-in for the dialog door: records every question and answers from a queue.
#pragma once

#include "shell/Dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

struct MessageBoxCall {
    MessageIcon icon;
    QString text;
    unsigned buttons;
    int helpContext;
};

class ScriptedDialogs final : public Dialogs {
  public:
    // Installs itself for the lifetime of the object.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    MessageButton messageBox(MessageIcon icon, const QString& text, unsigned buttons,
                             int helpContext) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& defaultValue) override;
    std::optional<QString> openFileName(const QString& filter, const QString& defaultSuffix) override;
    std::optional<QString> saveFileName(const QString& filter, const QString& defaultSuffix) override;
    void openUrl(const QString& url) override;

    // Answers, taken in order; when a queue is empty the box answers with its first button and
    // inputs and file dialogs are cancelled.
    std::deque<MessageButton> buttonAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<QString>> fileAnswers;

    // What was asked.
    std::vector<MessageBoxCall> boxes;
    QStringList inputPrompts;
    QStringList fileFilters;
    QStringList openedUrls;

  private:
    Dialogs* m_previous;
};
