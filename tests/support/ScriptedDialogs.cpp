// The scripted dialog door used by unit and widget tests.
#include "support/ScriptedDialogs.h"

namespace {
TDialogs* gInstalled = nullptr;
}

ScriptedDialogs::ScriptedDialogs() : FPrevious(gInstalled) {
    gInstalled = this;
    SetDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    gInstalled = FPrevious;
    SetDialogs(FPrevious);
}

TMsgButton ScriptedDialogs::MessageBox(TMsgIcon icon, const QString& text, unsigned buttons,
                                       int helpContext) {
    boxes.push_back({icon, text, buttons, helpContext});
    if (!buttonAnswers.empty()) {
        const TMsgButton answer = buttonAnswers.front();
        buttonAnswers.pop_front();
        return answer;
    }
    const unsigned first = buttons & (~buttons + 1u);
    return static_cast<TMsgButton>(first != 0 ? first : mbOK);
}

std::optional<QString> ScriptedDialogs::InputBox(const QString& caption, const QString& prompt,
                                                 const QString&) {
    inputPrompts << caption + ": " + prompt;
    if (inputAnswers.empty()) return std::nullopt;
    auto answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::OpenFileName(const QString& filter, const QString&) {
    fileFilters << filter;
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::SaveFileName(const QString& filter, const QString& suffix) {
    return OpenFileName(filter, suffix);
}

void ScriptedDialogs::OpenUrl(const QString& url) { openedUrls << url; }
