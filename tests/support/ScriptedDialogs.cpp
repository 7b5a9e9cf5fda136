// The scripted dialog door used by unit and widget tests.
#include "support/ScriptedDialogs.h"

namespace {
// Holds the ScriptedDialogs object constructed most recently and still alive. Each object saves
// the previous value and restores it when it is destroyed, so nested objects must end in reverse
// order.
Dialogs* gInstalled = nullptr;

// Takes the next scripted answer; an empty queue or an empty answer means the player cancelled.
std::optional<QString> takeAnswer(std::deque<std::optional<QString>>& answers) {
    // An entry holding no value is still used up and counts as a cancel, like an empty queue.
    if (answers.empty()) return std::nullopt;
    const bool given = answers.front().has_value();
    const QString value = given ? *answers.front() : QString();
    answers.pop_front();
    if (!given) return std::nullopt;
    return value;
}
} // namespace

ScriptedDialogs::ScriptedDialogs() : m_previous(gInstalled) {
    gInstalled = this;
    installDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    gInstalled = m_previous;
    installDialogs(m_previous);
}

MessageButton ScriptedDialogs::messageBox(MessageIcon icon, const QString& text, unsigned buttons,
                                          int helpContext) {
    boxes.push_back({icon, text, buttons, helpContext});
    if (!buttonAnswers.empty()) {
        const MessageButton answer = buttonAnswers.front();
        buttonAnswers.pop_front();
        return answer;
    }
    // Adding 1 to the complement keeps only the lowest set bit. For example, buttons 0b0110 give
    // 0b0010, and no buttons give OkButton.
    const unsigned first = buttons & (~buttons + 1u);
    return static_cast<MessageButton>(first != 0 ? first : OkButton);
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& caption, const QString& prompt,
                                                 const QString&) {
    inputPrompts << caption + ": " + prompt;
    return takeAnswer(inputAnswers);
}

std::optional<QString> ScriptedDialogs::openFileName(const QString& filter, const QString&) {
    fileFilters << filter;
    return takeAnswer(fileAnswers);
}

// Shares the open dialog's answer queue and its record of filters, so both dialogs take answers in
// one order.
std::optional<QString> ScriptedDialogs::saveFileName(const QString& filter, const QString& suffix) {
    return openFileName(filter, suffix);
}

void ScriptedDialogs::openUrl(const QString& url) {
    openedUrls << url;
}
