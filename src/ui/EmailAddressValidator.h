// EmailAddressValidator: the e-mail edit's check of a text against the address expression, in linear time.
#pragma once

#include <QValidator>

// Judges a text as QRegularExpressionValidator judges it against PlayerDetails::emailExpression():
// Acceptable when the whole text is an address, Intermediate when typing can still make it one,
// Invalid otherwise. The expression's nested repetitions make the regular-expression engine
// backtrack, so it slows to seconds per keystroke on long texts and gives up on domains of a few
// hundred characters; this check walks the text once and answers every length the same way.
class EmailAddressValidator : public QValidator {
    Q_OBJECT
  public:
    explicit EmailAddressValidator(QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;
    // The same judgement without the text being open to change.
    static State check(QStringView text);
};
