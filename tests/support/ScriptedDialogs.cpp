// The scripted dialog door used by unit and widget tests.
#include "support/ScriptedDialogs.h"

namespace {
TDialogs* gInstalled = nullptr;

// Takes the next scripted answer; an empty queue or an empty answer means the player cancelled.
std::optional<QString> takeAnswer(std::deque<std::optional<QString>>& answers) {
    if (answers.empty()) return std::nullopt;
    const bool given = answers.front().has_value();
    const QString value = given ? *answers.front() : QString();
    answers.pop_front();
    if (!given) return std::nullopt;
    return value;
}
} // namespace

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
    return takeAnswer(inputAnswers);
}

std::optional<QString> ScriptedDialogs::OpenFileName(const QString& filter, const QString&) {
    fileFilters << filter;
    return takeAnswer(fileAnswers);
}

std::optional<QString> ScriptedDialogs::SaveFileName(const QString& filter, const QString& suffix) {
    return OpenFileName(filter, suffix);
}

void ScriptedDialogs::OpenUrl(const QString& url) { openedUrls << url; }
