// EmailAddressValidator: the address expression's structure checked character by character.
#include "ui/EmailAddressValidator.h"

namespace {

// A word character of the expression: [0-9_a-zA-Z].
bool isWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}

// [0-9a-zA-Z]: a word character other than the underscore.
bool isLetterOrDigit(QChar c) {
    return isWordCharacter(c) && c != u'_';
}

// A character that may stand inside either part: a word character or a dot.
bool isInnerCharacter(QChar c) {
    return isWordCharacter(c) || c == u'.';
}

} // namespace

EmailAddressValidator::EmailAddressValidator(QObject* parent) : QValidator(parent) {}

QValidator::State EmailAddressValidator::validate(QString& input, int&) const {
    return check(input);
}

QValidator::State EmailAddressValidator::check(QStringView text) {
    // With W a word character, D a word character or a dot and A a letter or digit, the expression
    //   W(W*|D*)A+ @ W+(W*|D*)W{2,}
    // reads more simply, because W* is part of D* and a run of D may swallow the repeated tails:
    //   before the at sign  W D* A     two characters at least, starting with W, ending with A;
    //   after it            W D* W W   three characters at least, starting and ending with W.
    // Neither part holds an at sign, so the text has one at most. A text that is no address yet can
    // still become one exactly when each of its parts is a start of its pattern: any start of a
    // part's pattern grows into a whole part by adding its last characters.
    const qsizetype at = text.indexOf(u'@');
    const QStringView local = at < 0 ? text : text.first(at);
    if (!local.isEmpty() && !isWordCharacter(local.front())) return Invalid;
    for (qsizetype i = 1; i < local.size(); ++i)
        if (!isInnerCharacter(local[i])) return Invalid;
    if (at < 0) return Intermediate;
    // Text after the at sign needs a whole part before it.
    if (local.size() < 2 || !isLetterOrDigit(local.back())) return Invalid;

    const QStringView domain = text.sliced(at + 1);
    if (domain.isEmpty()) return Intermediate;
    if (!isWordCharacter(domain.front())) return Invalid;
    for (qsizetype i = 1; i < domain.size(); ++i)
        if (!isInnerCharacter(domain[i])) return Invalid;
    const bool whole = domain.size() >= 3 && isWordCharacter(domain[domain.size() - 1]) &&
                       isWordCharacter(domain[domain.size() - 2]);
    return whole ? Acceptable : Intermediate;
}
